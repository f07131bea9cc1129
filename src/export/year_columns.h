// What the tables with a row per case and project year (cashflow.csv and
// project.csv) share: how a column finds its value, how many years have rows,
// and the columns that open each row.
#pragma once
#include <algorithm>
#include <cstdint>

#include "export/case_columns.h"
#include "records/run_state.h"

namespace pyrald {

// A column's value in project year k + 1.
using YearValue = float (*)(const RunState&, int k);

// A count of years from the run, held to the size of the yearly arrays.
inline int clamp_years(int32_t n) { return std::clamp(n, 0, kYears); }

// The case columns, the project year and its calendar year.
inline void write_year_columns(CsvFile& f, const CaseIdentity& id, const RunState& st, int k) {
  write_case_columns(f, id);
  f.integer(k + 1);
  f.real(st.er.c.YEARS[k]);
}

}  // namespace pyrald
