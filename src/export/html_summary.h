// The results that open the run's page: a table of every case with the
// standard decision measures and the report's figures (the columns of
// summary.csv, each named by its CSV column), and the comparison of every
// economic case with a base case: the differences of those figures and the
// after-tax cash flows side by side, year by year.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "econ_analysis/standard_measures.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

// A column of the summary table.
struct HtmlColumn {
  std::string heading;   // "NPV10, MM$"
  std::string csv_name;  // its column in summary.csv, "npv10_nominal_end_mmusd"
  bool economic = true;  // empty for a case without economic results
};

// A figure as the page shows it: a number to the column's decimals, or the
// words for an outcome code ("not paid out").
struct HtmlCell {
  std::string shown;
  bool number = false;
};

inline constexpr std::size_t kHtmlSummaryColumns = 13;

// What the page keeps of a case (in a scratch file, see html_figures_file.h)
// until its end, when the base case is known.
struct HtmlCaseFigures {
  long number = 0;
  std::string title;
  bool complete = true, economics = false;
  std::vector<HtmlCell> cells;  // kHtmlSummaryColumns: one per html_summary_columns()
  int economic_life = 0;
  // By project year, year 0 the startup cost: calendar year (none in year
  // 0), after-tax cash flow and its running sum, MM$.
  std::vector<float> calendar_year, atcf, cum_atcf;
};

// Volumes in the unit system's units, the column named as summary.csv names it there.
std::vector<HtmlColumn> html_summary_columns(FlowTiming timing, UnitSystem u = UnitSystem::oilfield);
HtmlCaseFigures html_case_figures(const CaseIdentity& id, const RunState& st, FlowTiming timing,
                                  UnitSystem u = UnitSystem::oilfield);

// The case a comparison takes as its base: 'asked' when it is an economic
// case of those given, else (asked 0) the first economic case; 0 when none.
long html_base_case(const std::vector<HtmlCaseFigures>& cases, long asked);

// The summary table (the base case's row marked when base > 0).
std::string html_summary_table(const std::vector<HtmlCaseFigures>& cases, FlowTiming timing, long base,
                               UnitSystem u = UnitSystem::oilfield);
// The comparison section; 'missing' (not empty) says why there is no base.
std::string html_comparison(const std::vector<HtmlCaseFigures>& cases, FlowTiming timing, long base,
                            const std::string& missing, UnitSystem u = UnitSystem::oilfield);

// The same two in the pieces a page writes as it goes through its cases
// once per piece, holding only the base case's figures:
//   html_summary_start, a row per case, html_summary_end;
//   html_comparison_start (the whole section when there is no base, or
//   'others' is false: no case is compared), then, with a base and others,
//   a difference row per compared case, html_differences_end, the cash
//   flows side by side per compared case, and kHtmlComparisonEnd.
std::string html_summary_start(FlowTiming timing, UnitSystem u = UnitSystem::oilfield);
void append_html_summary_row(std::string& out, const HtmlCaseFigures& c, long base);
std::string html_summary_end(FlowTiming timing, long base);
std::string html_comparison_start(const HtmlCaseFigures* base, bool others, const std::string& missing,
                                  FlowTiming timing, UnitSystem u = UnitSystem::oilfield);
// Whether case c is compared with the base case 'base': economic and not the base.
bool html_compared(const HtmlCaseFigures& c, long base);
void append_html_difference_row(std::string& out, const HtmlCaseFigures& c, const HtmlCaseFigures& base);
std::string html_differences_end();
void append_html_side_by_side(std::string& out, const HtmlCaseFigures& base, const HtmlCaseFigures& c);
inline constexpr std::string_view kHtmlComparisonEnd = "</section>\n";

// The words for the measures' outcomes, as the page shows them.
std::string html_irr_text(const Irr& irr);
std::string html_report_payout_text(const ResultScalars& r);
std::string html_report_ror_text(float ror);

}  // namespace pyrald
