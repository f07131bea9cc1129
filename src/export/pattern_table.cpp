#include "export/pattern_table.h"

#include <algorithm>

#include "export/case_columns.h"

namespace pyrald {
namespace {

struct SeriesColumn {
  ColumnDecl column;
  // Points to a whole array inside Schedule, so (st.sched.*c.series)[i] picks entry i of the
  // column's series.
  const float (Schedule::*series)[kScheduleSize];
};

// Time first, then the other series in the order of the schedule record.
constexpr SeriesColumn kColumns[] = {
// The injection index adds MMSCF of air to MSTB of water: a sum of two
// units that no one factor converts, so it keeps its oilfield name and value.
    {{"time_yr"}, &Schedule::TIMYRS},
    {{"cum_oil_prod", Unit::mstb}, &Schedule::CUMOIL},
    {{"cum_waste_gas_prod", Unit::mmscf}, &Schedule::CUMGAS},
    {{"cum_water_prod", Unit::mstb}, &Schedule::CUMWTP},
    {{"cum_fuel_burned", Unit::mstb}, &Schedule::CUMFUL},
    {{"cum_air_inj", Unit::mmscf}, &Schedule::CUMAIR},
    {{"cum_water_inj", Unit::mstb}, &Schedule::CUMWTI},
    {{"cum_injection_index_mmscf_plus_mstb"}, &Schedule::CUMINJ},
    {{"cum_air_oil_ratio", Unit::mscf_stb}, &Schedule::CUMAOR},
    {{"oil_air_ratio", Unit::stb_mscf}, &Schedule::OILAIR},
    {{"oil_rate", Unit::stb_d}, &Schedule::QOIL},
    {{"waste_gas_rate", Unit::mscf_d}, &Schedule::QGAS},
    {{"water_prod_rate", Unit::stb_d}, &Schedule::QWTP},
    {{"air_inj_rate", Unit::mscf_d}, &Schedule::QAIR},
    {{"water_inj_rate", Unit::stb_d}, &Schedule::QWTI},
    {{"volume_burned_frac"}, &Schedule::FVBURN},
    {{"oil_recovery_frac"}, &Schedule::RECFRC},
};

}  // namespace

std::vector<std::string> pattern_csv_header(UnitSystem u) { return csv_header({"entry"}, kColumns, u); }

void write_pattern_rows(CsvFile& f, const CaseIdentity& id, const RunState& st, UnitSystem u) {
  const int n = std::clamp(st.cc.NPTS, 0, kScheduleSize);
  for (int i = 0; i < n; ++i) {
    write_case_columns(f, id);
    f.integer(i + 1);
    for (const SeriesColumn& c : kColumns) f.real(value_in(u, c.column.unit, (st.sched.*c.series)[i]));
    f.end_row();
  }
}

}  // namespace pyrald
