/*
 * Writes a case's schedule as CSV rows, with one table of names and member pointers behind both
 * the header and the cells. Since both functions walk kColumns, a series added there turns up at
 * the same place in the header and in the rows.
 */
#include "export/pattern_table.h"

#include <algorithm>

#include "export/case_columns.h"

namespace pyrald {
namespace {

struct SeriesColumn {
  std::string_view name;
  // Points to a whole array inside Schedule, so (st.sched.*c.series)[i] picks entry i of the
  // column's series.
  const float (Schedule::*series)[kScheduleSize];
};

// Time first, then the other series in the order of the schedule record.
constexpr SeriesColumn kColumns[] = {
    {"time_yr", &Schedule::TIMYRS},
    {"cum_oil_prod_mstb", &Schedule::CUMOIL},
    {"cum_waste_gas_prod_mmscf", &Schedule::CUMGAS},
    {"cum_water_prod_mstb", &Schedule::CUMWTP},
    {"cum_fuel_burned_mstb", &Schedule::CUMFUL},
    {"cum_air_inj_mmscf", &Schedule::CUMAIR},
    {"cum_water_inj_mstb", &Schedule::CUMWTI},
    {"cum_injection_index_mmscf_plus_mstb", &Schedule::CUMINJ},
    {"cum_air_oil_ratio_mscf_stb", &Schedule::CUMAOR},
    {"oil_air_ratio_stb_mscf", &Schedule::OILAIR},
    {"oil_rate_stb_d", &Schedule::QOIL},
    {"waste_gas_rate_mscf_d", &Schedule::QGAS},
    {"water_prod_rate_stb_d", &Schedule::QWTP},
    {"air_inj_rate_mscf_d", &Schedule::QAIR},
    {"water_inj_rate_stb_d", &Schedule::QWTI},
    {"volume_burned_frac", &Schedule::FVBURN},
    {"oil_recovery_frac", &Schedule::RECFRC},
};

}  // namespace

std::vector<std::string_view> pattern_csv_header() {
  return csv_header({"entry"}, kColumns);
}

void write_pattern_rows(CsvFile& f, const CaseIdentity& id, const RunState& st) {
  // A count below 0 gives no rows, and one above kScheduleSize stops at the end of the arrays.
  const int n = std::clamp(st.cc.NPTS, 0, kScheduleSize);
  for (int i = 0; i < n; ++i) {
    write_case_columns(f, id);
    f.integer(i + 1);
    for (const SeriesColumn& c : kColumns) f.real((st.sched.*c.series)[i]);
    f.end_row();
  }
}

}  // namespace pyrald
