// What the case charts show, read back from the drawn SVG: every marker and
// bar inside its plot frame, the axes running the right way (a larger value
// higher, labels rising in the drawing direction), and each point, bar and
// mark at the case's own figure to within a pixel, on every example deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "econ_analysis/npv_profile.h"
#include "export/case_charts.h"
#include "export/case_columns.h"
#include "export/svg_plots.h"
#include "plot/plot_selection.h"
#include "support/deck_cases.h"
#include "support/svg_reader.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

using testing::ChartView;
using testing::XmlDoc;

constexpr double kPixel = 1.0;

// The centre of a marker as the chart writer draws it.
bool marker_centre(const testing::XmlNode& n, double& x, double& y) {
  if (n.tag == "circle") {
    x = n.num("cx"), y = n.num("cy");
  } else if (n.tag == "rect") {
    x = n.num("x") + n.num("width") / 2, y = n.num("y") + n.num("height") / 2;
  } else if (n.tag == "polygon") {
    // A diamond's centre is the mean of its corners; a triangle's lies 1.3
    // and 0.9 of its size from its apex and its base.
    std::vector<double> xs, ys;
    const std::string pts = n.attr("points");
    for (std::size_t i = 0; i < pts.size();) {
      const std::size_t comma = pts.find(',', i), blank = pts.find(' ', comma);
      xs.push_back(std::strtod(pts.substr(i, comma - i).c_str(), nullptr));
      ys.push_back(std::strtod(pts.substr(comma + 1, blank - comma - 1).c_str(), nullptr));
      i = blank == std::string::npos ? pts.size() : blank + 1;
    }
    if (xs.size() == 3) {
      x = xs[0], y = (0.9 * ys[0] + 1.3 * ys[1]) / 2.2;
    } else {
      x = 0, y = 0;
      for (std::size_t k = 0; k < xs.size(); ++k) x += xs[k] / xs.size(), y += ys[k] / ys.size();
    }
  } else {
    return false;
  }
  return true;
}

// What every chart of the chart writer must satisfy, whatever it shows.
void expect_sound_chart(const XmlDoc& d, const ChartView& v, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_GT(v.frame.right - v.frame.left, 10);
  ASSERT_GT(v.frame.bottom - v.frame.top, 10);
  ASSERT_GE(v.y_ticks.size(), 2u);
  ASSERT_GE(v.x_ticks.size(), 2u);
  for (std::size_t i = 1; i < v.y_ticks.size(); ++i) {
    EXPECT_GT(v.y_ticks[i].value, v.y_ticks[i - 1].value) << "y labels rise";
    EXPECT_LT(v.y_ticks[i].pixel, v.y_ticks[i - 1].pixel) << "a larger y is drawn higher";
  }
  for (std::size_t i = 1; i < v.x_ticks.size(); ++i) {
    EXPECT_GT(v.x_ticks[i].value, v.x_ticks[i - 1].value) << "x labels rise";
    EXPECT_GT(v.x_ticks[i].pixel, v.x_ticks[i - 1].pixel) << "a larger x is drawn further right";
  }
  for (const testing::Tick& t : v.y_ticks) EXPECT_TRUE(v.frame.holds(v.frame.left, t.pixel)) << t.value;
  for (const testing::Tick& t : v.x_ticks) EXPECT_TRUE(v.frame.holds(t.pixel, v.frame.top)) << t.value;
  // Markers and bars inside the frame.
  for (int s : d.with_class(v.group, "series"))
    for (int c : d[s].children) {
      const testing::XmlNode& n = d[c];
      double x = 0, y = 0;
      const bool square_marker = n.attr("width") == "6.4" && n.attr("height") == "6.4";
      if (n.tag == "rect" && !square_marker) {
        const testing::Box b = testing::box_of(n);
        EXPECT_TRUE(v.frame.holds(b.left, b.top) && v.frame.holds(b.right, b.bottom)) << "bar " << testing::tip_of(d, c);
      } else if (marker_centre(n, x, y)) {
        EXPECT_TRUE(v.frame.holds(x, y)) << "marker " << testing::tip_of(d, c) << " at " << x << "," << y;
      }
    }
  // The zero line, where the y axis takes in 0 inside it.
  if (v.y_ticks.front().value < 0 && v.y_ticks.back().value > 0) {
    bool zero = false;
    for (int l : d.children(v.group, "line"))
      if (d[l].attr("stroke") == "#555555")
        zero = std::fabs(d[l].num("y1") - v.y.at(0)) <= kPixel && d[l].num("y1") == d[l].num("y2");
    EXPECT_TRUE(zero) << "a zero line at y = 0";
  }
}

// A mark of the chart: its vertical line and its label, paired in order.
struct DrawnMark {
  double x, top, bottom;
  std::string label;
};

std::vector<DrawnMark> marks_of(const XmlDoc& d, const ChartView& v) {
  std::vector<DrawnMark> out;
  for (int g : d.with_class(v.group, "marks")) {
    for (int l : d.children(g, "line")) out.push_back({d[l].num("x1"), d[l].num("y1"), d[l].num("y2"), ""});
    std::size_t k = 0;
    for (int t : d.children(g, "text"))
      if (k < out.size()) out[k++].label = d[t].text;
  }
  return out;
}

const DrawnMark* mark_named(const std::vector<DrawnMark>& marks, std::string_view start) {
  for (const DrawnMark& m : marks)
    if (m.label.rfind(start, 0) == 0) return &m;
  return nullptr;
}

void expect_mark_at(const ChartView& v, const DrawnMark* m, double value, const std::string& what) {
  ASSERT_NE(m, nullptr) << what;
  EXPECT_NEAR(m->x, v.x.at(value), kPixel) << what;
  EXPECT_TRUE(v.frame.holds(m->x, m->top) && v.frame.holds(m->x, m->bottom)) << what;
  EXPECT_NEAR(m->bottom - m->top, v.frame.bottom - v.frame.top, kPixel) << what << ": across the plot";
}

// The markers (or bars) of the series with this data-name, in drawing order.
std::vector<int> drawn_points(const XmlDoc& d, const ChartView& v, std::string_view name) {
  for (int s : d.with_class(v.group, "series"))
    if (d[s].attr("data-name") == name) {
      std::vector<int> out;
      for (int c : d[s].children)
        if (d[c].tag != "polyline" && d[c].tag != "text") out.push_back(c);
      return out;
    }
  return {};
}

void expect_points_at(const XmlDoc& d, const ChartView& v, std::string_view name, const std::vector<double>& xs,
                      const std::vector<double>& ys) {
  const std::vector<int> pts = drawn_points(d, v, name);
  ASSERT_EQ(pts.size(), xs.size()) << name;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    double x = 0, y = 0;
    ASSERT_TRUE(marker_centre(d[pts[i]], x, y));
    EXPECT_NEAR(x, v.x.at(xs[i]), kPixel) << name << " point " << i;
    EXPECT_NEAR(y, v.y.at(ys[i]), kPixel) << name << " point " << i << " (" << ys[i] << ")";
  }
}

// Bars from 0 to the value, each within its own year.
void expect_bars_at(const XmlDoc& d, const ChartView& v, std::string_view name, const std::vector<double>& ys) {
  const std::vector<int> bars = drawn_points(d, v, name);
  ASSERT_EQ(bars.size(), ys.size()) << name;
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const testing::Box b = testing::box_of(d[bars[k]]);
    const double top = std::min(v.y.at(ys[k]), v.y.at(0)), bottom = std::max(v.y.at(ys[k]), v.y.at(0));
    EXPECT_NEAR(b.top, top, kPixel) << name << " year " << k;
    if (bottom - top > 1) {
      EXPECT_NEAR(b.bottom, bottom, kPixel) << name << " year " << k;
    }
    const double year = static_cast<double>(k);
    EXPECT_GE(b.left, v.x.at(year - 0.5) - kPixel) << name << " year " << k;
    EXPECT_LE(b.right, v.x.at(year + 0.5) + kPixel) << name << " year " << k;
  }
}

// The x value at the frame's right edge.
double right_end(const ChartView& v) {
  return v.x.v0 + (v.frame.right - v.x.p0) / (v.x.p1 - v.x.p0) * (v.x.v1 - v.x.v0);
}

bool is_figure(float ror) { return ror != 1000.0f && ror != 0.0f && ror != -1.0f; }

void check_cash_flow(const CaseIdentity& id, const RunState& st, const std::string& where) {
  const std::string svg = cash_flow_svg(id, st);
  ASSERT_EQ(testing::xml_problem(svg), "") << where;
  const XmlDoc d(svg);
  const std::vector<ChartView> v = testing::chart_views(d);
  ASSERT_EQ(v.size(), 2u);
  for (const ChartView& c : v) expect_sound_chart(d, c, where);
  const int n = year_count(st.econ.s.NYRS);
  const CashFlowTable& cf = st.er.c;
  const double start = -startup_cost_mm(st.econ.s);
  std::vector<double> years = {0}, atcf = {start}, pv = {start}, cum = {start}, cumd = {start};
  for (int k = 0; k < n; ++k) {
    years.push_back(k + 1);
    atcf.push_back(cf.ATCF[k]);
    pv.push_back(static_cast<float>((long double)cf.PVFACT[k] * cf.ATCF[k]));
    cum.push_back(cf.CUMATC[k]);
    cumd.push_back(cf.CUMATD[k]);
  }
  SCOPED_TRACE(where);
  expect_bars_at(d, v[0], "undiscounted", atcf);
  expect_bars_at(d, v[0], "discounted", pv);
  expect_points_at(d, v[1], "cum_undiscounted", years, cum);
  expect_points_at(d, v[1], "cum_discounted", years, cumd);
  for (const ChartView& c : v) {
    const std::vector<DrawnMark> marks = marks_of(d, c);
    if (st.er.r.PAYOUT == 999.99f) {
      EXPECT_TRUE(marks.empty());
    } else if (st.er.r.PAYOUT > right_end(c)) {
      // Printed, but past the years drawn: named under the chart.
      EXPECT_TRUE(marks.empty());
      EXPECT_NE(svg.find("Payout printed as " + grouped_number(st.er.r.PAYOUT, 2) + " years"), std::string::npos);
    } else {
      expect_mark_at(c, mark_named(marks, "payout"), st.er.r.PAYOUT, "payout");
    }
  }
}

void check_npv_profile(const CaseIdentity& id, const RunState& st, const std::string& where) {
  const std::string svg = npv_profile_svg(id, st);
  ASSERT_EQ(testing::xml_problem(svg), "") << where;
  const XmlDoc d(svg);
  const std::vector<ChartView> v = testing::chart_views(d);
  ASSERT_EQ(v.size(), 1u);
  expect_sound_chart(d, v[0], where);
  SCOPED_TRACE(where);
  // The curve: the DCF at each rate, the printed mean DCF at the case's own.
  const float own = (long double)st.econ.s.DISCNT * 100;
  std::vector<double> rates, npv;
  for (float r : npv_profile_rates(st)) {
    rates.push_back(r);
    npv.push_back(r == own ? st.er.r.DCFAT : npv_at_rate(st.econ, st.er, static_cast<float>((long double)r / 100)));
  }
  expect_points_at(d, v[0], "npv", rates, npv);
  // The case's own rate, ringed at its printed mean DCF.
  const std::vector<DrawnMark> marks = marks_of(d, v[0]);
  expect_mark_at(v[0], mark_named(marks, "discount rate"), own, "own rate");
  bool ringed = false;
  for (int g : d.with_class(v[0].group, "marks"))
    for (int c : d.children(g, "circle"))
      ringed = std::fabs(d[c].num("cx") - v[0].x.at(own)) <= kPixel &&
               std::fabs(d[c].num("cy") - v[0].y.at(st.er.r.DCFAT)) <= kPixel;
  EXPECT_TRUE(ringed) << "the printed mean DCF ringed";
  const float ror = st.er.r.RORPCT;
  const DrawnMark* ror_mark = mark_named(marks, "rate of return");
  if (!is_figure(ror)) {
    EXPECT_EQ(ror_mark, nullptr);
  } else if (ror_mark || (ror >= 0 && ror <= right_end(v[0]))) {
    expect_mark_at(v[0], ror_mark, ror, "rate of return");
  } else {
    EXPECT_NE(svg.find("lies beyond"), std::string::npos) << "an unmarked rate of return " << ror << " is named";
  }
}

void check_performance(const CaseIdentity& id, const RunState& st, const std::string& where) {
  const std::string svg = performance_svg(id, st);
  ASSERT_EQ(testing::xml_problem(svg), "") << where;
  const XmlDoc d(svg);
  const std::vector<ChartView> v = testing::chart_views(d);
  ASSERT_EQ(v.size(), 4u);
  for (const ChartView& c : v) expect_sound_chart(d, c, where);
  const int n = std::clamp(st.cc.NPTS, 0, kScheduleSize);
  std::vector<double> t, oil, cum, air, rec;
  for (int i = 0; i < n; ++i) {
    t.push_back(st.sched.TIMYRS[i]);
    oil.push_back(st.sched.QOIL[i]);
    cum.push_back(st.sched.CUMOIL[i]);
    air.push_back(st.sched.CUMAIR[i]);
    rec.push_back(st.sched.RECFRC[i] * 100.0);
  }
  SCOPED_TRACE(where);
  expect_points_at(d, v[0], "Oil rate", t, oil);
  expect_points_at(d, v[1], "Cumulative oil", t, cum);
  expect_points_at(d, v[2], "Cumulative air injected", t, air);
  expect_points_at(d, v[3], "Oil recovery", t, rec);
}

// The plot pages' points carry their values as data-x and data-y.
void check_plot_pages(const CaseIdentity& id, const RunState& st, const std::string& where) {
  const PlotSelection sel = select_plot_pages(st.econ, kYears);
  for (int32_t p = 0; p < kPlotPages; ++p) {
    const std::string svg = plot_page_svg(sel, p, id.number);
    const XmlDoc d(svg);
    for (const ChartView& v : testing::chart_views(d)) {
      expect_sound_chart(d, v, where + " page " + std::to_string(p + 1));
      for (int s : d.with_class(v.group, "series"))
        for (int c : d[s].children) {
          if (!d[c].has("data-x")) continue;
          double x = 0, y = 0;
          ASSERT_TRUE(marker_centre(d[c], x, y));
          EXPECT_NEAR(x, v.x.at(d[c].num("data-x")), kPixel) << where << " page " << p + 1;
          EXPECT_NEAR(y, v.y.at(d[c].num("data-y")), kPixel) << where << " page " << p + 1;
        }
    }
  }
}

TEST(ChartGeometry, EveryCaseChartOfEveryExampleDeckShowsItsCasesFigures) {
  int economic = 0, performance = 0;
  for (const auto& deck : testing::example_decks()) {
    testing::run_deck_cases(deck, [&](const CaseIdentity& id, const RunState& st) {
      const std::string where = deck.filename().string() + " case " + std::to_string(id.number);
      if (st.cc.NPTS > 0) {
        ++performance;
        check_performance(id, st, where);
      }
      if (!id.economics) return;
      ++economic;
      check_cash_flow(id, st, where);
      check_npv_profile(id, st, where);
      check_plot_pages(id, st, where);
    });
  }
  EXPECT_GE(economic, 6);
  EXPECT_GE(performance, 6);
}

}  // namespace
}  // namespace pyrald
