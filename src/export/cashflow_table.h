// cashflow.csv: every yearly line of the economic analysis, one row per case
// and project year, in the units of the economic report.
#pragma once
#include <string_view>
#include <vector>

#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

std::vector<std::string_view> cashflow_csv_header();
// Rows for project years 1 to NPRJYR of a case whose economic steps ran. The
// discounted cash-flow columns are left empty after the economic life, where
// the analysis does not carry them.
void write_cashflow_rows(CsvFile& f, const CaseIdentity& id, const RunState& st);

}  // namespace pyrald
