/*
 * Reduces a set of samples to count, mean, spread and three quantiles. summarise sorts first,
 * because quantile_of_sorted reads neighbours by position; sums run in long double and are rounded
 * to float when stored.
 */
#include "export/monte_carlo_stats.h"

#include <algorithm>
#include <cmath>

namespace pyrald {

float quantile_of_sorted(const std::vector<float>& sorted, long double p) {
  if (sorted.empty()) return 0.0f;
  const long double h = (long double)(sorted.size() - 1) * p;
  // Five values with p = 0.1 give h = 0.4: i = 0, and the result lies 40 % of the way from
  // sorted[0] to sorted[1].
  const std::size_t i = static_cast<std::size_t>(floorl(h));
  // At p = 1, or with a single value, there is no upper neighbour to read.
  if (i + 1 >= sorted.size()) return sorted.back();
  const long double f = h - (long double)i;
  return (long double)sorted[i] + f * ((long double)sorted[i + 1] - sorted[i]);
}

OutcomeSummary summarise(std::vector<float>& values) {
  OutcomeSummary s;
  s.valued = static_cast<long long>(values.size());
  if (values.empty()) return s;
  // NaN sorts last so that the order is total.
  std::sort(values.begin(), values.end(), [](float a, float b) {
    if (std::isnan(a)) return false;
    if (std::isnan(b)) return true;
    return a < b;
  });
  long double sum = 0;
  for (float v : values) sum += v;
  const long double mean = sum / (long double)values.size();
  s.mean = mean;
  // The divisor n - 1 would be zero for one sample, so sd and sem stay 0. Values 1 and 3 give sd
  // 1.414 and sem 1.
  if (values.size() > 1) {
    long double sq = 0;
    for (float v : values) sq += ((long double)v - mean) * ((long double)v - mean);
    const long double sd = sqrtl(sq / (long double)(values.size() - 1));
    s.sd = sd;
    s.sem = sd / sqrtl((long double)values.size());
  }
  s.p90 = quantile_of_sorted(values, 0.1L);
  s.p50 = quantile_of_sorted(values, 0.5L);
  s.p10 = quantile_of_sorted(values, 0.9L);
  return s;
}

}  // namespace pyrald
