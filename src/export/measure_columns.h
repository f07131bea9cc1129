// The columns of the standard decision measures and of the report's own
// figures named as the report's, shared by the tables with a row per case or
// per run (summary.csv, sweep.csv, the Monte Carlo samples.csv). Each figure
// that can be a code or a rule's artefact has a code column beside it; the
// figure is empty when its code is set.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "econ_analysis/standard_measures.h"
#include "export/csv_writer.h"
#include "export/sweep_results.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// The names, in order, for the settings' timing and rates.
std::vector<std::string> measure_column_names(const MeasureSettings& s);
// The cells; all empty when m is null (a case without economic results).
void write_measure_cells(CsvFile& f, const MeasureSettings& s, const StandardMeasures* m, const EconData* ed);

// report_mean_dcf_mmusd, report_rate_of_return_pct and _code,
// report_payout_yr and _code.
std::vector<std::string> report_column_names();
void write_report_cells(CsvFile& f, const EconResults* er);

// The codes of the report's figures, named; empty for a figure. A rate of
// return of 999 is the report's cap of a rate above 1000 %; 1000 and 0 mean
// that none exists; -1 that the report's iteration did not converge.
std::string_view report_rate_of_return_code(float ror);
// The report's payout is L + 1 (L the economic life) for a project whose
// discounted cumulative cash flow is not positive at the end of its economic
// life, and 999.99 past the project years: both mean it has not paid out.
std::string_view report_payout_code(float payout, float mean_dcf, float economic_life);

// The headline standard measures of a study's run (sweep.csv, samples.csv):
// NPV10 nominal, the IRR with its code, the discounted payout with its code.
std::vector<std::string> headline_column_names(FlowTiming t);
void write_headline_cells(CsvFile& f, const SweepOutcome* o, FlowTiming t);
// The report's figures of a study's run under the report's names, as
// write_report_cells.
void write_report_outcome_cells(CsvFile& f, const SweepOutcome* o);

// The code columns' texts of the standard measures.
inline constexpr std::string_view kNotPaidOut = "not_paid_out_within_life";
inline constexpr std::string_view kNoCapital = "no_capital";

}  // namespace pyrald
