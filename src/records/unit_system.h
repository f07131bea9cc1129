// The units of the tables, charts and pages beyond the report: oilfield (the
// units the analysis works and the report prints in, the default) or SI. The
// conversion of every unit is in one table (unit_system.cpp) with its factor
// and the definition it comes from; a column or an axis declares the
// oilfield unit of its figure once, and its name, label and values in either
// system are derived from that declaration.
#pragma once
#include <string>
#include <string_view>

#include "records/extended_precision.h"

namespace pyrald {

enum class UnitSystem : unsigned char { oilfield, si };

// "oilfield" or "si"; false for any other text (v unchanged).
bool parse_unit_system(std::string_view text, UnitSystem& v);
std::string_view unit_system_name(UnitSystem u);

// What a unit measures: the kind of quantity, for the reader of a declaration.
enum class Quantity : unsigned char {
  none,  // a count, a code, a fraction, a percent, a time, money: the same in both systems
  length,
  area,
  liquid_volume,
  gas_volume,
  liquid_rate,
  gas_rate,
  pressure,
  temperature,
  gas_liquid_ratio,
  liquid_gas_ratio,
  gas_per_rock_volume,
  liquid_liquid_ratio,
  power,
  price_per_liquid_volume,
};

// An oilfield unit as the tables spell it. Each spelling is its own unit, so
// that an oilfield name stays what it was (MSTB and MBBL are both thousands
// of barrels).
enum class Unit : unsigned char {
  none,            // nothing to convert; the name is the stem as it stands
  ft,              // feet
  acres,           // acres
  mstb,            // thousand stock-tank barrels
  mbbl,            // thousand barrels
  mmscf,           // million standard cubic feet
  stb_d,           // stock-tank barrels a day
  bbl_d,           // barrels a day
  mscf_d,          // thousand standard cubic feet a day
  psia,            // pounds-force per square inch, absolute
  deg_f,           // degrees Fahrenheit
  mscf_stb,        // thousand standard cubic feet per stock-tank barrel
  mscf_bbl,        // thousand standard cubic feet per barrel
  stb_mscf,        // stock-tank barrels per thousand standard cubic feet
  mscf_ft3,        // thousand standard cubic feet per cubic foot of rock
  hp,              // horsepower (550 ft lbf/s)
  usd_bbl,         // dollars per barrel
  mbbl_yr,         // thousand barrels a year
  mmscf_yr,        // million standard cubic feet a year
  bbl_bbl,         // barrels per barrel (a ratio of two liquid volumes)
};

// One unit in both systems: its suffix in a column name, its label on an
// axis or beside a figure, and how an oilfield figure becomes an SI one
// (si = (oilfield + offset) * times / per, each of times and per an exact
// definition or a product of them).
struct UnitEntry {
  Unit unit;
  Quantity quantity;
  std::string_view oilfield_name, oilfield_label;
  std::string_view si_name, si_label;
  ext times = ext(1.0), per = ext(1.0), offset = ext(0.0);
};

const UnitEntry& unit_entry(Unit u);

// A figure's name in a table, declared once: its stem and its oilfield unit.
// {"oil_rate", Unit::stb_d} is oil_rate_stb_d in oilfield units and
// oil_rate_m3_d in SI; {"patterns_in_area", Unit::none} is that name in both.
struct ColumnDecl {
  std::string_view stem;
  Unit unit = Unit::none;
};

std::string column_name(UnitSystem s, const ColumnDecl& c);
// The unit's suffix or label in the system; empty for Unit::none.
std::string_view unit_name(UnitSystem s, Unit u);
std::string_view unit_label(UnitSystem s, Unit u);

// An oilfield figure in the system, worked in long double and rounded to a
// float once; oilfield figures come back as they are, bit for bit.
// NaN and the infinities stay what they are.
float value_in(UnitSystem s, Unit u, float oilfield);

}  // namespace pyrald
