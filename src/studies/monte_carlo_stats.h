// The summary of one outcome over the samples of a case (OutcomeSummary:
// mean, standard deviation, standard error of the mean and the P90 / P50 /
// P10), the outcome codes counted apart. The samples' figures are read
// twice from wherever they are kept (a temporary file), and the summary
// takes memory of its own that does not grow with their number.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "export/monte_carlo_results.h"
#include "records/extended_precision.h"

namespace pyrald {

// A key whose unsigned order is the order of the floats (-inf first; a NaN,
// whatever its bits, after +inf).
uint32_t order_key(float v);
float from_order_key(uint32_t key);

// The quantile of probability p (0 to 1) of ascending values: linear
// between the order statistics, at position (n - 1) p counted from 0.
float quantile_of_sorted(const std::vector<float>& sorted, ext p);

// The exact summary in two passes (result() after the second) over the values. First pass: first(v) for
// every value (count, sum, extremes, and the values' keys); then second(v)
// for the same values in any order (the squared deviations). The mean is the
// long double sum over n; the deviation sqrt(sum (x - mean)^2 / (n - 1)); the
// standard error sd / sqrt(n).
//
// Up to 'exact_limit' values the order statistics come from the sorted keys.
// Past it the keys give way to counts by their top 16 bits (65,536 buckets)
// and, in the second pass, to counts by the low 16 bits in the buckets that
// hold the order statistics of the three quantiles: the same figures in
// memory that stays the same for any number of values. The limit keeps the
// buckets' half a megabyte each out of the many short cases of a long deck.
//
// clear() empties it for the next values and keeps its memory, so that one
// object serves the cases of a run one after the other.
class OutcomeStatistics {
 public:
  static constexpr std::size_t kExactLimit = 1 << 16;
  explicit OutcomeStatistics(std::size_t exact_limit = kExactLimit);
  void clear();
  void first(float v);
  void start_second();  // between the passes
  void second(float v);
  OutcomeSummary result() const;
  // After the first pass: the value at probability p, to within the width of
  // its bucket (2^-7 of the value's size): for drawing a curve.
  float approximate_quantile(ext p) const;
  // The same at probabilities 0, 1/(points-1), ..., 1 in one sweep of the buckets.
  std::vector<float> approximate_quantiles(std::size_t points) const;
  long long count() const { return n_; }
  float min() const { return from_order_key(min_key_); }  // after the first pass, with count() > 0
  float max() const { return from_order_key(max_key_); }

 private:
  struct Target {
    long long rank;       // order statistic, from 0
    uint32_t bucket = 0;  // its top 16 bits
    long long before = 0;  // values in lower buckets
  };
  void start_counting();
  const std::vector<uint32_t>& sorted_keys() const;
  uint32_t bucket_at(long long rank, long long& before, std::size_t& b) const;
  uint32_t counted_value(std::size_t target) const;
  std::size_t exact_limit_;
  long long n_ = 0;
  ext sum_ = 0, squares_ = 0, mean_ = 0;
  uint32_t min_key_ = UINT32_MAX, max_key_ = 0;
  bool exact_ = true;
  // Exact: every key, put in order when first needed.
  mutable std::vector<uint32_t> keys_;
  mutable bool sorted_ = false;
  // Counted: the buckets, and the low 16 bits in each target's bucket.
  std::vector<long long> coarse_;
  std::array<Target, 6> targets_{};
  std::vector<std::vector<long long>> fine_;
};

}  // namespace pyrald
