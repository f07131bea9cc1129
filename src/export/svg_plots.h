// The three plot pages of a case as standalone SVG documents: the frames,
// scales and curves of the character pages, drawn as lines with markers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include "export/chart.h"
#include "plot/plot_selection.h"
#include "records/unit_system.h"

namespace pyrald {

// The pages in plotting order, as they name their files.
inline constexpr std::array<std::string_view, kPlotPages> kSvgPageNames = {"production", "cumulative",
                                                                          "injection"};

// The four charts of page 'page' (0 to 2), one per frame of the character
// page, over the years of the economic life; volumes in the unit system's.
std::vector<Chart> plot_page_charts(const PlotSelection& sel, int32_t page, UnitSystem u = UnitSystem::oilfield);

// Page 'page' (0 to 2) of a selection; case_number is the case's place in
// the deck. Each marker carries its point's x and y, exactly as plotted, in
// data-x and data-y.
std::string plot_page_svg(const PlotSelection& sel, int32_t page, long case_number,
                          UnitSystem u = UnitSystem::oilfield);

}  // namespace pyrald
