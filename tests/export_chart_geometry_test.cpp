// What the case charts show, read back from the drawn SVG: every marker and
// bar inside its plot frame, the axes running the right way (a larger value
// higher, labels rising in the drawing direction), and each point, bar and
// mark at the case's own figure to within a pixel, on every example deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "econ_analysis/npv_profile.h"
#include "econ_analysis/standard_measures.h"
#include "export/case_charts.h"
#include "export/case_columns.h"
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
    } else if (!(st.er.r.DCFAT > 0)) {
      // The report's L + 1 of a project not paid out: named, never marked.
      EXPECT_TRUE(marks.empty());
      EXPECT_NE(svg.find("Not paid out within the economic life"), std::string::npos);
    } else if (st.er.r.PAYOUT > right_end(c)) {
      // Printed, but past the years drawn: named under the chart.
      EXPECT_TRUE(marks.empty());
      EXPECT_NE(svg.find("Payout printed as " + grouped_number(st.er.r.PAYOUT, 2) + " years"), std::string::npos);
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
  EXPECT_EQ(points, 7 * 8 - 1);  // every run of every input in every panel, but the payout code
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
  const std::vector<int>& kids = d[0].children;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const testing::XmlNode& n = d[kids[i]];
    if (n.tag != "line" || n.num("y1") != v.frame.top || n.num("y2") != v.frame.bottom) continue;
    std::string name;
    if (n.attr("stroke-dasharray") == "2 3") name = d[kids[i + 1]].text;  // P90, P50, P10
    else if (n.attr("stroke-dasharray") == "6 4") name = "report mean";
    else if (n.attr("stroke") == "#0072b2") name = "mean";
    if (!name.empty()) lines[name] = n.num("x1");
  }
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NEAR(lines["P90"], at("p90"), kPixel);
  EXPECT_NEAR(lines["P50"], at("p50"), kPixel);
  EXPECT_NEAR(lines["P10"], at("p10"), kPixel);
  EXPECT_NEAR(lines["mean"], at("mean"), kPixel);
  EXPECT_NEAR(lines["report mean"], at("report_mean"), kPixel);
  for (const auto& [name, px] : lines) EXPECT_TRUE(v.frame.holds(px, v.frame.top)) << name;
  bool band = false;
  for (int r : d.children(0, "rect"))
    if (d[r].attr("fill-opacity") == "0.12") {
      const testing::Box b = testing::box_of(d[r]);
      band = std::fabs(b.left - at("report_p90")) <= kPixel && std::fabs(b.right - at("report_p10")) <= kPixel;
    }
  EXPECT_TRUE(band) << "the report's band from its 90 to its 10 percent confidence DCF";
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
    for (int b : h.children(0, "rect")) {
      if (h[b].attr("fill-opacity") != "0.6") continue;
      const testing::Box box = testing::box_of(h[b]);
      EXPECT_TRUE(hv.frame.holds(box.left, box.top) && hv.frame.holds(box.right, box.bottom));
      EXPECT_NEAR(box.bottom, hv.frame.bottom, kPixel) << "bars stand on the axis";
      share += (box.bottom - box.top) / (hv.y.at(0) - hv.y.at(1));
    }
    EXPECT_NEAR(share, 100, 0.5) << "the bars' shares of the samples sum to 100 percent";
  }
  EXPECT_EQ(cases, 2);
}

}  // namespace
}  // namespace pyrald
