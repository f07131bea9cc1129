// pattern.csv: every entry of the pattern performance schedule of every case,
// one row per entry: time and the 17 series of one pattern and one burn zone.
#pragma once
#include <string>
#include <vector>

#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"
#include "records/unit_system.h"

namespace pyrald {

std::vector<std::string> pattern_csv_header(UnitSystem u = UnitSystem::oilfield);
// Rows for entries 1 to NPTS; none for a case whose performance run was skipped.
void write_pattern_rows(CsvFile& f, const CaseIdentity& id, const RunState& st,
                        UnitSystem u = UnitSystem::oilfield);

}  // namespace pyrald
