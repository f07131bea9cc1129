// The charts of one case's sweep as standalone SVG documents.
#pragma once
#include <string>

#include "export/sweep_results.h"

namespace pyrald {

// One small panel per outcome: its change from the base run against the
// input's change from the value the base run used (a value left at 0 is
// reckoned from its default), in percent; one line per input, each in a
// style of its own. Runs whose outcome is a code are crosses along the top.
std::string sweep_spider_svg(const SweepCase& c);

// Four panels, mean discounted cash flow, rate of return, payout and
// cumulative after-tax cash flow, each with the outcome at each input's FROM
// and TO as a bar about the base run's value; the input whose end lies
// furthest from the base on top. An end whose outcome is a code has no bar.
std::string sweep_tornado_svg(const SweepCase& c);

}  // namespace pyrald
