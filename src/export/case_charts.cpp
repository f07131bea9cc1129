#include "export/case_charts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "econ_analysis/npv_profile.h"
#include "econ_analysis/standard_measures.h"
#include "export/case_columns.h"
#include "export/measure_columns.h"
#include "io/blanks.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

constexpr float kNotPaidOut = 999.99f;

// The width bounds the text, so the field needs no terminator.
std::string trimmed(const char* text, std::size_t width) {
  return std::string(without_trailing_blanks(std::string_view(text, width)));
}

// Marker 0 draws no symbol, but the points keep an invisible target for their tooltips.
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

// The year a payout falls in. Year k runs from k - 1 to k: a payout of 3.4
// falls in year 4, one of exactly 3 at the end of year 3.
int payout_year(float payout) { return std::max(0, static_cast<int>(std::ceil(payout - 1e-3f))); }

// The payout as a mark, or a note when there is none to draw: not paid out,
// or paid out past the years the chart draws (the payout is interpolated
// toward the year after the economic life). On the cumulative curves the
// mark stands at the payout itself, where the discounted curve crosses 0.
// Among the yearly bars a line at the payout would cut through the bar of
// the year it falls in: there the mark stands in the gap after that year's
// bars and names the year.
void mark_payout(Chart& c, const RunState& st, bool between_bars) {
  const float payout = st.er.r.PAYOUT;
  if (payout == kNotPaidOut) {
    c.notes.push_back("Not paid out within the " + counted(st.econ.s.NPRJYR, "project year") +
                      " (payout printed as 999.99).");
  } else if (!report_payout_code(payout, st.er.r.DCFAT, st.er.r.ECLIFE).empty()) {
    // The report's rule gives L + 1 to a project whose discounted cash flow
    // is not positive at the end of its life: no payout to mark.
    c.notes.push_back("Not paid out within the economic life of " + counted(year_count(st.econ.s.NYRS), "year") +
                      " (the report's rule prints the payout as " + grouped_number(payout, 2) + ").");
  } else if (c.x_hi && (between_bars ? payout_year(payout) + 0.5 : payout) > *c.x_hi) {
    c.notes.push_back("Payout printed as " + grouped_number(payout, 2) + " years, past the economic life of " +
                      counted(year_count(st.econ.s.NYRS), "year") + " drawn here.");
  } else if (between_bars) {
    const int year = payout_year(payout);
    c.marks.push_back({year + 0.5, "paid out in year " + std::to_string(year) + " (payout " +
                                       grouped_number(payout, 2) + " years)",
                       "#333333", std::nullopt});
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
  ChartSeries u{"undiscounted", "MM$", solid(kUndiscounted, 0), {}, true, "undiscounted"};
  ChartSeries d{"discounted (present value)", "MM$", solid(kDiscounted, 0), {}, true, "discounted"};
  u.points.push_back(chart_point(0, start));
  d.points.push_back(chart_point(0, start));
  for (int k = 0; k < n; ++k) {
    u.points.push_back(chart_point(static_cast<double>(k + 1), cf.ATCF[k]));
    const float pv = (ext)cf.PVFACT[k] * cf.ATCF[k];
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
  // The yearly chart's years, so that the two line up side by side and no
  // point sits on the frame's left or right edge.
  cum.x_lo = yearly.x_lo;
  cum.x_hi = yearly.x_hi;
  ChartSeries cu{"undiscounted", "MM$", solid(kUndiscounted, 'o'), {}, false, "cum_undiscounted"};
  ChartSeries cd{"discounted", "MM$", dashed(kDiscounted, 's'), {}, false, "cum_discounted"};
  cu.points.push_back(chart_point(0, start));
  cd.points.push_back(chart_point(0, start));
  for (int k = 0; k < n; ++k) {
    cu.points.push_back(chart_point(static_cast<double>(k + 1), cf.CUMATC[k]));
    cd.points.push_back(chart_point(static_cast<double>(k + 1), cf.CUMATD[k]));
  }
  cum.series = {cu, cd};
  mark_payout(cum, st, false);
  mark_payout(yearly, st, true);
  yearly.notes.clear();  // the cumulative chart beside it names what is not marked
  cum.notes.push_back("Year 0 is the startup cost; payout is where the discounted curve crosses 0. Economic life " +
                      counted(n, "year") + ": the analysis stops there.");
  return {yearly, cum};
}

namespace {

// 1000, 0 and -1 are outcome codes and not rates; letting them through could stretch the axis for
// a rate that does not exist.
bool is_rate_of_return(float ror) { return ror != 1000.0f && ror != 0.0f && ror != -1.0f && std::isfinite(ror); }

// The whole cash flow's IRR as the chart draws it, percent; NaN when there
// is none.
double irr_pct(const Irr& irr) { return irr.outcome == IrrOutcome::rate ? irr.rate * 100 : std::nan(""); }

std::string timing_words(FlowTiming t) { return t == FlowTiming::end ? "end of year" : "mid-year"; }

// The IRR where the standard curve crosses 0, ringed on the zero line, or
// a note why it is not marked.
void mark_irr(Chart& c, const Irr& irr, const std::string& when) {
  if (irr.outcome != IrrOutcome::rate) {
    const char* why = "the NPV does not cross 0 between -99.9 % and 100,000 %";
    if (irr.outcome == IrrOutcome::never_negative) why = "no flow is below 0, the NPV is positive at every rate";
    if (irr.outcome == IrrOutcome::never_positive) why = "no flow is above 0, the NPV is never positive";
    c.notes.push_back("No IRR (" + std::string(irr_code(irr.outcome)) + "): " + why + ".");
  } else if (irr.rate * 100 < 0) {
    c.notes.push_back("The IRR, " + grouped_number(irr.rate * 100, 2) + " %, lies below the left end.");
  } else if (irr.rate * 100 > *c.x_hi) {
    c.notes.push_back("The IRR, " + grouped_number(irr.rate * 100, 2) + " %, lies beyond the right end.");
  } else {
    c.marks.push_back({irr.rate * 100, "IRR " + grouped_number(irr.rate * 100, 2) + " % (nominal, " + when + ")",
                       "#0072b2", 0.0});
  }
  if (irr.outcome == IrrOutcome::rate && irr.multiple_roots)
    c.notes.push_back("The standard NPV crosses 0 more than once: the IRR shown is the root nearest 10 %.");
}

// The printed rate of return marked, or its code or its place named.
void mark_rate_of_return(Chart& c, const RunState& st) {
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
    if (st.econ.s.IDISCM > 0)
      note += " and discounts year 1 by half a year, where the present-value factors keep year 1 at 1";
    note += ", so it need not fall where the report's curve crosses 0.";
    c.notes.push_back(note);
  }
}

// Whether the case's own discount rate, in percent, is drawn on the NPV
// profile: a number of at most 200 percent (the most the axis reaches).
bool own_rate_on_axis(float own_pct) { return std::isfinite(own_pct) && own_pct <= 200.0f; }

}  // namespace

std::vector<float> npv_profile_rates(const RunState& st, FlowTiming timing) {
  // From 0 to a little beyond the rates where the curves change: the IRR,
  // where the report's curve crosses 0 and the printed rate of return; at
  // least 20 percent, at most 200 (a rate beyond is named in a note), in
  // whole tens, and always the case's own rate. A rate beyond 200 does not
  // stretch the axis (the curves are flat there long before).
  constexpr int kLeast = 20, kMost = 200;
  double far = 0;
  const auto reach = [&](double pct) {
    if (std::isfinite(pct) && pct <= kMost) far = std::max(far, pct);
  };
  for (int r = 0; r <= kMost; ++r) {
    if (npv_at_rate(st.econ, st.er, static_cast<float>((ext)r / 100)) <= 0.0f) {
      far = r;
      break;
    }
  }
  const double irr = irr_pct(internal_rate_of_return(measure_flows(st.econ, st.er), timing));
  reach(irr);
  if (is_rate_of_return(st.er.r.RORPCT)) reach(st.er.r.RORPCT);
  int top = static_cast<int>(std::ceil(std::min(far * 1.2, 1.0 * kMost) / 10.0)) * 10;
  top = std::clamp(top, kLeast, kMost);
  // The case's own rate stretches the axis up to 200 percent only: beyond
  // (or not a number) it would ask for a point at every percent up to it, a
  // rate of a million percent for a hundred million points; it is named in
  // a note instead (see own_rate_on_axis).
  const float own = (ext)st.econ.s.DISCNT * 100;
  const bool own_shown = own_rate_on_axis(own);
  if (own_shown && own > top) top = static_cast<int>(std::ceil(own / 10.0f)) * 10;
  std::vector<float> rates;
  for (int r = 0; r <= top; ++r) rates.push_back(static_cast<float>(r));
  // The case's own rate in its place, when it is not a whole percent.
  if (own_shown && std::find(rates.begin(), rates.end(), own) == rates.end()) {
    rates.push_back(own);
    std::sort(rates.begin(), rates.end());
  }
  return rates;
}

Chart npv_profile_chart(const RunState& st, FlowTiming timing) {
  const EconScalars& s = st.econ.s;
  const std::string when = timing_words(timing);
  Chart c;
  c.title = "NPV profile: net present value against discount rate";
  c.x_title = "discount rate, percent per year (nominal for the standard curve, net of inflation for the report's)";
  c.y_title = "net present value, MM$";
  c.x_unit_word = "rate";
  c.y_decimals = 3;
  const MeasureFlows flows = measure_flows(st.econ, st.er);
  ChartSeries standard{"standard NPV: nominal rate r, " + when + ", startup cost at time 0", "MM$",
                       solid("#0072b2", 0), {}, false, "npv_standard"};
  ChartSeries report{std::string("report's DCF: r net of inflation, year 1 undiscounted, ") +
                         (s.IDISCM > 0 ? "mid-year" : "end of year") + " (the case's DCF with r in place of its rate)",
                     "MM$", dashed("#d55e00", 0), {}, false, "npv"};
  const float own = (ext)s.DISCNT * 100;
  const std::vector<float> rates = npv_profile_rates(st, timing);
  for (float r : rates) {
    // The rate as a fraction, as the deck would give it.
    const float rate = r == own ? s.DISCNT : static_cast<float>((ext)r / 100);
    const std::string at = grouped_number(r, r == std::floor(r) ? 0 : 2) + " %: ";
    ChartPoint p = chart_point(r, npv_at_rate(st.econ, st.er, rate));
    p.tip = "report's DCF at " + at + grouped_number(p.y, 3) + " MM$";
    report.points.push_back(p);
    if (r != std::floor(r)) continue;  // the case's own rate belongs to the report's curve
    ChartPoint q = chart_point(r, net_present_value(flows, r / 100.0, timing));
    q.tip = "standard NPV at " + at + grouped_number(q.y, 3) + " MM$";
    standard.points.push_back(q);
  }
  c.series = {standard, report};
  c.x_lo = 0;
  c.x_hi = rates.empty() ? 50.0 : rates.back();
  if (own_rate_on_axis(own))
    c.marks.push_back({own, "discount rate " + grouped_number(own, 2) + " %: mean DCF " +
                                grouped_number(st.er.r.DCFAT, 3) + " MM$",
                       "#d55e00", st.er.r.DCFAT});
  else
    c.notes.push_back("The case's discount rate, " + grouped_number(own, 2) + " %, lies beyond the right end (mean DCF " +
                      grouped_number(st.er.r.DCFAT, 3) + " MM$).");
  const Irr irr = internal_rate_of_return(flows, timing);
  mark_irr(c, irr, when);
  mark_rate_of_return(c, st);
  c.notes.push_back("Report's curve: inflation " + grouped_number((ext)s.FINFL * 100, 2) +
                    " % per year on top of the rate; startup cost at time 0; " +
                    (s.IDISCM > 0 ? "mid-year discounting (year 1 undiscounted)" : "end-of-year discounting (year 1 undiscounted)") +
                    (year_count(s.NYRS) == 1 ? std::string("; year 1, the economic life.")
                                             : "; years 1 to the economic life (" +
                                                   std::to_string(year_count(s.NYRS)) + ")."));
  std::string headline = "Standard measures (nominal rates, " + when + ", startup cost at time 0): NPV10 " +
                         grouped_number(net_present_value(flows, kHeadlineRatePct / 100, timing), 3) +
                         " MM$; IRR of the whole cash flow ";
  headline += irr.outcome == IrrOutcome::rate ? grouped_number(irr.rate * 100, 2) + " %."
                                              : "none (" + std::string(irr_code(irr.outcome)) + ").";
  c.notes.push_back(headline);
  return c;
}

std::vector<Chart> performance_charts(const RunState& st, UnitSystem u) {
  const int n = std::clamp(st.cc.NPTS, 0, kScheduleSize);
  if (n == 0) return {};
  const Schedule& sc = st.sched;
  struct View {
    const char* title;
    Unit unit;
    const char* label;  // in place of the unit's label
    const float (Schedule::*series)[kScheduleSize];
    double scale;
    std::string_view colour;
    char marker;
  };
  const View views[] = {
      {"Oil rate", Unit::stb_d, nullptr, &Schedule::QOIL, 1, "#1b7837", 'o'},
      {"Cumulative oil", Unit::mstb, nullptr, &Schedule::CUMOIL, 1, "#1b7837", 's'},
      {"Cumulative air injected", Unit::mmscf, nullptr, &Schedule::CUMAIR, 1, "#b2182b", 't'},
      // A fraction, as the tables and the CSV files give it.
      {"Oil recovery", Unit::none, "fraction of burn-zone OOIP", &Schedule::RECFRC, 1, "#762a83", 'd'},
  };
  std::vector<Chart> charts;
  for (const View& v : views) {
    Chart c;
    c.title = std::string(v.title) + " of one pattern";
    c.x_title = "time since injection began, years";
    const std::string unit = v.label ? v.label : std::string(unit_label(u, v.unit));
    c.y_title = std::string(v.title) + ", " + unit;
    c.x_unit_word = "t =";
    c.x_decimals = 2;
    ChartSeries s{std::string(v.title), unit, solid(v.colour, n > 60 ? 0 : v.marker), {}, false, v.title};
    for (int i = 0; i < n; ++i)
      s.points.push_back(
          chart_point(sc.TIMYRS[i], static_cast<double>(value_in(u, v.unit, (sc.*v.series)[i])) * v.scale));
    c.series = {s};
    charts.push_back(std::move(c));
  }
  return charts;
}

std::string cash_flow_svg(const CaseIdentity& id, const RunState& st) {
  return chart_page_svg(chart_title(id, st), case_subject(id, "after-tax cash flow"), cash_flow_charts(st), 2);
}

std::string npv_profile_svg(const CaseIdentity& id, const RunState& st, FlowTiming timing) {
  return chart_page_svg(chart_title(id, st), case_subject(id, "NPV profile"), {npv_profile_chart(st, timing)}, 1, 820,
                        320);
}

std::string performance_svg(const CaseIdentity& id, const RunState& st, UnitSystem u) {
  return chart_page_svg(chart_title(id, st), case_subject(id, "pattern performance"), performance_charts(st, u), 2);
}

}  // namespace pyrald
