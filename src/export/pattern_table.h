// pattern.csv: every entry of the pattern performance schedule of every case,
// one row per entry: time and the 17 series of one pattern and one burn zone.
#pragma once
#include <string_view>
#include <vector>

#include "export/csv_writer.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

std::vector<std::string_view> pattern_csv_header();
// Rows for entries 1 to NPTS; none for a case whose performance run was skipped.
void write_pattern_rows(CsvFile& f, const CaseIdentity& id, const RunState& st);

}  // namespace pyrald
