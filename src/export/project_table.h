// project.csv: the yearly project volumes, pattern counts and capital of the
// schedule builder, one row per case and project year.
#pragma once
#include <string>
#include <vector>

#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

std::vector<std::string> project_csv_header(UnitSystem u = UnitSystem::oilfield);
// Rows for project years 1 to NPRJYR of a case whose economic steps ran.
// Volumes in thousands (MBBL, MMSCF) as the schedule reports print them; the
// project capital is the escalated capital that the analysis spends, the
// compressor capital included. The one-pattern columns are by the pattern's
// age: the row's year is the pattern's k-th year.
void write_project_rows(CsvFile& f, const CaseIdentity& id, const RunState& st,
                        UnitSystem u = UnitSystem::oilfield);

}  // namespace pyrald
