// summary.csv: one row per case: the pattern summary and, for a case whose
// economic steps ran, the totals, present values and profitability figures.
#pragma once
#include <string>
#include <vector>

#include "econ_analysis/standard_measures.h"

#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

// The report's columns, then the standard measures and the report's figures
// named as the report's (export/measure_columns.h).
std::vector<std::string> summary_csv_header(const MeasureSettings& s, UnitSystem u = UnitSystem::oilfield);
// One row. A case whose reservoir input was incomplete has the pattern
// figures its report prints; the economic columns are empty for a case
// without economic results.
void write_summary_row(CsvFile& f, const CaseIdentity& id, const RunState& st, const MeasureSettings& s,
                       UnitSystem u = UnitSystem::oilfield);

}  // namespace pyrald
