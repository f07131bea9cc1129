// What the case charts show, read back from the drawn SVG: every marker and
// bar inside its plot frame, the axes running the right way (a larger value
// higher, labels rising in the drawing direction), and each point, bar and
// mark at the case's own figure to within a pixel, on every example deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "econ_analysis/npv_profile.h"
#include "econ_analysis/standard_measures.h"
#include "export/case_charts.h"
#include "export/case_columns.h"
#include "export/monte_carlo_charts.h"
#include "export/svg_plots.h"
#include "export/sweep_charts.h"
#include "plot/plot_selection.h"
#include "support/csv_reader.h"
#include "support/deck_cases.h"
#include "support/run_binary.h"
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
  // No grid line over the frame: the end ticks draw none (an end moved out
  // by a step once missed its tick by the step's last bit, and drew one).
  for (const char* axis : {"y-axis", "x-axis"})
    for (int g : d.with_class(v.group, axis))
      for (int l : d.children(g, "line")) {
        const testing::XmlNode& n = d[l];
        if (n.attr("stroke") != "#e3e3e3") continue;
        const double a = n.num(axis[0] == 'y' ? "y1" : "x1");
        const double lo = axis[0] == 'y' ? v.frame.top : v.frame.left;
        const double hi = axis[0] == 'y' ? v.frame.bottom : v.frame.right;
        EXPECT_TRUE(std::fabs(a - lo) > 0.5 && std::fabs(a - hi) > 0.5) << axis << " grid line on the frame at " << a;
      }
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
    const bool bars = &c == &v[0];
    const std::vector<DrawnMark> marks = marks_of(d, c);
    // Among the bars the payout stands in the gap after the year it falls
    // in (year k runs from k - 1 to k), clear of every bar.
    const int year = std::max(0, static_cast<int>(std::ceil(st.er.r.PAYOUT - 1e-3f)));
    const double at = bars ? year + 0.5 : st.er.r.PAYOUT;
    if (st.er.r.PAYOUT == 999.99f) {
      EXPECT_TRUE(marks.empty());
    } else if (!(st.er.r.DCFAT > 0)) {
      // The report's L + 1 of a project not paid out: named, never marked.
      EXPECT_TRUE(marks.empty());
      EXPECT_NE(svg.find("Not paid out within the economic life"), std::string::npos);
    } else if (at > right_end(c)) {
      // Printed, but past the years drawn: named under the chart.
      EXPECT_TRUE(marks.empty());
      EXPECT_NE(svg.find("Payout printed as " + grouped_number(st.er.r.PAYOUT, 2) + " years"), std::string::npos);
    } else if (bars) {
      const DrawnMark* m = mark_named(marks, "paid out in year " + std::to_string(year) + " (payout " +
                                                 grouped_number(st.er.r.PAYOUT, 2) + " years)");
      expect_mark_at(c, m, at, "payout among the bars");
      for (const char* name : {"undiscounted", "discounted"})
        for (int b : drawn_points(d, c, name)) {
          const testing::Box box = testing::box_of(d[b]);
          EXPECT_FALSE(m && box.left < m->x && m->x < box.right) << "the payout line cuts a bar";
        }
    } else {
      expect_mark_at(c, mark_named(marks, "payout"), st.er.r.PAYOUT, "payout");
    }
  }
}

// A ring of the marks centred at (x, y) of the plot, to a pixel.
bool ringed_at(const XmlDoc& d, const ChartView& v, double x, double y) {
  for (int g : d.with_class(v.group, "marks"))
    for (int c : d.children(g, "circle"))
      if (std::fabs(d[c].num("cx") - v.x.at(x)) <= kPixel && std::fabs(d[c].num("cy") - v.y.at(y)) <= kPixel)
        return true;
  return false;
}

void check_npv_profile(const CaseIdentity& id, const RunState& st, const std::string& where,
                       FlowTiming timing = FlowTiming::end) {
  const std::string svg = npv_profile_svg(id, st, timing);
  ASSERT_EQ(testing::xml_problem(svg), "") << where;
  const XmlDoc d(svg);
  const std::vector<ChartView> v = testing::chart_views(d);
  ASSERT_EQ(v.size(), 1u);
  expect_sound_chart(d, v[0], where);
  SCOPED_TRACE(where);
  // The curve: the DCF at each rate, the printed mean DCF at the case's own.
  const float own = (long double)st.econ.s.DISCNT * 100;
  std::vector<double> rates, npv;
  // The standard curve: the whole cash flow's NPV at each whole percent,
  // nominal, with the chosen timing.
  const MeasureFlows flows = measure_flows(st.econ, st.er);
  std::vector<double> whole, standard;
  for (float r : npv_profile_rates(st, timing)) {
    rates.push_back(r);
    npv.push_back(r == own ? st.er.r.DCFAT : npv_at_rate(st.econ, st.er, static_cast<float>((long double)r / 100)));
    if (r != std::floor(r)) continue;
    whole.push_back(r);
    standard.push_back(net_present_value(flows, r / 100.0, timing));
  }
  expect_points_at(d, v[0], "npv", rates, npv);
  expect_points_at(d, v[0], "npv_standard", whole, standard);
  // The case's own rate, ringed at its printed mean DCF.
  const std::vector<DrawnMark> marks = marks_of(d, v[0]);
  expect_mark_at(v[0], mark_named(marks, "discount rate"), own, "own rate");
  EXPECT_TRUE(ringed_at(d, v[0], own, st.er.r.DCFAT)) << "the printed mean DCF ringed";
  // The IRR marked and ringed where the standard curve crosses 0, or named.
  const Irr irr = internal_rate_of_return(flows, timing);
  const DrawnMark* irr_mark = mark_named(marks, "IRR ");
  const double irr_pct = irr.rate * 100;
  if (irr.outcome != IrrOutcome::rate) {
    EXPECT_EQ(irr_mark, nullptr);
    EXPECT_NE(svg.find("No IRR (" + std::string(irr_code(irr.outcome)) + ")"), std::string::npos);
  } else if (irr_pct >= 0 && irr_pct <= right_end(v[0])) {
    expect_mark_at(v[0], irr_mark, irr_pct, "IRR");
    EXPECT_TRUE(ringed_at(d, v[0], irr_pct, 0)) << "the IRR ringed on the zero line";
    EXPECT_NE(irr_mark->label.find(timing == FlowTiming::end ? "end of year" : "mid-year"), std::string::npos);
  } else {
    EXPECT_EQ(irr_mark, nullptr);
    EXPECT_NE(svg.find(irr_pct < 0 ? "lies below the left end" : "lies beyond the right end"), std::string::npos);
  }
  // The axis reaches a little past the rates where the curves change (the
  // IRR, the report's crossing of 0, its rate of return, up to 200 %), at
  // least 20 %, and no further than needed.
  const float ror = st.er.r.RORPCT;
  double far = 0;
  for (std::size_t i = 0; i < rates.size(); ++i)
    if (npv[i] <= 0 && rates[i] == std::floor(rates[i])) {
      far = rates[i];
      break;
    }
  if (irr.outcome == IrrOutcome::rate && irr_pct <= 200) far = std::max(far, irr_pct);
  if (is_figure(ror) && ror <= 200) far = std::max(far, static_cast<double>(ror));
  EXPECT_GE(right_end(v[0]), std::min(far, 200.0) - 1e-9) << "the axis covers both rates";
  EXPECT_LE(right_end(v[0]), std::max({20.0, far * 1.2 + 10, std::ceil(own / 10) * 10.0}) + 1e-9)
      << "the axis stops a little beyond them";
  const DrawnMark* ror_mark = mark_named(marks, "rate of return");
  if (!is_figure(ror)) {
    EXPECT_EQ(ror_mark, nullptr);
  } else if (ror_mark || (ror >= 0 && ror <= right_end(v[0]))) {
    expect_mark_at(v[0], ror_mark, ror, "rate of return");
  } else {
    EXPECT_NE(svg.find(ror < 0 ? "lies below the left end" : "lies beyond the right end"), std::string::npos)
        << "an unmarked rate of return " << ror << " is named";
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
    rec.push_back(st.sched.RECFRC[i]);  // a fraction, as the tables give it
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
      check_npv_profile(id, st, where + " mid-year", FlowTiming::mid);
      check_plot_pages(id, st, where);
    });
  }
  EXPECT_GE(economic, 6);
  EXPECT_GE(performance, 6);
}

// The NPV axis reaches past a rate of return up to 200 percent, so that the
// mark is drawn, also where the curve stays above 0; one below 0 (inflation
// above what the flows earn) is named in a note.
TEST(ChartGeometry, ARateOfReturnUpTo200PercentIsMarkedOnTheAxis) {
  for (float ror : {-3.0f, 30.0f, 48.0f, 80.0f, 100.0f}) {
    auto st = std::make_unique<RunState>();
    st->econ.s.NYRS = st->econ.s.NPRJYR = 2;
    st->econ.s.DISCNT = 0.1f;
    st->er.c.ATCF[0] = -1.0f;
    st->er.c.ATCF[1] = 5.0f;
    st->er.r.DCFAT = npv_at_rate(st->econ, st->er, 0.1f);
    st->er.r.RORPCT = ror;
    CaseIdentity id;
    id.number = 1;
    id.economics = true;
    const XmlDoc d(npv_profile_svg(id, *st));
    const std::vector<ChartView> v = testing::chart_views(d);
    ASSERT_EQ(v.size(), 1u);
    expect_sound_chart(d, v[0], "rate of return " + std::to_string(ror));
    check_npv_profile(id, *st, "rate of return " + std::to_string(ror));
    if (ror < 0) continue;
    expect_mark_at(v[0], mark_named(marks_of(d, v[0]), "rate of return"), ror, "rate of return " + std::to_string(ror));
  }
}

// A case's own discount rate stretches the axis up to 200 percent; beyond
// (a generated deck's rate of a million percent asked for a point at every
// percent: a polyline of tens of megabytes) or not a number, it is named in a
// note and the axis stays as the curves need it.
TEST(ChartGeometry, ADiscountRateBeyond200PercentIsNamedNotDrawn) {
  const struct {
    float discount;
    double right_end;
  } cases[] = {{1.5f, 150}, {2.0f, 200}, {2.5f, 20}, {1e4f, 20}, {std::numeric_limits<float>::infinity(), 20},
               {std::numeric_limits<float>::quiet_NaN(), 20}};
  for (const auto& k : cases) {
    const std::string where = "discount " + std::to_string(k.discount);
    SCOPED_TRACE(where);
    auto st = std::make_unique<RunState>();
    st->econ.s.NYRS = st->econ.s.NPRJYR = 2;
    st->econ.s.DISCNT = k.discount;
    st->er.c.ATCF[0] = -1.0f;
    st->er.c.ATCF[1] = 1.05f;
    st->er.r.DCFAT = npv_at_rate(st->econ, st->er, k.discount);
    st->er.r.RORPCT = 4.0f;
    CaseIdentity id;
    id.number = 1;
    id.economics = true;
    EXPECT_LE(npv_profile_rates(*st, FlowTiming::end).size(), 202u);
    const std::string svg = npv_profile_svg(id, *st);
    const XmlDoc d(svg);
    const std::vector<ChartView> v = testing::chart_views(d);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(right_end(v[0]), k.right_end, 0.01);
    const bool drawn = k.discount * 100 <= 200;
    EXPECT_EQ(mark_named(marks_of(d, v[0]), "discount rate") != nullptr, drawn);
    EXPECT_EQ(svg.find("lies beyond the right end (mean DCF") != std::string::npos, !drawn);
    if (drawn) check_npv_profile(id, *st, where);
  }
}

// The axis fitted to where the curves cross 0: two years, -1 then x, no
// startup cost or inflation, so that the standard curve (end of year) and the
// report's (year 1 undiscounted) both cross 0 at x - 1.
TEST(ChartGeometry, TheNpvAxisEndsALittleBeyondTheIrrAndTheRateOfReturn) {
  struct Case {
    float second_year, ror;
    double right_end;
    const char* note;  // expected under the chart; empty: the IRR is marked
  } cases[] = {
      {1.2f, 19.0f, 30, ""},                                   // cross at 20 %: 0 to 30, not to 150
      {2.0f, 30.0f, 120, ""},                                  // IRR 100 %
      {1.05f, 4.0f, 20, ""},                                   // the least range
      {6.0f, 50.0f, 60, "The IRR, 500.00 %, lies beyond the right end."},  // past 200: named, the axis kept short
      {-1.0f, 0.0f, 20, "No IRR (never_positive): no flow is above 0"},
  };
  for (const Case& k : cases) {
    const std::string where = "second year " + std::to_string(k.second_year);
    SCOPED_TRACE(where);
    auto st = std::make_unique<RunState>();
    st->econ.s.NYRS = st->econ.s.NPRJYR = 2;
    st->econ.s.DISCNT = 0.1f;
    st->er.c.ATCF[0] = -1.0f;
    st->er.c.ATCF[1] = k.second_year;
    st->er.r.DCFAT = npv_at_rate(st->econ, st->er, 0.1f);
    st->er.r.RORPCT = k.ror;
    CaseIdentity id;
    id.number = 1;
    id.economics = true;
    const std::string svg = npv_profile_svg(id, *st);
    const XmlDoc d(svg);
    const std::vector<ChartView> v = testing::chart_views(d);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(right_end(v[0]), k.right_end, 1e-6);
    check_npv_profile(id, *st, where);
    const std::vector<DrawnMark> marks = marks_of(d, v[0]);
    const DrawnMark* irr = mark_named(marks, "IRR ");
    if (*k.note) {
      EXPECT_EQ(irr, nullptr);
      EXPECT_NE(svg.find(k.note), std::string::npos) << k.note;
    } else {
      expect_mark_at(v[0], irr, (k.second_year - 1) * 100.0, "IRR");
    }
  }
}

// ------------------------------------------------------------------ sweeps

SweepOutcome outcome(float recovery, float dcf, float ror, float payout) {
  SweepOutcome o;
  o.recovery = recovery;
  o.economics = true;
  o.economic_life = 10;
  o.cum_atcf = dcf * 1.5f;
  o.mean_dcf = dcf;
  o.rate_of_return = ror;
  o.payout = payout;
  o.investment_efficiency = 1 + dcf / 10;
  return o;
}

SweepSeries input(const char* label, float used, const std::vector<std::pair<float, SweepOutcome>>& runs) {
  SweepSeries s;
  s.label = label;
  s.was_read = s.was_used = true;
  s.as_read = s.used = used;
  for (const auto& [value, o] : runs) {
    SweepRun r;
    r.value = value;
    r.outcome = o;
    s.runs.push_back(r);
  }
  return s;
}

// A case whose inputs move the outcomes both ways about a base near 0, one
// end of one input a payout code.
SweepCase sweep_fixture() {
  SweepCase c;
  c.number = 2;
  c.title = "SWEEP FIXTURE";
  c.base = outcome(0.30f, 1.0f, 12.0f, 4.0f);
  c.inputs = {input("PERM", 500, {{400, outcome(0.26f, -2.5f, 6.0f, 7.5f)}, {500, c.base},
                                  {600, outcome(0.33f, 3.0f, 17.0f, 3.0f)}}),
              input("DISCNT", 0.1f, {{0.05f, outcome(0.30f, 4.0f, 12.0f, 3.5f)}, {0.1f, c.base},
                                     {0.15f, outcome(0.30f, -1.5f, 12.0f, 999.99f)}}),
              input("ROYRAT", 0.125f, {{0.1f, outcome(0.30f, 1.6f, 13.0f, 3.8f)},
                                       {0.2f, outcome(0.30f, -0.4f, 10.5f, 4.6f)}})};
  return c;
}

float SweepOutcome::*const kSpiderFields[] = {&SweepOutcome::recovery,       &SweepOutcome::economic_life,
                                              &SweepOutcome::cum_atcf,       &SweepOutcome::mean_dcf,
                                              &SweepOutcome::rate_of_return, &SweepOutcome::payout,
                                              &SweepOutcome::investment_efficiency};

TEST(ChartGeometry, SpiderPanelsDrawEachRunAtItsChangesAndFlagTheCodes) {
  const SweepCase c = sweep_fixture();
  const std::string svg = sweep_spider_svg(c);
  ASSERT_EQ(testing::xml_problem(svg), "");
  const XmlDoc d(svg);
  const std::vector<ChartView> views = testing::chart_views(d);
  ASSERT_EQ(views.size(), std::size(kSpiderFields));
  int points = 0, flags = 0;
  for (std::size_t k = 0; k < views.size(); ++k) {
    const ChartView& v = views[k];
    // Every economic life is 10 years: that panel says so and draws no line.
    const std::vector<int> placeholder = d.with_class(v.group, "placeholder");
    if (kSpiderFields[k] == &SweepOutcome::economic_life) {
      ASSERT_EQ(placeholder.size(), 1u);
      EXPECT_EQ(d[d.children(placeholder[0], "text").at(0)].text, "no change over the range of any input");
      for (const SweepSeries& in : c.inputs) EXPECT_TRUE(drawn_points(d, v, in.label).empty()) << in.label;
      continue;
    }
    EXPECT_TRUE(placeholder.empty()) << "panel " << k + 1;
    expect_sound_chart(d, v, "panel " + std::to_string(k + 1));
    const float base = c.base.*kSpiderFields[k];
    for (const SweepSeries& in : c.inputs)
      for (int m : drawn_points(d, v, in.label)) {
        double x = 0, y = 0;
        ASSERT_TRUE(marker_centre(d[m], x, y));
        const double value = d[m].num("data-x"), got = d[m].num("data-y");
        const SweepRun* run = nullptr;
        for (const SweepRun& r : in.runs)
          if (std::fabs(r.value - value) < 1e-6) run = &r;
        ASSERT_NE(run, nullptr) << in.label << " " << value;
        EXPECT_EQ(static_cast<float>(got), run->outcome.*kSpiderFields[k]) << "the run's own outcome";
        EXPECT_NEAR(x, v.x.at(((long double)run->value / in.used - 1) * 100), kPixel) << in.label << " " << value;
        EXPECT_NEAR(y, v.y.at((long double)got - base), kPixel) << in.label << " " << value << " panel " << k + 1;
        ++points;
      }
    for (int f : d.with_class(v.group, "flag")) {
      const std::vector<int> strokes = d.children(f, "line");
      ASSERT_EQ(strokes.size(), 2u);
      EXPECT_TRUE(v.frame.holds(d[strokes[0]].num("x1"), d[strokes[0]].num("y1")));
      EXPECT_NE(testing::tip_of(d, f).find("DISCNT = 0.15: payout 999.99"), std::string::npos);
      // DISCNT from 0.1 to 0.15: 50 percent up.
      EXPECT_NEAR((d[strokes[0]].num("x1") + d[strokes[0]].num("x2")) / 2, v.x.at(50), kPixel);
      ++flags;
    }
  }
  EXPECT_EQ(points, 6 * 8 - 1);  // every run of every input in every moving panel, but the payout code
  EXPECT_EQ(flags, 1);
}

TEST(ChartGeometry, TornadoBarsRunFromTheBaseToEachEndsOutcome) {
  const SweepCase c = sweep_fixture();
  const std::string svg = sweep_tornado_svg(c);
  ASSERT_EQ(testing::xml_problem(svg), "");
  const XmlDoc d(svg);
  const std::vector<int> panels = d.with_class(0, "tornado");
  ASSERT_EQ(panels.size(), 4u);
  const std::map<std::string, float SweepOutcome::*> fields = {
      {"Mean discounted cash flow", &SweepOutcome::mean_dcf},
      {"Rate of return", &SweepOutcome::rate_of_return},
      {"Payout", &SweepOutcome::payout},
      {"Cum. after-tax cash flow", &SweepOutcome::cum_atcf}};
  int halves = 0;
  for (int panel : panels) {
    const std::string outcome_name = d[panel].attr("data-outcome");
    SCOPED_TRACE(outcome_name);
    ASSERT_TRUE(fields.count(outcome_name));
    const auto field = fields.at(outcome_name);
    // The grid lines and their labels give the scale and the plot's extent.
    std::vector<testing::Tick> ticks;
    double plot_top = 0, bottom = 0, base_x = -1;
    const std::vector<int>& kids = d[panel].children;
    for (std::size_t i = 0; i + 1 < kids.size(); ++i) {
      const testing::XmlNode& n = d[kids[i]];
      if (n.tag == "line" && n.attr("stroke") == "#e5e5e5") {
        ticks.push_back({testing::label_value(d[kids[i + 1]].text), n.num("x1")});
        plot_top = n.num("y1"), bottom = n.num("y2");
      }
      if (n.tag == "line" && n.attr("stroke") == "#000000") base_x = n.num("x1");
    }
    ASSERT_GE(ticks.size(), 2u);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      EXPECT_GT(ticks[i].value, ticks[i - 1].value);
      EXPECT_GT(ticks[i].pixel, ticks[i - 1].pixel);
    }
    const testing::Scale x = testing::scale_of(ticks);
    const double base = c.base.*field;
    EXPECT_NEAR(base_x, x.at(base), kPixel) << "the base line";
    for (int bar : d.with_class(panel, "bar")) {
      const SweepSeries* in = nullptr;
      for (const SweepSeries& s : c.inputs)
        if (s.label == d[bar].attr("data-input")) in = &s;
      ASSERT_NE(in, nullptr);
      double last_top = -1;
      for (int r : d.children(bar, "rect")) {
        const bool from = d[r].attr("fill") == "#0072b2";
        const float want = (from ? in->runs.front() : in->runs.back()).outcome.*field;
        EXPECT_EQ(static_cast<float>(d[r].num("data-value")), want) << in->label << (from ? " FROM" : " TO");
        const testing::Box b = testing::box_of(d[r]);
        const double lo = std::min(x.at(base), x.at(want)), hi = std::max(x.at(base), x.at(want));
        EXPECT_NEAR(b.left, lo, kPixel) << in->label;
        if (hi - lo > 1) {
          EXPECT_NEAR(b.right, hi, kPixel) << in->label;
        }
        EXPECT_GE(b.left, ticks.front().pixel - kPixel);
        EXPECT_LE(b.right, ticks.back().pixel + kPixel);
        EXPECT_GE(b.top, plot_top);
        EXPECT_LE(b.bottom, bottom);
        EXPECT_EQ(from, last_top < 0) << "FROM above TO";
        EXPECT_GT(b.top, last_top);
        last_top = b.top;
        ++halves;
      }
    }
  }
  EXPECT_EQ(halves, 4 * 6 - 1);  // two halves per input and panel, but the payout code
}

// ------------------------------------------------------------ Monte Carlo

// The frame, the axes and the marks of a Monte Carlo chart.
struct McView {
  testing::Box frame;
  std::vector<testing::Tick> x_ticks, y_ticks;
  testing::Scale x, y;
};

McView mc_view(const XmlDoc& d) {
  McView v;
  const std::vector<int>& kids = d[0].children;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const testing::XmlNode& n = d[kids[i]];
    if (n.tag == "rect" && n.attr("fill") == "none") v.frame = testing::box_of(n);
    if (n.tag != "line" || n.attr("stroke") != "#333") continue;
    const bool vertical = n.num("x1") == n.num("x2");
    std::size_t t = i + 1;
    while (t < kids.size() && d[kids[t]].tag != "text") ++t;
    if (t < kids.size())
      (vertical ? v.x_ticks : v.y_ticks).push_back({testing::label_value(d[kids[t]].text), vertical ? n.num("x1") : n.num("y1")});
  }
  v.x = testing::scale_of(v.x_ticks);
  v.y = testing::scale_of(v.y_ticks);
  return v;
}

void expect_sound_mc(const XmlDoc& d, const McView& v, const std::map<std::string, std::string>& row) {
  ASSERT_GE(v.x_ticks.size(), 2u);
  ASSERT_GE(v.y_ticks.size(), 2u);
  for (std::size_t i = 1; i < v.x_ticks.size(); ++i) {
    EXPECT_GT(v.x_ticks[i].value, v.x_ticks[i - 1].value);
    EXPECT_GT(v.x_ticks[i].pixel, v.x_ticks[i - 1].pixel);
  }
  for (std::size_t i = 1; i < v.y_ticks.size(); ++i) {
    EXPECT_GT(v.y_ticks[i].value, v.y_ticks[i - 1].value);
    EXPECT_LT(v.y_ticks[i].pixel, v.y_ticks[i - 1].pixel) << "a larger share drawn higher";
  }
  EXPECT_NEAR(v.x_ticks.front().pixel, v.frame.left, kPixel);
  EXPECT_NEAR(v.x_ticks.back().pixel, v.frame.right, kPixel);
  EXPECT_NEAR(v.y_ticks.front().pixel, v.frame.bottom, kPixel);
  EXPECT_NEAR(v.y_ticks.back().pixel, v.frame.top, kPixel);
  // The marks: lines across the plot at the summary's figures.
  const auto at = [&](const char* column) { return v.x.at(std::strtod(row.at(column).c_str(), nullptr)); };
  std::map<std::string, double> lines;
  for (int g : d.with_class(0, "mark")) {
    const std::vector<int> strokes = d.children(g, "line");
    ASSERT_FALSE(strokes.empty());
    const testing::XmlNode& n = d[strokes[0]];
    EXPECT_EQ(n.num("y1"), v.frame.top);
    EXPECT_EQ(n.num("y2"), v.frame.bottom);
    lines[d[g].attr("data-name")] = n.num("x1");
  }
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NEAR(lines["P90"], at("p90"), kPixel);
  EXPECT_NEAR(lines["P50"], at("p50"), kPixel);
  EXPECT_NEAR(lines["P10"], at("p10"), kPixel);
  EXPECT_NEAR(lines["mean"], at("mean"), kPixel);
  EXPECT_NEAR(lines["report mean"], at("report_mean"), kPixel);
  for (const auto& [name, px] : lines) EXPECT_TRUE(v.frame.holds(px, v.frame.top)) << name;
  // Each mark's label over the plot, crossed by no line of another mark.
  for (int g : d.with_class(0, "mark")) {
    const testing::XmlNode& label = d[d.children(g, "text").at(0)];
    const double left = label.num("x"), right = left + static_cast<double>(label.text.size()) * 10 * 0.6;
    const double top = label.num("y") - 7.2, bottom = label.num("y") + 2.2;
    EXPECT_LE(bottom, v.frame.top) << label.text << " over the plot";
    for (int other : d.with_class(0, "mark")) {
      if (other == g) continue;
      for (int l : d.children(other, "line")) {
        const double x = d[l].num("x1"), y0 = std::min(d[l].num("y1"), d[l].num("y2")),
                     y1 = std::max(d[l].num("y1"), d[l].num("y2"));
        EXPECT_FALSE(x > left && x < right && y0 < bottom && y1 > top)
            << "the " << d[other].attr("data-name") << " line crosses the label " << label.text;
      }
    }
  }
  bool band = false;
  for (int r : d.children(0, "rect"))
    if (d[r].attr("fill-opacity") == "0.12") {
      const testing::Box b = testing::box_of(d[r]);
      band = std::fabs(b.left - at("report_p90")) <= kPixel && std::fabs(b.right - at("report_p10")) <= kPixel;
    }
  EXPECT_TRUE(band) << "the report's band from its 90 to its 10 percent confidence DCF";
}

// The DCF axis hugs the samples and the report's band: of the round steps
// that fit, the one with the least room beyond them.
TEST(ChartGeometry, TheMonteCarloAxisEndsAtTheNearestRoundSteps) {
  struct Case {
    float min, max, mean, sd;
    double lo, hi;
  } cases[] = {
      {-5.0f, 15.3f, 5.0f, 2.0f, -6, 16},    // not -5 to 20
      {0.5f, 14.2f, 7.0f, 1.0f, 0, 15},      // not 0 to 20
      {-20.0f, 75.0f, 13.8f, 61.0f, -80, 120},  // the band reaches -60.6 and 101
      {3.0f, 3.0f, 3.0f, 0.0f, 2.7, 3.3},     // one value: still an axis, a tenth of it each way
  };
  for (const Case& k : cases) {
    MonteCarloCase c;
    c.base.mean_dcf = k.mean;
    c.base_dcf_sd = k.sd;
    OutcomeSummary s;
    s.valued = 10;
    s.min = k.min, s.max = k.max;
    double lo = 0, hi = 0;
    dcf_axis_range(c, s, lo, hi);
    EXPECT_NEAR(lo, k.lo, 1e-9) << k.min << " to " << k.max;
    EXPECT_NEAR(hi, k.hi, 1e-9) << k.min << " to " << k.max;
  }
}

TEST(ChartGeometry, MonteCarloChartsDrawTheSamplesAndTheReportsBandAtTheirFigures) {
  testing::TempDir dir;
  const std::string deck = (std::filesystem::path(PYRALD_SOURCE_DIR) / "examples" / "plots.dat").string();
  const auto r = testing::run_pyrald(dir.path(), {"--quiet", "--monte-carlo", "mc", "--samples", "300", deck});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto summary = testing::parse_csv_table(testing::read_file(dir / "mc" / "summary.csv"));
  int cases = 0;
  for (const auto& row : summary.rows) {
    if (row.at("outcome") != "mean_dcf_mmusd" || !row.at("code").empty()) continue;
    const std::string n = row.at("case");
    SCOPED_TRACE("case " + n);
    ++cases;
    const std::string scurve = testing::read_file(dir / "mc" / ("case" + n + "-dcf-scurve.svg"));
    const std::string histogram = testing::read_file(dir / "mc" / ("case" + n + "-dcf-histogram.svg"));
    ASSERT_EQ(testing::xml_problem(scurve), "");
    ASSERT_EQ(testing::xml_problem(histogram), "");

    const XmlDoc s(scurve);
    const McView sv = mc_view(s);
    expect_sound_mc(s, sv, row);
    EXPECT_EQ(sv.y_ticks.front().value, 0);
    EXPECT_EQ(sv.y_ticks.back().value, 1);
    const std::vector<int> curve = s.children(0, "polyline");
    ASSERT_EQ(curve.size(), 1u);
    std::vector<std::pair<double, double>> pts;
    const std::string list = s[curve[0]].attr("points");
    for (std::size_t i = 0; i < list.size();) {
      const std::size_t comma = list.find(',', i), blank = list.find(' ', comma);
      pts.push_back({std::strtod(list.substr(i, comma - i).c_str(), nullptr),
                     std::strtod(list.substr(comma + 1, blank - comma - 1).c_str(), nullptr)});
      i = blank == std::string::npos ? list.size() : blank + 1;
    }
    ASSERT_GE(pts.size(), 2u);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_TRUE(sv.frame.holds(pts[i].first, pts[i].second)) << i;
      if (i > 0) {
        EXPECT_GE(pts[i].first, pts[i - 1].first) << "the DCF rises along the curve";
        EXPECT_LT(pts[i].second, pts[i - 1].second) << "and so does the probability, drawn upward";
      }
    }
    EXPECT_NEAR(pts.front().second, sv.y.at(0), kPixel);
    EXPECT_NEAR(pts.back().second, sv.y.at(1), kPixel);
    EXPECT_LE(pts.front().first, sv.x.at(std::strtod(row.at("p90").c_str(), nullptr)));
    EXPECT_GE(pts.back().first, sv.x.at(std::strtod(row.at("p10").c_str(), nullptr)));
    // Half the samples lie left of the median.
    for (std::size_t i = 1; i < pts.size(); ++i)
      if (pts[i].second <= sv.y.at(0.5) && pts[i - 1].second > sv.y.at(0.5)) {
        EXPECT_GE(sv.x.at(std::strtod(row.at("p50").c_str(), nullptr)), pts[i - 1].first - kPixel);
        EXPECT_LE(sv.x.at(std::strtod(row.at("p50").c_str(), nullptr)), pts[i].first + kPixel);
      }

    const XmlDoc h(histogram);
    const McView hv = mc_view(h);
    expect_sound_mc(h, hv, row);
    double share = 0;
    std::set<std::string> fills;
    bool band_drawn = false;
    for (int b : h.children(0, "rect")) {
      band_drawn = band_drawn || h[b].attr("fill-opacity") == "0.12";
      if (h[b].attr("class") != "bin") continue;
      // One colour inside the report's band and out of it: the band lies
      // behind the bars, which hide it.
      EXPECT_TRUE(band_drawn) << "the band drawn before the bars";
      EXPECT_FALSE(h[b].has("fill-opacity"));
      fills.insert(h[b].attr("fill"));
      const testing::Box box = testing::box_of(h[b]);
      EXPECT_TRUE(hv.frame.holds(box.left, box.top) && hv.frame.holds(box.right, box.bottom));
      EXPECT_NEAR(box.bottom, hv.frame.bottom, kPixel) << "bars stand on the axis";
      share += (box.bottom - box.top) / (hv.y.at(0) - hv.y.at(1));
    }
    EXPECT_NEAR(share, 100, 0.5) << "the bars' shares of the samples sum to 100 percent";
    EXPECT_EQ(fills.size(), 1u);
  }
  EXPECT_EQ(cases, 2);
}


// ----------------------------------------------------------------- layout

// A text's box as the layout reckons it: 0.6 of the font size a character
// (the chart writer's own factor), from 0.72 of the size above the baseline
// to 0.22 below; turned with the text when it is rotated a quarter turn.
struct TextBox {
  testing::Box box;
  std::string text;
};

std::string inherited(const XmlDoc& d, int i, std::string_view name) {
  for (int n = i; n >= 0; n = d[n].parent)
    if (d[n].has(name)) return d[n].attr(name);
  return {};
}

std::vector<TextBox> text_boxes(const XmlDoc& d) {
  std::vector<TextBox> out;
  for (int i = 0; i < d.size(); ++i) {
    const testing::XmlNode& n = d[i];
    if (n.tag != "text" || n.text.find_first_not_of(' ') == std::string::npos) continue;
    const double size = std::strtod(inherited(d, i, "font-size").c_str(), nullptr);
    std::size_t chars = 0;
    for (unsigned char ch : n.text) chars += (ch & 0xC0) != 0x80;
    const double w = static_cast<double>(chars) * size * 0.6, x = n.num("x"), y = n.num("y");
    const std::string anchor = inherited(d, i, "text-anchor");
    const double x0 = x - (anchor == "middle" ? w / 2 : anchor == "end" ? w : 0), x1 = x0 + w;
    testing::Box b{x0, y - 0.72 * size, x1, y + 0.22 * size};
    if (n.attr("transform").rfind("rotate(-90 ", 0) == 0) b = {x - 0.72 * size, y - (x1 - x), x + 0.22 * size, y - (x0 - x)};
    out.push_back({b, n.text});
  }
  return out;
}

bool overlap(const testing::Box& a, const testing::Box& b) {
  constexpr double kTouch = 0.5;  // boxes that only touch are apart
  return a.left < b.right - kTouch && b.left < a.right - kTouch && a.top < b.bottom - kTouch &&
         b.top < a.bottom - kTouch;
}

// No two texts of a document overlap, and each lies on its page.
void expect_texts_apart(const XmlDoc& d, const std::string& where) {
  const std::vector<TextBox> boxes = text_boxes(d);
  std::istringstream view(d[0].attr("viewBox"));
  double x0 = 0, y0 = 0, w = 0, h = 0;
  view >> x0 >> y0 >> w >> h;
  ASSERT_GT(w, 0) << where;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const testing::Box& b = boxes[i].box;
    EXPECT_TRUE(b.left >= x0 - 1 && b.right <= x0 + w + 1 && b.top >= y0 - 1 && b.bottom <= y0 + h + 1)
        << where << ": \"" << boxes[i].text << "\" runs off the page";
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(overlap(b, boxes[j].box)) << where << ": \"" << boxes[i].text << "\" overlaps \"" << boxes[j].text
                                             << "\"";
  }
}

// Every marker and bar of every chart inside its frame, none on the frame's
// top or bottom edge but at a baseline 0 (bars stand on it).
void expect_points_framed(const XmlDoc& d, const std::string& where) {
  for (const ChartView& v : testing::chart_views(d)) {
    if (v.y_ticks.size() < 2) continue;  // a panel that says why it is empty
    const double zero = v.y.at(0);
    const auto off_edges = [&](double y) {
      return std::fabs(y - zero) <= kPixel || (y > v.frame.top + 0.5 && y < v.frame.bottom - 0.5);
    };
    for (int s : d.with_class(v.group, "series"))
      for (int c : d[s].children) {
        const testing::XmlNode& n = d[c];
        double x = 0, y = 0;
        const bool square_marker = n.attr("width") == "6.4" && n.attr("height") == "6.4";
        if (n.tag == "rect" && !square_marker) {
          const testing::Box b = testing::box_of(n);
          EXPECT_TRUE(v.frame.holds(b.left, b.top) && v.frame.holds(b.right, b.bottom)) << where << ": bar outside";
          EXPECT_TRUE(off_edges(b.top) && off_edges(b.bottom)) << where << ": bar touches the frame, "
                                                               << testing::tip_of(d, c);
        } else if (marker_centre(n, x, y)) {
          EXPECT_TRUE(v.frame.holds(x, y)) << where << ": marker outside, " << testing::tip_of(d, c);
          EXPECT_TRUE(off_edges(y)) << where << ": marker on the frame's edge, " << testing::tip_of(d, c);
        }
      }
  }
  // The Monte Carlo charts: the curve and the bins inside the frame.
  for (int r : d.children(0, "rect")) {
    if (d[r].attr("fill") != "none") continue;
    const testing::Box frame = testing::box_of(d[r]);
    for (int b : d.with_class(0, "bin")) {
      const testing::Box box = testing::box_of(d[b]);
      EXPECT_TRUE(frame.holds(box.left, box.top) && frame.holds(box.right, box.bottom)) << where << ": bin outside";
    }
  }
}

void expect_clear_layout(const std::filesystem::path& dir, const std::string& where) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (e.path().extension() != ".svg") continue;
    const std::string doc = testing::read_file(e.path());
    const std::string here = where + " " + e.path().parent_path().filename().string() + "/" +
                             e.path().filename().string();
    ASSERT_EQ(testing::xml_problem(doc), "") << here;
    const XmlDoc d(doc);
    expect_texts_apart(d, here);
    expect_points_framed(d, here);
    ++files;
  }
  EXPECT_GT(files, 0) << where;
}

// Every chart kind a deck gives: the --svg pages, a sweep's spider and
// tornado charts, the Monte Carlo S-curve and histogram.
void run_every_chart(const std::filesystem::path& dir, const std::string& deck) {
  for (std::vector<std::string> args : {
           std::vector<std::string>{"--quiet", "--svg", "svg", deck, "report.txt", "plot.txt"},
           std::vector<std::string>{"--quiet", "--sweep", "sweep", "--vary", "PERM=-20%:+20%:5", "--vary",
                                    "OILPM(1)=-20%:+20%:5", "--vary", "DISCNT=0.05:0.15:5", "--vary",
                                    "ROYRAT=0.1:0.2:3", "--vary", "SECDCL=-50%:+50%:3", deck},
           std::vector<std::string>{"--quiet", "--monte-carlo", "mc", "--samples", "120", deck}}) {
    const auto r = testing::run_pyrald(dir, args);
    ASSERT_LE(r.status, 1) << args[1] << " " << deck << ": " << r.err;
  }
}

TEST(ChartLayout, NoTwoTextsOverlapAndEveryPointIsFramedOnEveryExampleDeck) {
  for (const auto& deck : testing::example_decks()) {
    testing::TempDir dir;
    run_every_chart(dir.path(), deck.string());
    expect_clear_layout(dir.path(), deck.filename().string());
  }
}

// Thirteen inputs whose lines end at one point (their end labels once sat on
// top of each other): each line named in the legend, which keeps apart.
TEST(ChartLayout, SpiderLinesEndingTogetherAreNamedInALegendThatKeepsApart) {
  SweepCase c;
  c.number = 1;
  c.title = "THIRTEEN INPUTS";
  c.base = outcome(0.30f, 1.0f, 12.0f, 4.0f);
  const char* names[] = {"PERM", "PORO", "HNET", "DEPTH", "PINIT", "TINIT", "SOI",
                         "VISDO", "DISCNT", "FINFL", "ROYRAT", "SEVRAT", "OILPM(1)"};
  for (const char* name : names)
    c.inputs.push_back(input(name, 100, {{80, outcome(0.28f, 0.5f, 10.0f, 4.5f)}, {100, c.base},
                                         {120, outcome(0.33f, 3.0f, 17.0f, 3.0f)}}));
  const XmlDoc d(sweep_spider_svg(c));
  expect_texts_apart(d, "spider of 13 inputs");
  for (int s : d.with_class(0, "series")) EXPECT_TRUE(d.with_tag(s, "text").empty()) << "no end labels";
  std::vector<std::string> legend;
  for (int g : d.with_class(0, "legend"))
    for (int t : d.with_tag(g, "text")) legend.push_back(d[t].text);
  for (const char* name : names)
    EXPECT_TRUE(std::any_of(legend.begin(), legend.end(),
                            [&](const std::string& t) { return t.rfind(std::string(name) + ", ", 0) == 0; }))
        << name << " named in the legend";
}

// Economic cases of every life from 1 year on, with plots, losses and
// profits, large and small flows.
std::string economic_deck(int cases, unsigned seed) {
  std::mt19937 g(seed);
  const auto pick = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
  const auto real = [&](double lo, double hi) { return lo + (hi - lo) * (g() % 10000) / 10000.0; };
  std::ostringstream d;
  d.setf(std::ios::fixed);
  d.precision(3);
  for (int k = 0; k < cases; ++k) {
    const int years = k == 0 ? 1 : 1 + pick(30);
    d << "GENERATED CASE " << k + 1 << "\n0 0 0 2\n";
    d << real(500, 8000) << " " << real(200, 3000) << " 0\n";
    d << real(5, 100) << " " << 100 + pick(2000) << " " << real(0.15, 0.35) << "\n";
    d << real(0.4, 0.8) << " 0 0\n";
    d << real(12, 35) << " " << (pick(3) ? "0" : "500") << " 1.05 1.0\n";
    d << real(40, 600) << " " << 2 + pick(40) << " 0 -1 0 0\n";
    d << "ECONOMICS OF CASE " << k + 1 << "\n";
    d << years << " 42 8 " << pick(3) << " 1 0 0 0 " << pick(2) << " 0 0\n";
    d << "0 0 0 0 0 0\n0 0 0 0 0\n6. 500. 0.1\n1 0 1 0\n";
    d << real(0.05, 0.2) << " 0.04 0.125 0.046 0.46 0.1 " << (pick(2) ? "0." : "7.") << " 0.06\n";
    d << "0.3 0 0 1985 0\n" << real(0, 60) << " 0 " << real(0, 60) << "\n0.03 0.04 0.02 0 0 0\n";
    d << years << "*1.\nEND\n";
  }
  return d.str();
}

TEST(ChartLayout, NoTwoTextsOverlapAndEveryPointIsFramedOnGeneratedDecks) {
  for (unsigned seed : {3u, 11u}) {
    testing::TempDir dir;
    testing::write_file(dir / "deck.dat", economic_deck(6, seed));
    run_every_chart(dir.path(), "deck.dat");
    expect_clear_layout(dir.path(), "generated deck " + std::to_string(seed));
  }
}

}  // namespace
}  // namespace pyrald
