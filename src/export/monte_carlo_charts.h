// The charts of a Monte Carlo case: the S-curve (cumulative probability) and
// the histogram of the mean discounted cash flow over the samples, with the
// report's mean and its 90 % band (its 90 and 10 percent confidence values)
// beside them.
#pragma once
#include <string>
#include <vector>

#include "export/monte_carlo_results.h"
#include "export/monte_carlo_stats.h"

namespace pyrald {

// sorted: the case's DCF values, ascending.
std::string dcf_scurve_svg(const MonteCarloCase& c, const std::vector<float>& sorted, const OutcomeSummary& s);
std::string dcf_histogram_svg(const MonteCarloCase& c, const std::vector<float>& sorted, const OutcomeSummary& s);

}  // namespace pyrald
