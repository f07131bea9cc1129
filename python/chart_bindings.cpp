// pyrald._core's chart of a history match: for each observed series a chart
// of the observations (markers) against the fitted series (a line), drawn by
// the program's own chart code, in the style of its other charts.
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "binding_parts.h"
#include "export/chart.h"

namespace pyrald_python {

using namespace pyrald;

namespace {

// (title, y title, unit, observed x, observed y, fitted x, fitted y)
using FitChart = std::tuple<std::string, std::string, std::string, std::vector<double>, std::vector<double>,
                            std::vector<double>, std::vector<double>>;

ChartSeries series_of(const std::string& name, const std::string& unit, SeriesStyle style,
                      const std::vector<double>& x, const std::vector<double>& y, bool markers_only) {
  ChartSeries s;
  s.name = name;
  s.unit = unit;
  s.style = std::move(style);
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    ChartPoint p = chart_point(x[i], y[i]);
    p.gap_before = markers_only;  // no line between observations
    s.points.push_back(p);
  }
  return s;
}

std::string fit_chart_page(const std::string& title, const std::string& subtitle, const std::string& x_title,
                           const std::string& x_word, const std::vector<FitChart>& given) {
  std::vector<Chart> charts;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const auto& [name, y_title, unit, ox, oy, fx, fy] = given[i];
    Chart c;
    c.title = name;
    c.x_title = x_title;
    c.y_title = y_title;
    c.x_unit_word = x_word;
    c.x_whole_steps = x_word == "year";
    SeriesStyle observed = distinct_style(i);
    observed.hollow = true;
    SeriesStyle fitted = distinct_style(i);
    fitted.marker = 0;
    c.series.push_back(series_of("observed", unit, observed, ox, oy, true));
    c.series.push_back(series_of("fitted", unit, fitted, fx, fy, false));
    c.series.back().data_name = "fitted";
    c.series.front().data_name = "observed";
    charts.push_back(std::move(c));
  }
  return chart_page_svg(title, subtitle, charts, given.size() > 1 ? 2 : 1);
}

}  // namespace

void def_charts(py::module_& m) {
  m.def("fit_chart_page", &fit_chart_page, py::arg("title"), py::arg("subtitle"), py::arg("x_title"),
        py::arg("x_word"), py::arg("charts"));
}

}  // namespace pyrald_python
