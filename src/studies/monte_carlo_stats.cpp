/*
 * Computes the mean, deviation, extremes and three quantiles of a stream of values without having
 * to keep them all. The caller passes every value to first(), calls start_second(), passes the
 * same values to second() and then asks for result(). Up to a limit the values are kept as
 * sortable integer keys; beyond it they are only counted, by the upper 16 bits of the key in the
 * first pass and by the lower 16 bits in the second, which still finds each wanted value exactly.
 */
#include "studies/monte_carlo_stats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// 2 to the 16th, one count for each value of half a key; coarse and fine counts share this size.
constexpr std::size_t kBuckets = 65536;
// P90 is the value that 90 % of the samples exceed, hence the low quantile 0.1. The order must
// match out[] in result().
PYRALD_EXT_CONSTEXPR ext kQuantiles[3] = {PYRALD_EXT_LITERAL(0.1), ext(0.5), PYRALD_EXT_LITERAL(0.9)};  // P90, P50, P10

// The two order statistics between which quantile p lies, and the share of
// the second.
struct Position {
  long long low, high;
  ext share;
};
// For n = 10 and p = 0.1, h is 0.9: ranks 0 and 1 with share 0.9. At p = 1 the upper rank is held
// at n - 1. Needs n of at least 1.
Position position_of(long long n, ext p) {
  const ext h = (ext)(n - 1) * p;
  const long long i = static_cast<long long>(ext_floor(h));
  return {i, std::min(i + 1, n - 1), h - (ext)i};
}

}  // namespace

// Maps a float to an integer that sorts the same way: negatives have all bits flipped, the others
// get the top bit set. So -1 becomes 0x407FFFFF and 1 becomes 0xBF800000. NaN sorts last.
uint32_t order_key(float v) {
  if (std::isnan(v)) return UINT32_MAX;
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  if (b == 0x80000000u) b = 0;  // -0 and +0 together
  return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

float from_order_key(uint32_t key) {
  const uint32_t b = (key & 0x80000000u) ? (key & 0x7FFFFFFFu) : ~key;
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

float quantile_of_sorted(const std::vector<float>& sorted, ext p) {
  if (sorted.empty()) return 0.0f;
  const Position at = position_of(static_cast<long long>(sorted.size()), p);
  const std::size_t i = static_cast<std::size_t>(at.low), j = static_cast<std::size_t>(at.high);
  return (ext)sorted[i] + at.share * ((ext)sorted[j] - sorted[i]);
}

OutcomeStatistics::OutcomeStatistics(std::size_t exact_limit) : exact_limit_(exact_limit) {}

// The extremes start reversed so that the first value replaces both. The count tables are left
// alone, since they are refilled before use.
void OutcomeStatistics::clear() {
  n_ = 0;
  sum_ = squares_ = mean_ = 0;
  min_key_ = UINT32_MAX, max_key_ = 0;
  exact_ = true;
  keys_.clear();
  sorted_ = false;
  targets_ = {};
}

void OutcomeStatistics::start_counting() {
  coarse_.assign(kBuckets, 0);
  for (uint32_t k : keys_) ++coarse_[k >> 16];
  keys_.clear();
  exact_ = false;
}

void OutcomeStatistics::first(float v) {
  ++n_;
  sum_ += v;
  const uint32_t k = order_key(v);
  min_key_ = std::min(min_key_, k);
  max_key_ = std::max(max_key_, k);
  if (exact_) {
    keys_.push_back(k);
    sorted_ = false;
    // The value that passes the limit is already in keys_, so start_counting counts it with the
    // rest, once.
    if (keys_.size() > exact_limit_) start_counting();
  } else {
    ++coarse_[k >> 16];
  }
}

const std::vector<uint32_t>& OutcomeStatistics::sorted_keys() const {
  if (!sorted_) std::sort(keys_.begin(), keys_.end());
  sorted_ = true;
  return keys_;
}

void OutcomeStatistics::start_second() {
  if (n_ == 0) return;
  mean_ = sum_ / (ext)n_;
  if (exact_) {
    sorted_keys();
    return;
  }
  for (std::size_t q = 0; q < 3; ++q) {
    const Position at = position_of(n_, kQuantiles[q]);
    targets_[2 * q].rank = at.low;
    targets_[2 * q + 1].rank = at.high;
  }
  // Finds the bucket holding each rank: with counts 3 and 4, rank 5 lies in bucket 1 with 3 values
  // before it. The walk ends because every rank is below n_.
  for (Target& t : targets_) {
    long long before = 0;
    std::size_t b = 0;
    while (before + coarse_[b] <= t.rank) before += coarse_[b++];
    t.bucket = static_cast<uint32_t>(b);
    t.before = before;
  }
  fine_.resize(targets_.size());
  for (std::vector<long long>& fine : fine_) fine.assign(kBuckets, 0);
}

// Needs the mean from start_second(), and the same values as the first pass, or the fine counts
// will not match the ranks.
void OutcomeStatistics::second(float v) {
  squares_ += ((ext)v - mean_) * ((ext)v - mean_);
  if (exact_) return;
  const uint32_t k = order_key(v);
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if ((k >> 16) == targets_[i].bucket) ++fine_[i][k & 0xFFFFu];
}

// Continues the walk inside the bucket, then joins both halves into the full key.
uint32_t OutcomeStatistics::counted_value(std::size_t target) const {
  const Target& t = targets_[target];
  const std::vector<long long>& fine = fine_[target];
  long long before = t.before;
  std::size_t low = 0;
  while (before + fine[low] <= t.rank) before += fine[low++];
  return (t.bucket << 16) | static_cast<uint32_t>(low);
}

OutcomeSummary OutcomeStatistics::result() const {
  OutcomeSummary s;
  s.valued = n_;
  if (n_ == 0) return s;
  s.mean = mean_;
  // The deviation divides by n - 1, so a single value leaves sd and sem as they were.
  if (n_ > 1) {
    const ext sd = ext_sqrt(squares_ / (ext)(n_ - 1));
    s.sd = sd;
    s.sem = sd / ext_sqrt((ext)n_);
  }
  float* out[3] = {&s.p90, &s.p50, &s.p10};
  for (std::size_t q = 0; q < 3; ++q) {
    const Position at = position_of(n_, kQuantiles[q]);
    // Targets 2q and 2q + 1 are the lower and upper rank that start_second() stored for quantile
    // q.
    const ext lo = from_order_key(exact_ ? sorted_keys()[static_cast<std::size_t>(at.low)] : counted_value(2 * q));
    const ext hi =
        from_order_key(exact_ ? sorted_keys()[static_cast<std::size_t>(at.high)] : counted_value(2 * q + 1));
    *out[q] = lo + at.share * (hi - lo);
  }
  s.min = from_order_key(min_key_);
  s.max = from_order_key(max_key_);
  return s;
}

// The bucket of the value of 'rank', walking on from the bucket b with
// 'before' values below it (ranks asked in rising order).
uint32_t OutcomeStatistics::bucket_at(long long rank, long long& before, std::size_t& b) const {
  if (exact_) return sorted_keys()[static_cast<std::size_t>(rank)] >> 16;
  while (before + coarse_[b] <= rank) before += coarse_[b++];
  return static_cast<uint32_t>(b);
}

std::vector<float> OutcomeStatistics::approximate_quantiles(std::size_t points) const {
  std::vector<float> out;
  if (n_ == 0 || points == 0) return out;
  long long before = 0;
  std::size_t b = 0;
  for (std::size_t i = 0; i < points; ++i) {
    const ext p = points == 1 ? ext(0.5) : (ext)i / (ext)(points - 1);
    const long long rank = position_of(n_, p).low;  // ranks do not fall as p rises
    const uint32_t bucket = bucket_at(rank, before, b);
    // 0x8000 is the middle of the bucket's lower half-key; the clamp keeps the result between the
    // smallest and largest value seen.
    out.push_back(from_order_key(std::clamp((bucket << 16) | 0x8000u, min_key_, max_key_)));
  }
  return out;
}

// Needs only the first pass, as it reads no fine counts.
float OutcomeStatistics::approximate_quantile(ext p) const {
  if (n_ == 0) return 0.0f;
  long long before = 0;
  std::size_t b = 0;
  const uint32_t bucket = bucket_at(position_of(n_, p).low, before, b);
  // The middle of the bucket, kept within the values seen.
  const uint32_t k = std::clamp((bucket << 16) | 0x8000u, min_key_, max_key_);
  return from_order_key(k);
}

}  // namespace pyrald
