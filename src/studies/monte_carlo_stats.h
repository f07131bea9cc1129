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
// every value (count, sum, extremes and the counts of the values by the top
// 16 bits of their key); then second(v) for the same values in any order
// (the squared deviations, and for the buckets that hold the order
// statistics of the three quantiles the counts by the low 16 bits). The
// mean is the long double sum over n; the deviation sqrt(sum (x - mean)^2 /
// (n - 1)); the standard error sd / sqrt(n).
class OutcomeStatistics {
 public:
  OutcomeStatistics();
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
  uint32_t value_of(const Target& t) const;
  long long n_ = 0;
  ext sum_ = 0, squares_ = 0, mean_ = 0;
  uint32_t min_key_ = UINT32_MAX, max_key_ = 0;
  std::vector<long long> coarse_;  // 65536 buckets
  std::array<Target, 6> targets_{};
  std::vector<std::vector<long long>> fine_;  // per target
};

}  // namespace pyrald
