// The charts of one case's sweep as standalone SVG documents.
#pragma once
#include <string>

#include "export/sweep_results.h"

namespace pyrald {

// One small panel per outcome: its change from the base run against the
// input's change relative to its value as read, in percent; one line per
// input. An input read as 0 has no relative change and is listed apart.
std::string sweep_spider_svg(const SweepCase& c);

// The mean discounted cash flow at each input's FROM and TO, as a bar about
// the base run's value; the widest spread on top.
std::string sweep_tornado_svg(const SweepCase& c);

}  // namespace pyrald
