/*
 * Turns case results into the HTML of the summary table and of the comparison with a base case.
 * html_case_figures reduces a case to printed cells and yearly flows, and the functions after it
 * work from those alone, so the run's state is not needed once a case is reduced. Headings, cells
 * and decimals are matched by position, in the order of Col. html_summary_table and
 * html_comparison call the piecewise functions in the order that a caller writing piece by piece
 * has to keep.
 */
#include "export/html_summary.h"

#include <algorithm>
#include <cstdlib>

#include "econ_analysis/profitability.h"
#include "export/case_columns.h"
#include "export/html_page.h"
#include "export/measure_columns.h"

namespace pyrald {
namespace {

// The columns in their order, with the decimals the page prints them to.
enum Col {
  kRecovery, kNpv10, kIrr, kPayout, kPayoutDiscounted, kIndex, kLife, kOil, kMeanDcf, kRor, kReportPayout,
  kProfitToInvestment, kEfficiency, kColumns
};
// A column added to Col alone stops the build here. kDecimals gives no such warning: an array with
// too few values is filled up with 0, which would print the column without decimals.
static_assert(kColumns == kHtmlSummaryColumns);
constexpr int kDecimals[kColumns] = {4, 3, 2, 2, 2, 3, 0, 1, 3, 2, 2, 3, 2};

// The flag true lets difference subtract the cell and cell_td style it as a figure.
HtmlCell number(double v, int col) { return {html_number(v, kDecimals[col]), true}; }
// The flag false keeps the text out of the differences, whatever digits it contains.
HtmlCell words(std::string s) { return {std::move(s), false}; }

// A figure as printed, read back: differences are taken of what the reader
// sees, so that a difference and the two figures beside it agree. A double
// holds them well enough: the difference of two figures of a few decimals is
// printed to those decimals, never near a tie.
double printed_value(const std::string& shown) {
  std::string digits;
  // strtod stops at a comma: 1,234.5 would be read as 1.
  for (char c : shown)
    if (c != ',') digits += c;
  return std::strtod(digits.c_str(), nullptr);
}

// Gives a minus b, or an empty string when either cell is not a number, which includes the default
// cell of a year that a case does not reach. With 3 decimals, 12.500 less 10.250 gives +2.250.
std::string difference(const HtmlCell& a, const HtmlCell& b, int decimals) {
  if (!a.number || !b.number) return {};
  const double d = printed_value(a.shown) - printed_value(b.shown);
  std::string s = html_number(d, decimals);
  // -0.000 is no change.
  if (s.find_first_not_of("-0.,") == std::string::npos) return html_number(0.0, decimals);
  // A minus sign comes with the printed number; the plus sign has to be added.
  return d > 0 ? "+" + s : s;
}

// The report's codes in place of a rate of return, short enough for a table cell.
std::string short_ror(float r) {
  if (r == 999.0f) return "above 1000 % (999.00)";
  if (r == -1.0f) return "not settled (-1.00)";
  // The caller passes only values that report_rate_of_return_code names, so what gets here is 0 or
  // 1000; 0 gives none (0.00).
  return "none (" + html_number(r, 2) + ")";
}

std::string cell_td(const HtmlCell& c) {
  return c.number ? "<td class=\"n\">" + html_text(c.shown) + "</td>" : "<td class=\"code\">" + html_text(c.shown) + "</td>";
}

// The pointer leads into the caller's vector and holds only as long as that is not changed. Null
// means that no case has the number.
const HtmlCaseFigures* find_case(const std::vector<HtmlCaseFigures>& cases, long n) {
  for (const HtmlCaseFigures& c : cases)
    if (c.number == n) return &c;
  return nullptr;
}

// The link works only if the case's section carries the id case- followed by the same number.
std::string case_link(long n) {
  const std::string s = std::to_string(n);
  return "<a href=\"#case-" + s + "\">" + s + "</a>";
}

std::string money(float v) { return html_number(v, 3); }

// The after-tax cash flows of a case beside the base's, by project year.
std::string side_by_side(const HtmlCaseFigures& base, const HtmlCaseFigures& c) {
  const std::string b = std::to_string(base.number), n = std::to_string(c.number);
  std::string t = html_table_start(
      "beside", {"year", "calendar year", "after-tax cash flow, base (case " + b + "), MM$",
                 "after-tax cash flow, case " + n + ", MM$", "difference, MM$",
                 "cum. after-tax cash flow, base, MM$", "cum. after-tax cash flow, case " + n + ", MM$",
                 "difference, MM$"});
  // The longer case sets the number of rows. With 21 entries against 16, the last 5 rows have
  // blanks for the shorter case and blank differences.
  const std::size_t years = std::max(base.atcf.size(), c.atcf.size());
  bool other_calendar = false;
  // Each vector is checked against its own length, so a row past a case's end gives a blank cell
  // instead of a read out of bounds.
  auto figure = [](const std::vector<float>& v, std::size_t k) -> HtmlCell {
    return k < v.size() ? HtmlCell{money(v[k]), true} : HtmlCell{};
  };
  for (std::size_t k = 0; k < years; ++k) {
    // Rows past the end of the case's own years take their calendar year from the base.
    const std::vector<float>& cal = k < c.calendar_year.size() ? c.calendar_year : base.calendar_year;
    // Year 0 is left out because its calendar entry is only a placeholder, and years that one case
    // lacks cannot disagree.
    if (k > 0 && k < c.calendar_year.size() && k < base.calendar_year.size() &&
        c.calendar_year[k] != base.calendar_year[k])
      other_calendar = true;
    const HtmlCell ba = figure(base.atcf, k), ca = figure(c.atcf, k), bc = figure(base.cum_atcf, k),
                   cc = figure(c.cum_atcf, k);
    t += "<tr><td class=\"n\">" + std::to_string(k) + "</td><td class=\"n\">" +
         (k > 0 && k < cal.size() ? html_year(cal[k]) : "") + "</td><td class=\"n\">" + ba.shown +
         "</td><td class=\"n\">" + ca.shown + "</td><td class=\"n\">" + difference(ca, ba, 3) +
         "</td><td class=\"n\">" + bc.shown + "</td><td class=\"n\">" + cc.shown + "</td><td class=\"n\">" +
         difference(cc, bc, 3) + "</td></tr>\n";
  }
  t += kHtmlTableEnd;
  std::string note = "Year 0 is the startup cost. Each case to the end of its project years.";
  if (other_calendar)
    note += " The cases start in other calendar years: the rows pair project years, the calendar year is case " +
            n + "'s.";
  return t + "<p class=\"sub\">" + html_text(note) + "</p>\n";
}

}  // namespace

// The rate is a fraction and is printed as a percentage: 0.125 gives 12.50. The other outcomes
// give words, which html_case_figures stores as a cell that takes no part in differences.
std::string html_irr_text(const Irr& irr) {
  switch (irr.outcome) {
    case IrrOutcome::rate: return html_number(irr.rate * 100, 2);
    case IrrOutcome::never_negative: return "none (no flow below 0)";
    case IrrOutcome::never_positive: return "none (no flow above 0)";
    case IrrOutcome::no_root: return "none (the NPV does not cross 0)";
  }
  // Reached only by a value that is none of the four outcomes above.
  return "";
}

// The report's payout, saying what its rules make of a project that has not
// paid out within its economic life (L + 1).
std::string html_report_payout_text(const ResultScalars& r) {
  // Tested before report_payout_code, which gives 999.99 the same code as L + 1; the text below
  // would wrongly explain it as L + 1.
  if (r.PAYOUT == 999.99f) return "not paid out";
  if (!report_payout_code(r.PAYOUT, r.DCFAT, r.ECLIFE).empty())
    return html_number(r.PAYOUT, 2) + " (not paid out within the economic life: the report's L + 1)";
  return html_number(r.PAYOUT, 2);
}

std::string html_report_ror_text(float r) {
  if (r == 999.0f) return "999.00 (above 1000 %, capped by the report)";
  // The codes used here tell never_negative from never_positive, whereas
  // report_rate_of_return_code puts 1000 and 0 under one name.
  const std::string code = rate_of_return_code(r);
  if (code == "never_negative") return "1000.00 (cash flows never turn negative)";
  if (code == "never_positive") return "0.00 (cash flows never turn positive)";
  if (code == "not_converged") return "-1.00 (iteration did not settle)";
  return html_number(r, 2);
}

// The entries must stay in the order of Col, since html_case_figures fills the cells by those
// positions and nothing else ties a heading to its figure. Most CSV names are taken from the
// functions that name the CSV columns, so that a renamed column is followed here.
std::vector<HtmlColumn> html_summary_columns(FlowTiming t, UnitSystem u) {
  MeasureSettings s;
  s.timing = t;
  const std::vector<std::string> headline = headline_column_names(t);
  const std::vector<std::string> measures = measure_column_names(s);
  // Finds a column by the start of its name because the end varies with the timing. The first
  // match wins; without one the prefix itself is returned, so the heading still gets a name.
  auto measure = [&](std::string_view starts) {
    for (const std::string& m : measures)
      if (m.starts_with(starts)) return m;
    return std::string(starts);
  };
  const std::vector<std::string> report = report_column_names();
  const std::string when = t == FlowTiming::end ? "end of year" : "mid-year";
  // The indexes step over the code columns. headline holds NPV, IRR, IRR code, discounted payout
  // and its code, so 3 is the payout; report holds mean DCF, rate, rate code, payout and its code,
  // so 3 is again the payout.
  return {{"oil recovery, fraction", "oil_recovery_frac", false},
          {"NPV10 (nominal, " + when + "), MM$", headline[0]},
          {"IRR (nominal), percent", "irr_nominal_pct"},
          {"payout, years", "payout_undiscounted_yr"},
          {"payout discounted at 10 %, years", headline[3]},
          {"profitability index (NPV10 / PV10 of capital)", measure("profitability_index_10_")},
          {"economic life, years", "economic_life_yr"},
          {"cumulative oil produced, " + std::string(unit_label(u, Unit::mbbl)), column_name(u, {"cum_oil_prod", Unit::mbbl})},
          {"report: mean DCF, MM$", report[0]},
          {"report: rate of return, percent", report[1]},
          {"report: payout, years", report[3]},
          {"report: profit / investment", "profit_to_investment_ratio"},
          {"report: investment efficiency", "investment_efficiency"}};
}

// Copies what the page needs out of the run's state. A case without economics returns early with
// at most its recovery filled in, a life of 0 and empty flow vectors.
HtmlCaseFigures html_case_figures(const CaseIdentity& id, const RunState& st, FlowTiming timing, UnitSystem u) {
  HtmlCaseFigures f;
  f.number = id.number;
  f.title = std::string(case_title(id));
  // An IERR above 0 leaves the recovery cell blank, but does not by itself keep the economic cells
  // from being filled.
  f.complete = st.cc.IERR <= 0;
  f.economics = id.economics;
  // All cells exist from the start, blank and not numbers, so the code that writes rows can index
  // every column even where nothing was filled in.
  f.cells.assign(kColumns, HtmlCell{});
  if (f.complete) f.cells[kRecovery] = number(final_recovery(st.sched, st.cc.NPTS), kRecovery);
  // The economic results in st are read only below this point.
  if (!id.economics) return f;
  MeasureSettings ms;
  ms.timing = timing;
  const StandardMeasures m = standard_measures(measure_flows(st.econ, st.er), ms);
  const ResultScalars& r = st.er.r;
  f.cells[kNpv10] = number(m.npv10_nominal, kNpv10);
  f.cells[kIrr] = m.irr_nominal.outcome == IrrOutcome::rate ? number(m.irr_nominal.rate * 100, kIrr)
                                                            : words(html_irr_text(m.irr_nominal));
  auto payout = [](const Payout& p, int col) { return p.paid_out ? number(p.years, col) : words("not paid out"); };
  f.cells[kPayout] = payout(m.payout_undiscounted, kPayout);
  f.cells[kPayoutDiscounted] = payout(m.payout_discounted, kPayoutDiscounted);
  f.cells[kIndex] = m.has_profitability_index ? number(m.profitability_index, kIndex) : words("none (no capital)");
  f.cells[kLife] = number(r.ECLIFE, kLife);
  // Converted to the units that html_summary_columns names in the heading for the same u.
  f.cells[kOil] = number(value_in(u, Unit::mbbl, r.TOTOIL), kOil);
  f.cells[kMeanDcf] = number(r.DCFAT, kMeanDcf);
  // A code is stored as words so that it is never subtracted: 999 against a base of 20 would
  // otherwise show a gain of 979.
  f.cells[kRor] = report_rate_of_return_code(r.RORPCT).empty() ? number(r.RORPCT, kRor) : words(short_ror(r.RORPCT));
  // With an economic life of 20 and a mean DCF that is not positive, a payout of 21 becomes: not
  // paid out (21.00: L + 1).
  f.cells[kReportPayout] = report_payout_code(r.PAYOUT, r.DCFAT, r.ECLIFE).empty()
                               ? number(r.PAYOUT, kReportPayout)
                               : words(r.PAYOUT == 999.99f ? "not paid out"
                                                           : "not paid out (" + html_number(r.PAYOUT, 2) + ": L + 1)");
  f.cells[kProfitToInvestment] = number(profitability_measures(r).profit_to_investment, kProfitToInvestment);
  f.cells[kEfficiency] = number(r.INVEFF, kEfficiency);
  // The flows run over the project years, which are counted apart from the economic life stored
  // next.
  const int years = year_count(st.econ.s.NPRJYR);
  f.economic_life = year_count(st.econ.s.NYRS);
  // The cost is negated to make it a cash flow.
  const float startup = -startup_cost_mm(st.econ.s);
  // The startup entry shifts the arrays by one: ATCF[0] becomes atcf[1], the flow of project year
  // 1. The running sums are copied from CUMATC and not added up here.
  f.calendar_year.push_back(0);
  f.atcf.push_back(startup);
  f.cum_atcf.push_back(startup);
  for (int k = 0; k < years; ++k) {
    f.calendar_year.push_back(st.er.c.YEARS[k]);
    f.atcf.push_back(st.er.c.ATCF[k]);
    f.cum_atcf.push_back(st.er.c.CUMATC[k]);
  }
  return f;
}

// With economic cases 2 and 3, asked 0 gives 2 and asked 3 gives 3. Asking for a case that is
// absent or has no economics gives 0 and does not fall back to the first one.
long html_base_case(const std::vector<HtmlCaseFigures>& cases, long asked) {
  for (const HtmlCaseFigures& c : cases)
    if (c.economics && (asked == 0 || c.number == asked)) return c.number;
  return 0;
}

// Three fixed headings come before those of html_summary_columns; append_html_summary_row writes
// its cells in the same order. The table is left open for html_summary_end.
std::string html_summary_start(FlowTiming timing, UnitSystem u) {
  std::string t = "<table class=\"summary\"><thead><tr><th data-column=\"case\">case</th>"
                  "<th data-column=\"title\">title</th><th data-column=\"input_complete\">input complete</th>";
  for (const HtmlColumn& c : html_summary_columns(timing, u))
    t += "<th data-column=\"" + html_text(c.csv_name) + "\" title=\"summary.csv: " + html_text(c.csv_name) + "\">" +
         html_text(c.heading) + "</th>";
  return t + "</tr></thead><tbody>\n";
}

// The recovery, cell 0, is printed for every case because it does not depend on economics. A base
// that matches no case number leaves all rows unmarked.
void append_html_summary_row(std::string& t, const HtmlCaseFigures& c, long base) {
  t += std::string(c.number == base ? "<tr class=\"base\">" : "<tr>") + "<td class=\"n\">" + case_link(c.number) +
       "</td><td class=\"title\">" + html_text(c.title) + "</td><td>" + (c.complete ? "yes" : "no") + "</td>" +
       cell_td(c.cells[0]);
  if (c.economics) {
    for (std::size_t k = 1; k < c.cells.size(); ++k) t += cell_td(c.cells[k]);
  } else {
    // One cell spans the 12 economic columns, so the row keeps the table's width.
    t += "<td class=\"code\" colspan=\"" + std::to_string(kColumns - 1) + "\">no economics</td>";
  }
  t += "</tr>\n";
}

// The timing has to be the one the figures were computed with, as the note states it to the
// reader.
std::string html_summary_end(FlowTiming timing, long base) {
  std::string t(kHtmlTableEnd);
  t += "<p class=\"sub\">The standard measures count the startup cost at time 0 and each year's flow at its " +
       std::string(timing == FlowTiming::end ? "end" : "middle") +
       "; the report's figures follow the report's rules (its rate of return leaves the startup cost out). "
       "A heading's tooltip names its column of summary.csv (--csv). ";
  if (base > 0) t += "The bold row is the base case of the comparison.";
  return t + "</p>\n";
}

std::string html_summary_table(const std::vector<HtmlCaseFigures>& cases, FlowTiming timing, long base, UnitSystem u) {
  std::string t = html_summary_start(timing, u);
  for (const HtmlCaseFigures& c : cases) append_html_summary_row(t, c, base);
  return t + html_summary_end(timing, base);
}

// Without a base, or without another case to compare, this returns a finished section and nothing
// may follow it. Otherwise the section, the kept block and the table are left open:
// html_differences_end closes the table and the block, kHtmlComparisonEnd the section.
std::string html_comparison_start(const HtmlCaseFigures* b, bool others, const std::string& missing, FlowTiming timing,
                                  UnitSystem u) {
  std::string s = "<section class=\"comparison\" id=\"comparison\">\n";
  if (!b) {
    const std::string why = missing.empty() ? "The deck has no economic case: there is no comparison." : missing;
    return s + "<h2>Comparison with a base case</h2>\n<p class=\"sub\">" + html_text(why) + "</p>\n</section>\n";
  }
  s += "<h2>Comparison with the base case, case " + std::to_string(b->number) + ": " + html_text(b->title) + "</h2>\n";
  if (!others)
    return s + "<p class=\"sub\">No other case of the deck has economics: there is nothing to compare.</p>\n"
               "</section>\n";
  append_html_kept_start(s, "h3", "Differences: case minus base");
  s += "<table class=\"differences\"><thead><tr><th data-column=\"case\">case</th>"
       "<th data-column=\"title\">title</th>";
  for (const HtmlColumn& c : html_summary_columns(timing, u))
    s += "<th data-column=\"" + html_text(c.csv_name) + "\">" + html_text(c.heading) + "</th>";
  return s + "</tr></thead><tbody>\n";
}

// The same test must decide others, the difference rows and the cash flow tables; otherwise a case
// could appear in one and be missing from another.
bool html_compared(const HtmlCaseFigures& c, long base) { return c.economics && c.number != base; }

// Both cases need all kColumns cells. A blank recovery of an incomplete case gives a blank
// difference.
void append_html_difference_row(std::string& t, const HtmlCaseFigures& c, const HtmlCaseFigures& b) {
  t += "<tr><td class=\"n\">" + case_link(c.number) + "</td><td class=\"title\">" + html_text(c.title) + "</td>";
  for (std::size_t k = 0; k < kColumns; ++k)
    t += "<td class=\"n\">" + difference(c.cells[k], b.cells[k], kDecimals[k]) + "</td>";
  t += "</tr>\n";
}

// Leaves the section open, because the cash flow tables still belong in it.
std::string html_differences_end() {
  std::string s(kHtmlTableEnd);
  s += kHtmlKeptEnd;
  return s + "<p class=\"sub\">Each difference is the case's figure less the base's, as the summary prints them; a "
             "blank where either is an outcome (not paid out, no rate) rather than a figure.</p>\n";
}

// Each case gets a kept block of its own, opened and closed here, so calls can follow one another
// in any number.
void append_html_side_by_side(std::string& s, const HtmlCaseFigures& b, const HtmlCaseFigures& c) {
  append_html_kept_start(s, "h3", "After-tax cash flows: case " + std::to_string(c.number) + " beside the base");
  s += side_by_side(b, c);
  s += kHtmlKeptEnd;
}

std::string html_comparison(const std::vector<HtmlCaseFigures>& cases, FlowTiming timing, long base,
                            const std::string& missing, UnitSystem u) {
  // Null when base is not the number of a given case; html_comparison_start then writes the reason
  // instead of the tables.
  const HtmlCaseFigures* b = find_case(cases, base);
  const bool others =
      std::any_of(cases.begin(), cases.end(), [base](const HtmlCaseFigures& c) { return html_compared(c, base); });
  std::string s = html_comparison_start(b, others, missing, timing, u);
  // The section is already closed in both cases, so kHtmlComparisonEnd must not be added.
  if (!b || !others) return s;
  for (const HtmlCaseFigures& c : cases)
    if (html_compared(c, base)) append_html_difference_row(s, c, *b);
  s += html_differences_end();
  // A second pass is needed because all the difference rows share one table, which has to be
  // closed before the first cash flow table.
  for (const HtmlCaseFigures& c : cases)
    if (html_compared(c, base)) append_html_side_by_side(s, *b, c);
  s += kHtmlComparisonEnd;
  return s;
}

}  // namespace pyrald
