#include "export/case_charts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "econ_analysis/npv_profile.h"
#include "econ_analysis/standard_measures.h"
#include "export/case_columns.h"
#include "export/measure_columns.h"
#include "io/blanks.h"

namespace pyrald {
namespace {

constexpr float kNotPaidOut = 999.99f;

std::string trimmed(const char* text, std::size_t width) {
  return std::string(without_trailing_blanks(std::string_view(text, width)));
}

SeriesStyle solid(std::string_view colour, char marker) {
  SeriesStyle s;
  s.colour = std::string(colour);
  s.marker = marker;
  return s;
}

SeriesStyle dashed(std::string_view colour, char marker) {
  SeriesStyle s = solid(colour, marker);
  s.dash = "6,3";
  s.hollow = true;
  return s;
}

constexpr std::string_view kUndiscounted = "#0072b2", kDiscounted = "#d55e00";

// The payout as a mark, or a note when there is none to draw: not paid out,
// or paid out past the years the chart draws (the payout is interpolated
// toward the year after the economic life).
void mark_payout(Chart& c, const RunState& st) {
  const float payout = st.er.r.PAYOUT;
  if (payout == kNotPaidOut) {
    c.notes.push_back("Not paid out within the " + std::to_string(st.econ.s.NPRJYR) +
                      " project years (payout printed as 999.99).");
  } else if (!report_payout_code(payout, st.er.r.DCFAT, st.er.r.ECLIFE).empty()) {
    // The report's rule gives L + 1 to a project whose discounted cash flow
    // is not positive at the end of its life: no payout to mark.
    c.notes.push_back("Not paid out within the economic life of " + std::to_string(year_count(st.econ.s.NYRS)) +
                      " years (the report's rule prints the payout as " + grouped_number(payout, 2) + ").");
  } else if (c.x_hi && payout > *c.x_hi) {
    c.notes.push_back("Payout printed as " + grouped_number(payout, 2) + " years, past the economic life of " +
                      std::to_string(year_count(st.econ.s.NYRS)) + " years drawn here.");
  } else {
    c.marks.push_back({payout, "payout " + grouped_number(payout, 2) + " years", "#333333", std::nullopt});
  }
}

std::string case_subject(const CaseIdentity& id, std::string_view what) {
  return "Case " + std::to_string(id.number) + ": " + std::string(what);
}

}  // namespace

std::string chart_title(const CaseIdentity& id, const RunState& st) {
  if (id.economics) return trimmed(st.econ.y.ECTITL, sizeof st.econ.y.ECTITL);
  return std::string(case_title(id));
}

std::vector<Chart> cash_flow_charts(const RunState& st) {
  const int n = year_count(st.econ.s.NYRS);
  const CashFlowTable& cf = st.er.c;
  const float start = -startup_cost_mm(st.econ.s);

  Chart yearly;
  yearly.title = "After-tax cash flow by year";
  yearly.x_title = "project year (0: startup cost)";
  yearly.y_title = "after-tax cash flow, MM$";
  yearly.x_unit_word = "year";
  yearly.x_decimals = 0;
  yearly.x_whole_steps = true;
  yearly.y_decimals = 3;
  yearly.x_lo = -0.6;
  yearly.x_hi = n + 0.6;
  ChartSeries u{"undiscounted", "MM$", solid(kUndiscounted, 0), {}, true, "undiscounted", ""};
  ChartSeries d{"discounted (present value)", "MM$", solid(kDiscounted, 0), {}, true, "discounted", ""};
  u.points.push_back(chart_point(0, start));
  d.points.push_back(chart_point(0, start));
  for (int k = 0; k < n; ++k) {
    u.points.push_back(chart_point(static_cast<double>(k + 1), cf.ATCF[k]));
    const float pv = (long double)cf.PVFACT[k] * cf.ATCF[k];
    d.points.push_back(chart_point(static_cast<double>(k + 1), pv));
  }
  yearly.series = {u, d};

  Chart cum;
  cum.title = "Cumulative after-tax cash flow";
  cum.x_title = "project year";
  cum.y_title = "cumulative after-tax cash flow, MM$";
  cum.x_unit_word = "year";
  cum.x_decimals = 0;
  cum.x_whole_steps = true;
  cum.y_decimals = 3;
  cum.x_lo = 0;
  cum.x_hi = round_chart_axis(0, std::max(n, 1), 10, true, 1).hi;
  ChartSeries cu{"undiscounted", "MM$", solid(kUndiscounted, 'o'), {}, false, "cum_undiscounted", ""};
  ChartSeries cd{"discounted", "MM$", dashed(kDiscounted, 's'), {}, false, "cum_discounted", ""};
  cu.points.push_back(chart_point(0, start));
  cd.points.push_back(chart_point(0, start));
  for (int k = 0; k < n; ++k) {
    cu.points.push_back(chart_point(static_cast<double>(k + 1), cf.CUMATC[k]));
    cd.points.push_back(chart_point(static_cast<double>(k + 1), cf.CUMATD[k]));
  }
  cum.series = {cu, cd};
  mark_payout(cum, st);
  mark_payout(yearly, st);
  yearly.notes.clear();
  cum.notes.push_back("Year 0 is the startup cost; payout is where the discounted curve crosses 0. Economic life " +
                      std::to_string(n) + " years: the analysis stops there.");
  return {yearly, cum};
}

namespace {

bool is_rate_of_return(float ror) { return ror != 1000.0f && ror != 0.0f && ror != -1.0f && std::isfinite(ror); }

}  // namespace

std::vector<float> npv_profile_rates(const RunState& st) {
  // 0 to 50 percent, further when the curve crosses 0 or the rate of return
  // lies beyond: up to 200 percent, in whole tens.
  constexpr int kLeast = 50, kMost = 200;
  int top = kLeast;
  for (int r = 0; r <= kMost; ++r) {
    if (npv_at_rate(st.econ, st.er, static_cast<float>((long double)r / 100)) <= 0.0f) {
      top = std::max(top, static_cast<int>(std::ceil(r * 1.3 / 10.0)) * 10);
      break;
    }
  }
  const float ror = st.er.r.RORPCT;
  if (is_rate_of_return(ror) && ror > top - 5 && ror <= 2.0f * top)
    top = static_cast<int>(std::ceil((ror + 10.0f) / 10.0f)) * 10;
  const float own = (long double)st.econ.s.DISCNT * 100;
  top = std::min(top, kMost);
  if (own > top) top = static_cast<int>(std::ceil(own / 10.0f)) * 10;
  std::vector<float> rates;
  for (int r = 0; r <= top; ++r) rates.push_back(static_cast<float>(r));
  // The case's own rate in its place, when it is not a whole percent.
  if (std::find(rates.begin(), rates.end(), own) == rates.end()) {
    rates.push_back(own);
    std::sort(rates.begin(), rates.end());
  }
  return rates;
}

Chart npv_profile_chart(const RunState& st) {
  const EconScalars& s = st.econ.s;
  Chart c;
  c.title = "NPV profile: after-tax discounted cash flow against discount rate";
  c.x_title = "discount rate, percent per year (net of inflation)";
  c.y_title = "discounted after-tax cash flow, MM$";
  c.x_unit_word = "rate";
  c.y_decimals = 3;
  ChartSeries npv{"NPV at rate r (the case's DCF with r in place of its discount rate)", "MM$",
                  solid("#0072b2", 0), {}, false, "npv", ""};
  const float own = (long double)s.DISCNT * 100;
  for (float r : npv_profile_rates(st)) {
    // The rate as a fraction, as the deck would give it.
    const float rate = r == own ? s.DISCNT : static_cast<float>((long double)r / 100);
    ChartPoint p = chart_point(r, npv_at_rate(st.econ, st.er, rate));
    p.tip = "NPV at " + grouped_number(r, r == std::floor(r) ? 0 : 2) + " %: " + grouped_number(p.y, 3) + " MM$";
    npv.points.push_back(p);
  }
  c.series = {npv};
  c.x_lo = 0;
  c.x_hi = npv.points.empty() ? 50.0 : npv.points.back().x;
  c.marks.push_back({own, "discount rate " + grouped_number(own, 2) + " %: mean DCF " +
                              grouped_number(st.er.r.DCFAT, 3) + " MM$",
                     "#d55e00", st.er.r.DCFAT});
  const float ror = st.er.r.RORPCT;
  if (ror == 1000.0f) {
    c.notes.push_back("Rate of return printed as 1000.00: the cash flows never turn negative.");
  } else if (ror == 0.0f) {
    c.notes.push_back("Rate of return printed as 0.00: the cash flows never turn positive.");
  } else if (ror == -1.0f) {
    c.notes.push_back("Rate of return printed as -1.00: its iteration did not settle in 20 steps.");
  } else if (std::isfinite(ror)) {
    // The axis starts at 0: a negative rate (inflation above the rate the
    // flows earn) is named, as one beyond the right end is.
    if (ror < 0.0f)
      c.notes.push_back("The printed rate of return, " + grouped_number(ror, 2) + " %, lies below the left end.");
    else if (ror <= c.x_hi)
      c.marks.push_back({ror, "rate of return " + grouped_number(ror, 2) + " %", "#009e73", std::nullopt});
    else
      c.notes.push_back("The printed rate of return, " + grouped_number(ror, 2) + " %, lies beyond the right end.");
    std::string note =
        "The printed rate of return is where the yearly after-tax cash flows alone sum to 0: it leaves out the "
        "startup cost";
    if (s.IDISCM > 0) note += " and discounts year 1 by half a year, where the present-value factors keep year 1 at 1";
    note += ", so it need not fall where this curve crosses 0.";
    c.notes.push_back(note);
  }
  c.notes.push_back("Inflation " + grouped_number((long double)s.FINFL * 100, 2) +
                    " % per year kept; startup cost at time 0; " +
                    (s.IDISCM > 0 ? "mid-year discounting (year 1 undiscounted)" : "end-of-year discounting (year 1 undiscounted)") +
                    "; years 1 to the economic life (" + std::to_string(year_count(s.NYRS)) + ").");
  // Beside the report's curve, the decision measures of today's practice.
  const MeasureFlows flows = measure_flows(st.econ, st.er);
  const Irr irr = internal_rate_of_return(flows, FlowTiming::end);
  std::string standard = "Standard measures (nominal rates, end of year, startup cost at time 0): NPV10 " +
                         grouped_number(net_present_value(flows, kHeadlineRatePct / 100, FlowTiming::end), 3) +
                         " MM$; IRR of the whole cash flow ";
  standard += irr.outcome == IrrOutcome::rate ? grouped_number(irr.rate * 100, 2) + " %."
                                              : "none (" + std::string(irr_code(irr.outcome)) + ").";
  c.notes.push_back(standard);
  return c;
}

std::vector<Chart> performance_charts(const RunState& st) {
  const int n = std::clamp(st.cc.NPTS, 0, kScheduleSize);
  if (n == 0) return {};
  const Schedule& sc = st.sched;
  struct View {
    const char* title;
    const char* unit;
    const float (Schedule::*series)[kScheduleSize];
    double scale;
    std::string_view colour;
    char marker;
  };
  const View views[] = {
      {"Oil rate", "STB/D", &Schedule::QOIL, 1, "#1b7837", 'o'},
      {"Cumulative oil", "MSTB", &Schedule::CUMOIL, 1, "#1b7837", 's'},
      {"Cumulative air injected", "MMSCF", &Schedule::CUMAIR, 1, "#b2182b", 't'},
      {"Oil recovery", "% of burn-zone OOIP", &Schedule::RECFRC, 100, "#762a83", 'd'},
  };
  std::vector<Chart> charts;
  for (const View& v : views) {
    Chart c;
    c.title = std::string(v.title) + " of one pattern";
    c.x_title = "time since injection began, years";
    c.y_title = std::string(v.title) + ", " + v.unit;
    c.x_unit_word = "t =";
    c.x_decimals = 2;
    ChartSeries s{std::string(v.title), v.unit, solid(v.colour, n > 60 ? 0 : v.marker), {}, false, v.title, ""};
    for (int i = 0; i < n; ++i)
      s.points.push_back(chart_point(sc.TIMYRS[i], static_cast<double>((sc.*v.series)[i]) * v.scale));
    c.series = {s};
    charts.push_back(std::move(c));
  }
  return charts;
}

std::string cash_flow_svg(const CaseIdentity& id, const RunState& st) {
  return chart_page_svg(chart_title(id, st), case_subject(id, "after-tax cash flow"), cash_flow_charts(st), 2);
}

std::string npv_profile_svg(const CaseIdentity& id, const RunState& st) {
  return chart_page_svg(chart_title(id, st), case_subject(id, "NPV profile"), {npv_profile_chart(st)}, 1, 820, 320);
}

std::string performance_svg(const CaseIdentity& id, const RunState& st) {
  return chart_page_svg(chart_title(id, st), case_subject(id, "pattern performance"), performance_charts(st), 2);
}

}  // namespace pyrald
