// The charts of a Monte Carlo case: the S-curve (cumulative probability) and
// the histogram of the mean discounted cash flow over the samples, with the
// report's mean and its 90 % band (its 90 and 10 percent confidence values)
// beside them.
#pragma once
#include <string>
#include <vector>

#include "export/monte_carlo_results.h"

namespace pyrald {

inline constexpr int kDcfHistogramBins = 40;

// What the charts show of the samples' DCF.
struct DcfChartData {
  OutcomeSummary summary;
  std::vector<float> curve;  // the values at probabilities 0, 1/(n-1), ..., 1 (to within 2^-7)
  double lo = 0, hi = 1;     // the DCF axis: dcf_axis_range
  std::vector<long long> bins;  // kDcfHistogramBins counts of equal width over lo to hi
  // Convergence: the sample count (of those with a figure, in sample order)
  // from which the running mean stays within 1 % of the final mean; 0: none.
  long long mean_settled_at = 0;
};

// The DCF axis: round steps over the samples' extremes and the report's band.
void dcf_axis_range(const MonteCarloCase& c, const OutcomeSummary& s, double& lo, double& hi);
// The histogram bin of v on that axis.
int dcf_bin(double v, double lo, double hi);

std::string dcf_scurve_svg(const MonteCarloCase& c, const DcfChartData& d);
std::string dcf_histogram_svg(const MonteCarloCase& c, const DcfChartData& d);

}  // namespace pyrald
