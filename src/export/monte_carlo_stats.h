// The summary of one outcome over the samples of a case: mean, standard
// deviation, standard error of the mean and the P90 / P50 / P10 in the
// industry's sense (P90 is exceeded with 90 % probability: the 10 %
// quantile), the outcome codes counted apart.
#pragma once
#include <vector>

namespace pyrald {

struct OutcomeSummary {
  long long valued = 0;  // samples with a figure (not a code)
  float mean = 0, sd = 0, sem = 0;  // sd and sem need two valued samples
  float p90 = 0, p50 = 0, p10 = 0;
};

// The quantile of probability p (0 to 1) of ascending values: linear
// between the order statistics, at position (n - 1) p counted from 0.
float quantile_of_sorted(const std::vector<float>& sorted, long double p);

// values is sorted in place. The mean is the long double sum over n; the
// deviation sqrt(sum (x - mean)^2 / (n - 1)); the standard error sd / sqrt(n).
OutcomeSummary summarise(std::vector<float>& values);

}  // namespace pyrald
