// Engineering charts drawn as SVG: line and bar series against a numeric x,
// with round axis steps (1, 2 or 5 times a power of ten), grouped thousands
// in the labels, a legend that tells every series apart by colour, marker and
// dash, and a tooltip with value and unit on every point.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/svg_writer.h"

namespace pyrald {

// A value as an engineer reads it in a table: the given decimals, thousands
// grouped with commas, no "-0".
std::string grouped_number(double v, int decimals);

// A value with about 'significant' digits, thousands grouped, trailing zeros
// of the decimals dropped: 539.370 reads 539.4, 0.24000001 reads 0.24,
// 2500 reads 2,500. Whole digits are never rounded away.
std::string short_number(double v, int significant = 4);

// "1 year", "3 years": a count and its noun, singular only for 1.
std::string counted(long long n, std::string_view noun);

// Round axis steps over [lo, hi]: the smallest step 1, 2 or 5 times a power
// of ten that needs at most max_steps steps. With 'widen' the ends move out
// to whole steps; without, they stay and the ticks are the whole steps
// between them.
struct ChartAxis {
  double lo = 0, hi = 1, step = 1;
  int decimals = 0;
  std::vector<double> ticks() const;
};
// With min_step, no step is smaller (1 for whole years).
ChartAxis round_chart_axis(double lo, double hi, int max_steps, bool widen, double min_step = 0);

struct SeriesStyle {
  std::string colour;
  char marker = 'o';   // 'o' circle, 's' square, 't' triangle, 'v' triangle down, 'd' diamond, 0 none
  std::string dash;    // stroke-dasharray; empty: solid
  bool hollow = false; // marker drawn as an outline
};
// Style i of a family of series: no two of the first 160 alike (eight
// colours, then five markers, then four dashes).
SeriesStyle distinct_style(std::size_t i);

struct ChartPoint {
  double x = 0, y = 0;
  bool gap_before = false;  // the line breaks before this point
  std::string tip;          // tooltip; empty: "<series>, <x>: <y> <unit>"
  std::string data_x, data_y;  // the point's own values as data-x and data-y; empty: none
};

inline ChartPoint chart_point(double x, double y) {
  ChartPoint p;
  p.x = x;
  p.y = y;
  return p;
}

struct ChartSeries {
  std::string name;  // in the legend and the tooltips
  std::string unit;  // of y, in the tooltips
  SeriesStyle style;
  std::vector<ChartPoint> points;
  bool bars = false;        // drawn as bars from 0, side by side with the other bar series
  std::string data_name;    // a data-name attribute for tests and scripts; empty: none
};

// A vertical line across the plot at x (a year, a rate), labelled at its top.
struct ChartMark {
  double x = 0;
  std::string label;
  std::string colour = "#444444";
  std::optional<double> y;  // also a ringed point at (x, y)
};

// An x where a point has no figure (an outcome code): an x at the top edge.
struct ChartFlag {
  double x = 0;
  std::string tip;
  std::string colour = "#444444";
};

struct Chart {
  std::string title;
  std::string x_title;  // with its unit: "time, years"
  std::string y_title;  // with its unit: "oil rate, STB/D"
  std::string x_unit_word;  // for tooltips: "year" gives "year 5"; empty: the x value alone
  std::vector<ChartSeries> series;
  std::vector<ChartMark> marks;
  std::vector<std::string> notes;  // printed under the chart
  std::optional<double> x_lo, x_hi;  // fixed x ends; otherwise the data's, widened to whole steps
  int x_decimals = -1;               // decimals of x in tooltips; -1: as the axis has them
  int y_decimals = -1;               // decimals of y in tooltips; -1: one more than the axis
  bool y_from_zero = true;           // the y axis takes in 0
  // A 0 the y axis takes in only because of y_from_zero is a baseline (bars
  // stand on it) and may be an end of the axis; with zero_is_data it counts
  // as a value and, as every value, stays off the frame's top and bottom.
  bool zero_is_data = false;
  bool x_whole_steps = false;        // x ticks a whole number apart (years)
  SvgAttributes attributes;          // more attributes of the chart's group
  std::vector<ChartFlag> flags;      // drawn as crosses along the top edge
  bool legend = true;                // false: the page draws one legend for all
  // Written in the middle of the plot in place of the series (and the y
  // axis, which would have no scale to show): why there is nothing to draw.
  std::string placeholder;
};

// Draws the chart into the box (left, top, width, height), legend and notes
// included. The chart's group has class "chart".
void draw_chart(SvgWriter& svg, const Chart& chart, double left, double top, double width, double height);

// One legend entry: the series' line and marker (or bar), then the text,
// from (x, y) on the text's middle line.
void draw_legend_entry(SvgWriter& svg, const ChartSeries& s, double x, double y, std::string_view text);

// The width a text takes at a font size, as the layout reckons it.
double chart_text_width(std::string_view text, double size);

// The height a chart needs for its plot, legend and notes at this width.
double chart_height(const Chart& chart, double width, double plot_height);

// A standalone document: a title, a subtitle and the charts in 'columns'
// columns, each plot area plot_height high.
std::string chart_page_svg(std::string_view title, std::string_view subtitle, const std::vector<Chart>& charts,
                           int columns, double chart_width = 520, double plot_height = 250);

}  // namespace pyrald
