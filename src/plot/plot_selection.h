// What the three plot pages of a case show: the yearly pattern and project
// volumes of the economic data, arranged as the plot file writer takes them.
// The character pages and the SVG export both draw from this selection.
#pragma once
#include <array>
#include <cstdint>

#include "plot/label_text.h"
#include "records/econ_data.h"

namespace pyrald {

inline constexpr int32_t kPlotFrames = 4;  // one curve per frame
inline constexpr int32_t kPlotRows = 5;    // four curves and the years
inline constexpr int32_t kPlotPages = 3;   // production, cumulative, injection
inline constexpr int32_t kPlotTitleWidth = 80;

// One page: PDATA(kPlotRows, kYears) in column order, element (row k,
// column i), both from 1, at PDATA[(k-1) + (i-1)*kPlotRows]; row 5 holds the
// year. A value of -1 marks a year without a point.
struct PlotPageSeries {
  float PDATA[kPlotRows * kYears] = {};
  char XTITLE[kPlotFrames][kTitleWidth] = {};
  char YTITLE[kPlotFrames][kTitleWidth] = {};
  int32_t MASK[kPlotFrames] = {2, 4, 8, 16};
  char SYMBOL[kPlotFrames] = {};

  float y(int32_t k, int32_t i) const { return PDATA[(k - 1) + (i - 1) * kPlotRows]; }
  float x(int32_t i) const { return PDATA[(kPlotRows - 1) + (i - 1) * kPlotRows]; }
};

struct PlotSelection {
  std::array<PlotPageSeries, kPlotPages> pages;
  int32_t NPOINT = 0;                  // points plotted: the years of the economic life
  char PTITLE[kPlotTitleWidth] = {};   // title line of every page
};

// The three pages from the economic data, with the first NYEARS yearly
// columns filled (at most the 50 the record holds; the rest stay 0).
PlotSelection select_plot_pages(const EconData& econ, int32_t NYEARS);

}  // namespace pyrald
