/*
 * Writes the yearly project table from one list of columns, each pairing a name and unit with a
 * function that reads year k from the run state. The header and the rows walk the same list, so a
 * column's place is settled there alone. A figure is first brought to the scale its column names,
 * then converted to the requested unit system, then written.
 */
#include "export/project_table.h"

#include "econ_input/compressor_power.h"
#include "export/year_columns.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

struct YearColumn {
  ColumnDecl column;
  YearValue value;
};

// Divides in ext and rounds to float once, at the end: 12500 gives 12.5.
float thousandth(float v) { return static_cast<float>((ext)v / ext(1000.0)); }

// k counts from 0, so project year 1 is element 0 of the yearly arrays.
#define AS_IS(field) [](const RunState& st, int k) { return st.econ.y.field[k]; }
#define IN_THOUSANDS(field) [](const RunState& st, int k) { return thousandth(st.econ.y.field[k]); }

// The scale is chosen per entry: SECOIL, RELOIL and the one-pattern volumes are taken undivided,
// though they share units with columns that are divided by 1000. PKWH feeds two columns, once as
// horsepower and once as energy.
const YearColumn kColumns[] = {
    {{"patterns_started_first_zone"}, AS_IS(PATNEW)},
    {{"patterns_started_later_zones"}, [](const RunState& st, int k) { return st.econ.PATZON[k]; }},
    {{"oil_prod_low", Unit::mbbl}, IN_THOUSANDS(POILL)},
    {{"oil_prod", Unit::mbbl}, IN_THOUSANDS(POILM)},
    {{"oil_prod_high", Unit::mbbl}, IN_THOUSANDS(POILH)},
    {{"waste_gas_prod", Unit::mmscf}, IN_THOUSANDS(PGAS)},
    {{"water_prod", Unit::mbbl}, IN_THOUSANDS(PWTP)},
    {{"air_inj", Unit::mmscf}, IN_THOUSANDS(PAIR)},
    {{"water_inj", Unit::mbbl}, IN_THOUSANDS(PWTI)},
    {{"water_disposal", Unit::mbbl}, IN_THOUSANDS(PWDSP)},
    {{"compressor", Unit::hp},
     [](const RunState& st, int k) { return compressor_horsepower(st.econ.y.PKWH[k]); }},
    // kWh is a unit of the SI's own use: the energy stays as it is.
    {{"compressor_energy_kwh"}, AS_IS(PKWH)},
    {{"secondary_oil", Unit::mbbl}, [](const RunState& st, int k) { return st.econ.SECOIL[k]; }},
    {{"released_oil", Unit::mbbl}, [](const RunState& st, int k) { return st.econ.RELOIL[k]; }},
    {{"compressor_capital_musd"}, IN_THOUSANDS(CMPCAP)},
    {{"tangible_capital_musd"}, IN_THOUSANDS(TANJM)},
    {{"intangible_capital_musd"}, IN_THOUSANDS(ITNJM)},
    {{"one_pattern_oil", Unit::mbbl}, AS_IS(PTOIL)},
    {{"one_pattern_waste_gas", Unit::mmscf}, AS_IS(PTGAS)},
    {{"one_pattern_water_prod", Unit::mbbl}, AS_IS(PTWTP)},
    {{"one_pattern_air_inj", Unit::mmscf}, AS_IS(PTAIR)},
    {{"one_pattern_water_inj", Unit::mbbl}, AS_IS(PTWTI)},
    {{"one_pattern_tangible_capital_usd"}, AS_IS(TANPM)},
    {{"one_pattern_intangible_capital_usd"}, AS_IS(ITNPM)},
};

#undef AS_IS
#undef IN_THOUSANDS

}  // namespace

std::vector<std::string> project_csv_header(UnitSystem u) {
  return csv_header({"year", "calendar_year"}, kColumns, u);
}

void write_project_rows(CsvFile& f, const CaseIdentity& id, const RunState& st, UnitSystem u) {
  if (!id.economics) return;
  // The year count is bounded before k is used as an array index.
  const int years = clamp_years(st.econ.s.NPRJYR);
  for (int k = 0; k < years; ++k) {
    write_year_columns(f, id, st, k);
    // The unit passed here must describe the value after any division by 1000.
    for (const YearColumn& c : kColumns) f.real(value_in(u, c.column.unit, c.value(st, k)));
    f.end_row();
  }
}

}  // namespace pyrald
