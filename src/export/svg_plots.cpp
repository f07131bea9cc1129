/*
 * Turns a plot selection into the charts of one page and the page into an SVG document.
 * plot_page_svg picks the headings and calls plot_page_charts, which makes one chart for each
 * frame in use and fills it through curve with the series its mask selects. Names, units and line
 * styles come from a fixed table indexed by page and curve. Pages count from 0, but frames, curves
 * and years count from 1, so array accesses subtract one.
 */
#include "export/svg_plots.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/chart.h"
#include "export/csv_writer.h"
#include "io/blanks.h"
#include "plot/label_text.h"

namespace pyrald {

namespace {

constexpr std::array<std::string_view, kPlotPages> kPageSubjects = {
    "production per year", "cumulative project production and water/oil ratios", "injection per year"};

// What each curve of the three pages is, in the page's curve order.
struct CurveMeaning {
  std::string_view name;
  Unit unit;
  bool pattern;  // one pattern's volumes; otherwise the project's
};

// The order must match the curve numbers of the plot selection: the entry supplies both the label
// and the unit from which the values are converted.
constexpr CurveMeaning kCurves[kPlotPages][kPlotFrames] = {
    {{"Pattern oil production", Unit::mbbl_yr, true},
     {"Pattern water production", Unit::mbbl_yr, true},
     {"Project oil production", Unit::mbbl_yr, false},
     {"Project water production", Unit::mbbl_yr, false}},
    {{"Cumulative project oil", Unit::mbbl, false},
     {"Cumulative project water", Unit::mbbl, false},
     {"Pattern water/oil ratio", Unit::bbl_bbl, true},
     {"Project water/oil ratio", Unit::bbl_bbl, false}},
    {{"Pattern air injected", Unit::mmscf_yr, true},
     {"Pattern water injected", Unit::mbbl_yr, true},
     {"Project air injected", Unit::mmscf_yr, false},
     {"Project water injected", Unit::mbbl_yr, false}},
};

// Oil green circles, water blue squares, air red triangles, ratios purple
// diamonds; one pattern's curves dashed with open markers, the project's
// solid and filled.
SeriesStyle style_of(char symbol, bool pattern) {
  // Colour and marker follow the symbol alone, so a fluid looks the same on each page. An unknown
  // symbol gets grey with the circle marker.
  SeriesStyle s;
  switch (symbol) {
    case 'O': s.colour = "#1b7837", s.marker = 'o'; break;
    case 'W': s.colour = "#2166ac", s.marker = 's'; break;
    case 'A': s.colour = "#b2182b", s.marker = 't'; break;
    case '*': s.colour = "#762a83", s.marker = 'd'; break;
    default: s.colour = "#4d4d4d", s.marker = 'o';
  }
  if (pattern) {
    s.dash = "6,3";
    s.hollow = true;
  }
  return s;
}

// Takes the field's width because the text is cut from a fixed-width field, not ended by a zero.
std::string trimmed(const char* text, std::size_t width) {
  return std::string(without_trailing_blanks(std::string_view(text, width)));
}

// The curve's plotted points; a year without a point (a negative value)
// breaks the line.
ChartSeries curve(const PlotPageSeries& p, int32_t page, int32_t k, int32_t npoint, UnitSystem u) {
  const CurveMeaning& m = kCurves[page][k - 1];
  ChartSeries s;
  s.name = std::string(m.name);
  s.unit = std::string(unit_label(u, m.unit));
  s.style = style_of(p.SYMBOL[k - 1], m.pattern);
  s.data_name = trimmed(p.YTITLE[k - 1], kTitleWidth);
  // Remembers missing years until the next good point. With years 1, 2 and 4 valid and year 3
  // negative, the point of year 4 carries gap_before, and no line joins it to year 2.
  bool gap = false;
  for (int32_t i = 1; i <= npoint; ++i) {
    const float x = p.x(i), y = value_in(u, m.unit, p.y(k, i));
    // Written as a negated comparison so that NaN, which fails every comparison, is dropped along
    // with negative values. Zero is a valid point.
    if (!(y >= 0.0f) || !std::isfinite(y) || !std::isfinite(x)) {
      gap = true;
      continue;
    }
    ChartPoint pt;
    pt.x = x;
    pt.y = y;
    pt.gap_before = gap;
    // The data texts are made from the same converted floats that are drawn, so they are in the
    // chart's unit.
    pt.data_x = csv_real(x);
    pt.data_y = csv_real(y);
    s.points.push_back(std::move(pt));
    gap = false;
  }
  return s;
}

}  // namespace

std::vector<Chart> plot_page_charts(const PlotSelection& sel, int32_t page, UnitSystem u) {
  if (page < 0 || page >= kPlotPages) throw std::logic_error("no such plot page");
  const PlotPageSeries& p = sel.pages[static_cast<std::size_t>(page)];
  // Keeps the year count within the yearly arrays, whatever the selection holds.
  const int32_t npoint = std::clamp(sel.NPOINT, 0, kYears);
  std::vector<Chart> charts;
  for (int32_t J = 1; J <= kPlotFrames; ++J) {
    const int32_t mask = p.MASK[J - 1];
    // An unused frame yields no chart, so a page can have fewer than four; data-frame keeps the
    // original frame number.
    if (mask == 0) continue;
    Chart c;
    c.x_title = "time, years";
    c.x_unit_word = "year";
    c.x_decimals = 0;
    c.x_whole_steps = true;
    // The project years that hold data: the economic life.
    c.x_lo = 0;
    // At least one year, so that the axis has a width even when there are no points.
    c.x_hi = std::max(npoint, 1);
    c.attributes = {{"data-frame", std::to_string(J)}};
    for (int32_t k = 1; k <= kPlotFrames; ++k)
      if (VALVAR(mask, k)) c.series.push_back(curve(p, page, k, npoint, u));
    // Frame J takes its title and axis unit from curve J, even when its mask brings in other
    // curves.
    const CurveMeaning& m = kCurves[page][J - 1];
    c.title = std::string(m.name);
    c.y_title = std::string(m.name) + ", " + std::string(unit_label(u, m.unit));
    charts.push_back(std::move(c));
  }
  // Round ends for the years: widened to a whole step.
  for (Chart& c : charts) {
    const ChartAxis a = round_chart_axis(0, *c.x_hi, 10, true, 1);
    c.x_hi = a.hi;
  }
  return charts;
}

std::string plot_page_svg(const PlotSelection& sel, int32_t page, long case_number, UnitSystem u) {
  // Checked here as well, because kPageSubjects is indexed before plot_page_charts makes its own
  // check.
  if (page < 0 || page >= kPlotPages) throw std::logic_error("no such plot page");
  const std::string title = trimmed(sel.PTITLE, kPlotTitleWidth);
  const std::string subject =
      "Case " + std::to_string(case_number) + ": " + std::string(kPageSubjects[static_cast<std::size_t>(page)]);
  // Without a title of its own the page is headed by the subject, and the second heading is left
  // empty so that it is not shown twice.
  return chart_page_svg(title.empty() ? subject : title, title.empty() ? "" : subject, plot_page_charts(sel, page, u), 2);
}

}  // namespace pyrald
