#include "records/unit_system.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>

namespace pyrald {
namespace {

// The definitions the factors are built from, all exact (NIST SP 811, 2008
// edition, Appendix B; the barrel and the horsepower as the API and SPE
// metric conventions take them):
//   1 ft    = 0.3048 m                       (international foot, 1959)
//   1 in    = 0.0254 m
//   1 acre  = 4046.8564224 m^2               (43 560 ft^2 of the international foot)
//   1 ft^3  = 0.028316846592 m^3             (0.3048^3)
//   1 bbl   = 0.158987294928 m^3             (42 US gallons of 231 in^3)
//   1 lbf   = 4.4482216152605 N              (0.45359237 kg times 9.80665 m/s^2)
//   1 psi   = 6.894757293168 kPa             (1 lbf over (0.0254 m)^2)
//   1 hp    = 0.74569987158227022 kW         (550 ft lbf/s)
//   t(degC) = (t(degF) - 32) / 1.8
// A standard cubic foot becomes the cubic metre of the same amount of gas at
// the same reference conditions: a volume conversion, not a change of the
// reference state. The millidarcy stays (mD is the SI-accepted unit of
// permeability in the SPE metric convention; 1 mD = 9.869233e-16 m^2), and
// dollars are never converted: a price per barrel becomes one per m^3.
PYRALD_EXT_CONSTEXPR ext kFootM = PYRALD_EXT_LITERAL(0.3048);
PYRALD_EXT_CONSTEXPR ext kAcreM2 = PYRALD_EXT_LITERAL(4046.8564224);
PYRALD_EXT_CONSTEXPR ext kCubicFootM3 = PYRALD_EXT_LITERAL(0.028316846592);
PYRALD_EXT_CONSTEXPR ext kBarrelM3 = PYRALD_EXT_LITERAL(0.158987294928);
PYRALD_EXT_CONSTEXPR ext kPsiKpa = PYRALD_EXT_LITERAL(6.894757293168);
PYRALD_EXT_CONSTEXPR ext kHorsepowerKw = PYRALD_EXT_LITERAL(0.74569987158227022);
PYRALD_EXT_CONSTEXPR ext kThousand = ext(1000.0), kMillion = ext(1000000.0);

using enum Quantity;

PYRALD_EXT_CONSTEXPR UnitEntry kUnits[] = {
    {Unit::none, none, "", "", "", ""},
    {Unit::ft, length, "ft", "ft", "m", "m", kFootM},
    {Unit::acres, area, "acres", "acres", "m2", "m²", kAcreM2},
    {Unit::mstb, liquid_volume, "mstb", "MSTB", "m3", "m³", kThousand * kBarrelM3},
    {Unit::mbbl, liquid_volume, "mbbl", "MBBL", "m3", "m³", kThousand * kBarrelM3},
    {Unit::mmscf, gas_volume, "mmscf", "MMSCF", "m3", "m³", kMillion * kCubicFootM3},
    {Unit::stb_d, liquid_rate, "stb_d", "STB/D", "m3_d", "m³/d", kBarrelM3},
    {Unit::bbl_d, liquid_rate, "bbl_d", "BBL/D", "m3_d", "m³/d", kBarrelM3},
    {Unit::mscf_d, gas_rate, "mscf_d", "MSCF/D", "m3_d", "m³/d", kThousand * kCubicFootM3},
    {Unit::psia, pressure, "psia", "psia", "kpa", "kPa", kPsiKpa},
    {Unit::deg_f, temperature, "deg_f", "deg F", "deg_c", "°C", ext(1.0), PYRALD_EXT_LITERAL(1.8), ext(-32.0)},
    {Unit::mscf_stb, gas_liquid_ratio, "mscf_stb", "MSCF/STB", "m3_m3", "m³/m³", kThousand * kCubicFootM3, kBarrelM3},
    {Unit::mscf_bbl, gas_liquid_ratio, "mscf_bbl", "MSCF/BBL", "m3_m3", "m³/m³", kThousand * kCubicFootM3, kBarrelM3},
    {Unit::stb_mscf, liquid_gas_ratio, "stb_mscf", "STB/MSCF", "m3_m3", "m³/m³", kBarrelM3, kThousand * kCubicFootM3},
    {Unit::mscf_ft3, gas_per_rock_volume, "mscf_ft3", "MSCF/ft³", "m3_m3", "m³/m³", kThousand * kCubicFootM3,
     kCubicFootM3},
    {Unit::hp, power, "hp", "HP", "kw", "kW", kHorsepowerKw},
    {Unit::usd_bbl, price_per_liquid_volume, "usd_bbl", "$/bbl", "usd_m3", "$/m³", ext(1.0), kBarrelM3},
    {Unit::mbbl_yr, liquid_volume, "mbbl_yr", "MBBL/yr", "m3_yr", "m³/yr", kThousand * kBarrelM3},
    {Unit::mmscf_yr, gas_volume, "mmscf_yr", "MMSCF/yr", "m3_yr", "m³/yr", kMillion * kCubicFootM3},
    {Unit::bbl_bbl, liquid_liquid_ratio, "bbl_bbl", "bbl/bbl", "m3_m3", "m³/m³", kBarrelM3, kBarrelM3},
};


}  // namespace

bool parse_unit_system(std::string_view text, UnitSystem& v) {
  if (text == "oilfield") return v = UnitSystem::oilfield, true;
  if (text == "si") return v = UnitSystem::si, true;
  return false;
}

std::string_view unit_system_name(UnitSystem u) { return u == UnitSystem::si ? "si" : "oilfield"; }

const UnitEntry& unit_entry(Unit u) {
  const auto i = static_cast<std::size_t>(u);
  // kUnits is indexed by Unit: an entry out of order is found by the first
  // use of it (the factors are constant only at run time where the extended
  // type is the software one, so the order cannot be checked at compile time).
  if (i >= std::size(kUnits) || kUnits[i].unit != u) throw std::logic_error("no such unit, or kUnits out of order");
  return kUnits[i];
}

std::string_view unit_name(UnitSystem s, Unit u) {
  const UnitEntry& e = unit_entry(u);
  return s == UnitSystem::si ? e.si_name : e.oilfield_name;
}

std::string_view unit_label(UnitSystem s, Unit u) {
  const UnitEntry& e = unit_entry(u);
  return s == UnitSystem::si ? e.si_label : e.oilfield_label;
}

std::string column_name(UnitSystem s, const ColumnDecl& c) {
  std::string name(c.stem);
  const std::string_view suffix = unit_name(s, c.unit);
  if (!suffix.empty()) name.append("_").append(suffix);
  return name;
}

float value_in(UnitSystem s, Unit u, float oilfield) {
  if (s == UnitSystem::oilfield || u == Unit::none || !std::isfinite(oilfield)) return oilfield;
  const UnitEntry& e = unit_entry(u);
  const ext si = ((ext)oilfield + e.offset) * e.times / e.per;
  // Beyond the range of a float (a huge figure of a generated deck) it is an
  // infinity, never an out-of-range conversion.
  if (si > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (si < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(si);
}

}  // namespace pyrald
