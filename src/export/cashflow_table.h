// cashflow.csv: every yearly line of the economic analysis, one row per case
// and project year, in the units of the economic report.
#pragma once
#include <string>
#include <vector>

#include "econ_analysis/standard_measures.h"

#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

// The report's yearly lines, then the year's part of the standard measures
// at the headline rate and the settings' timing: its discount factor, its
// flow in real dollars of time 0 and the cumulative present value from minus
// the startup cost.
std::vector<std::string> cashflow_csv_header(const MeasureSettings& s, UnitSystem u = UnitSystem::oilfield);
// Rows for project years 1 to NPRJYR of a case whose economic steps ran. The
// discounted cash-flow columns are left empty after the economic life, where
// the analysis does not carry them.
void write_cashflow_rows(CsvFile& f, const CaseIdentity& id, const RunState& st, const MeasureSettings& s,
                         UnitSystem u = UnitSystem::oilfield);

}  // namespace pyrald
