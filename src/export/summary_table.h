// summary.csv: one row per case: the pattern summary and, for a case whose
// economic steps ran, the totals, present values and profitability figures.
#pragma once
#include <string_view>
#include <vector>

#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

std::vector<std::string_view> summary_csv_header();
// One row. A case whose reservoir input was incomplete has the pattern
// figures its report prints; the economic columns are empty for a case
// without economic results.
void write_summary_row(CsvFile& f, const CaseIdentity& id, const RunState& st);

}  // namespace pyrald
