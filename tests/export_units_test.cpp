// --units si: every converted column of the CSV tables against its oilfield
// column through the factor of its definition, the names, and the outputs
// that must not move (the report, the plot file, the oilfield files).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "records/unit_system.h"
#include "support/csv_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::parse_csv_table;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;

// The definitions, typed here apart from the program's table: NIST SP 811
// Appendix B (exact), the barrel of 42 US gallons.
constexpr long double kFt = 0.3048L, kFt3 = kFt * kFt * kFt, kBbl = 0.158987294928L;
// A pound-force is the pound in kilograms times standard gravity, about 4.44822 N. Spread over a
// square inch in square metres that gives 6894.757 Pa, and the division by 1000 leaves about
// 6.894757 per psi.
constexpr long double kPsi = 0.45359237L * 9.80665L / (0.0254L * 0.0254L) / 1000;  // kPa
// One horsepower is 550 foot-pounds-force per second: 550 ft in metres times the same 4.44822 N
// gives about 745.7 W, so 0.7457 after the division.
constexpr long double kHp = 550 * kFt * 0.45359237L * 9.80665L / 1000;              // kW

// One row of the expected conversions, applied by expected_si as (value + offset) * times / per.
// The numerator and the denominator stay apart so that a ratio column can state each unit's own
// factor: 1 Mscf/STB has times 28.3168 and per 0.158987, which makes 178.108 m³/m³. A price per
// barrel has times 1 and per kBbl.
struct Conversion {
  const char* oilfield;  // the oilfield column
  const char* si;        // its SI column
  // The offset is in the oilfield unit, because it is added before the scaling.
  long double times, per, offset;
};

// The only conversion here with an offset; no entry of kConverted has one. 212 becomes 212 - 32 =
// 180, and 180 / 1.8 = 100.
const Conversion kTemperature = {"t_deg_f", "t_deg_c", 1, 1.8L, -32};

// Every column of the four tables that has a unit with an SI counterpart.
const std::map<std::string, std::vector<Conversion>> kConverted = {
    {"pattern.csv",
     {{"cum_oil_prod_mstb", "cum_oil_prod_m3", 1000 * kBbl, 1, 0},
      {"cum_waste_gas_prod_mmscf", "cum_waste_gas_prod_m3", 1e6L * kFt3, 1, 0},
      {"cum_water_prod_mstb", "cum_water_prod_m3", 1000 * kBbl, 1, 0},
      {"cum_fuel_burned_mstb", "cum_fuel_burned_m3", 1000 * kBbl, 1, 0},
      {"cum_air_inj_mmscf", "cum_air_inj_m3", 1e6L * kFt3, 1, 0},
      {"cum_water_inj_mstb", "cum_water_inj_m3", 1000 * kBbl, 1, 0},
      {"cum_air_oil_ratio_mscf_stb", "cum_air_oil_ratio_m3_m3", 1000 * kFt3, kBbl, 0},
      {"oil_air_ratio_stb_mscf", "oil_air_ratio_m3_m3", kBbl, 1000 * kFt3, 0},
      {"oil_rate_stb_d", "oil_rate_m3_d", kBbl, 1, 0},
      {"waste_gas_rate_mscf_d", "waste_gas_rate_m3_d", 1000 * kFt3, 1, 0},
      {"water_prod_rate_stb_d", "water_prod_rate_m3_d", kBbl, 1, 0},
      {"air_inj_rate_mscf_d", "air_inj_rate_m3_d", 1000 * kFt3, 1, 0},
      {"water_inj_rate_stb_d", "water_inj_rate_m3_d", kBbl, 1, 0}}},
    {"project.csv",
     {{"oil_prod_low_mbbl", "oil_prod_low_m3", 1000 * kBbl, 1, 0},
      {"oil_prod_mbbl", "oil_prod_m3", 1000 * kBbl, 1, 0},
      {"oil_prod_high_mbbl", "oil_prod_high_m3", 1000 * kBbl, 1, 0},
      {"waste_gas_prod_mmscf", "waste_gas_prod_m3", 1e6L * kFt3, 1, 0},
      {"water_prod_mbbl", "water_prod_m3", 1000 * kBbl, 1, 0},
      {"air_inj_mmscf", "air_inj_m3", 1e6L * kFt3, 1, 0},
      {"water_inj_mbbl", "water_inj_m3", 1000 * kBbl, 1, 0},
      {"water_disposal_mbbl", "water_disposal_m3", 1000 * kBbl, 1, 0},
      {"compressor_hp", "compressor_kw", kHp, 1, 0},
      {"secondary_oil_mbbl", "secondary_oil_m3", 1000 * kBbl, 1, 0},
      {"released_oil_mbbl", "released_oil_m3", 1000 * kBbl, 1, 0},
      {"one_pattern_oil_mbbl", "one_pattern_oil_m3", 1000 * kBbl, 1, 0},
      {"one_pattern_waste_gas_mmscf", "one_pattern_waste_gas_m3", 1e6L * kFt3, 1, 0},
      {"one_pattern_water_prod_mbbl", "one_pattern_water_prod_m3", 1000 * kBbl, 1, 0},
      {"one_pattern_air_inj_mmscf", "one_pattern_air_inj_m3", 1e6L * kFt3, 1, 0},
      {"one_pattern_water_inj_mbbl", "one_pattern_water_inj_m3", 1000 * kBbl, 1, 0}}},
    {"cashflow.csv",
     {{"gross_oil_prod_mbbl", "gross_oil_prod_m3", 1000 * kBbl, 1, 0},
      {"waste_gas_prod_mmscf", "waste_gas_prod_m3", 1e6L * kFt3, 1, 0},
      {"water_prod_mbbl", "water_prod_m3", 1000 * kBbl, 1, 0},
      {"air_inj_mmscf", "air_inj_m3", 1e6L * kFt3, 1, 0},
      {"oil_rate_bbl_d", "oil_rate_m3_d", kBbl, 1, 0},
      {"waste_gas_rate_mscf_d", "waste_gas_rate_m3_d", 1000 * kFt3, 1, 0},
      {"water_rate_bbl_d", "water_rate_m3_d", kBbl, 1, 0},
      {"air_inj_rate_mscf_d", "air_inj_rate_m3_d", 1000 * kFt3, 1, 0},
      {"net_oil_sold_mbbl", "net_oil_sold_m3", 1000 * kBbl, 1, 0},
      {"oil_price_usd_bbl", "oil_price_usd_m3", 1, kBbl, 0},
      {"windfall_base_price_usd_bbl", "windfall_base_price_usd_m3", 1, kBbl, 0},
      {"windfall_price_diff_usd_bbl", "windfall_price_diff_usd_m3", 1, kBbl, 0},
      {"net_income_limit_price_usd_bbl", "net_income_limit_price_usd_m3", 1, kBbl, 0}}},
    {"summary.csv",
     {{"injection_pressure_psia", "injection_pressure_kpa", kPsi, 1, 0},
      {"air_inj_rate_mscf_d", "air_inj_rate_m3_d", 1000 * kFt3, 1, 0},
      {"air_requirement_mscf_ft3", "air_requirement_m3_m3", 1000 * kFt3, kFt3, 0},
      {"air_fuel_ratio_mscf_stb", "air_fuel_ratio_m3_m3", 1000 * kFt3, kBbl, 0},
      {"water_air_ratio_stb_mscf", "water_air_ratio_m3_m3", kBbl, 1000 * kFt3, 0},
      {"discharge_pressure_psia", "discharge_pressure_kpa", kPsi, 1, 0},
      {"compressor_hp", "compressor_kw", kHp, 1, 0},
      {"ooip_burn_zone_mstb", "ooip_burn_zone_m3", 1000 * kBbl, 1, 0},
      {"pattern_area_acres", "pattern_area_m2", 43560 * kFt * kFt, 1, 0},
      {"cum_oil_prod_mbbl", "cum_oil_prod_m3", 1000 * kBbl, 1, 0},
      {"cum_air_oil_ratio_mscf_bbl", "cum_air_oil_ratio_m3_m3", 1000 * kFt3, kBbl, 0},
      {"cum_net_oil_sold_mbbl", "cum_net_oil_sold_m3", 1000 * kBbl, 1, 0},
      {"pv_net_oil_sold_mbbl", "pv_net_oil_sold_m3", 1000 * kBbl, 1, 0},
      {"disc_cost_per_disc_net_oil_usd_bbl", "disc_cost_per_disc_net_oil_usd_m3", 1, kBbl, 0},
      {"profit_per_disc_net_oil_usd_bbl", "profit_per_disc_net_oil_usd_m3", 1, kBbl, 0}}},
};

// What the SI text of a cell must be: the oilfield float through the
// factor, rounded to a float once and written as the shortest text that
// reads back to it.
float expected_si(const std::string& oilfield, const Conversion& c) {
  // The CSV text is turned back into the float it stands for, so the expected value starts from
  // the same figure as the oilfield column shows.
  const float v = std::strtof(oilfield.c_str(), nullptr);
  // The arithmetic stays in long double and only the final cast narrows it. Rounding to float at a
  // step in between could move the last bit, and the column test compares with no tolerance.
  return static_cast<float>(((long double)v + c.offset) * c.times / c.per);
}

// Checks the conversion functions directly, without running the program: values first, then column
// names, then the parsing of the option's value. The float comparisons are exact, so a factor that
// is off in the last bit of a result fails.
TEST(UnitSystem, FactorsAreTheDefinitionsAndOilfieldIsUntouched) {
  struct Case {
    Unit unit;
    float oilfield;
    long double si;
  };
  // Inputs are mostly exact in binary, so the expected figure can be typed as a plain number. 14.7
  // is not, which is why its expected value also starts from 14.7f. For Mscf/ft³ the cubic feet
  // cancel and 0.25 becomes 250; bbl/bbl has factor 1; -40 is the temperature that reads the same
  // on both scales, which checks the offset together with the scale.
  const Case cases[] = {
      {Unit::ft, 1000, 304.8L},          {Unit::acres, 40, 40 * 43560 * kFt * kFt},
      {Unit::mstb, 2.5f, 2500 * kBbl},   {Unit::mmscf, 3, 3e6L * kFt3},
      {Unit::psia, 14.7f, 14.7f * kPsi}, {Unit::deg_f, 212, 100},
      {Unit::deg_f, -40, -40},           {Unit::hp, 100, 100 * kHp},
      {Unit::usd_bbl, 30, 30 / kBbl},    {Unit::mscf_ft3, 0.25f, 250},
      {Unit::bbl_bbl, 1.5f, 1.5L},       {Unit::stb_mscf, 1, kBbl / (1000 * kFt3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_in(UnitSystem::si, c.unit, c.oilfield), static_cast<float>(c.si))
        << unit_name(UnitSystem::oilfield, c.unit);
    // In oilfield units the value must come back unchanged.
    EXPECT_EQ(value_in(UnitSystem::oilfield, c.unit, c.oilfield), c.oilfield);
  }
  // A figure without a unit passes through in SI as well.
  EXPECT_EQ(value_in(UnitSystem::si, Unit::none, 0.1f), 0.1f);
  // A NaN is unequal even to itself, so EXPECT_EQ cannot be used for it.
  EXPECT_TRUE(std::isnan(value_in(UnitSystem::si, Unit::mstb, std::nanf(""))));
  // A figure beyond a float's range in SI is an infinity, not an overflow.
  EXPECT_EQ(value_in(UnitSystem::si, Unit::mmscf, 3e38f), std::numeric_limits<float>::infinity());

  EXPECT_EQ(column_name(UnitSystem::oilfield, {"oil_rate", Unit::stb_d}), "oil_rate_stb_d");
  EXPECT_EQ(column_name(UnitSystem::si, {"oil_rate", Unit::stb_d}), "oil_rate_m3_d");
  // With the unit left out, the name gets no suffix in SI.
  EXPECT_EQ(column_name(UnitSystem::si, {"patterns_in_area"}), "patterns_in_area");
  EXPECT_EQ(column_name(UnitSystem::si, {"t", Unit::deg_f}), kTemperature.si);
  // Checks the test's own helper on the offset path, which the table columns do not exercise.
  EXPECT_EQ(expected_si("212", kTemperature), 100.0f);

  // Starts at the other value, so that the successful parse has to change it.
  UnitSystem u = UnitSystem::oilfield;
  EXPECT_TRUE(parse_unit_system("si", u));
  EXPECT_EQ(u, UnitSystem::si);
  // Names are case-sensitive, and a refused name must leave the variable as the last good parse
  // set it, which the final check of u confirms.
  EXPECT_FALSE(parse_unit_system("SI", u));
  EXPECT_FALSE(parse_unit_system("metric", u));
  EXPECT_EQ(u, UnitSystem::si);
}

// One run of a deck with plots and economics in each system.
class UnitsRun : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since the tests only read the files the three runs leave
  // behind. The folder names tell the runs apart: of has no --units option, named spells out the
  // default, and si asks for SI and also writes the HTML page.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const fs::path d = dir_->path();
    fs::copy_file(fs::path(PYRALD_SOURCE_DIR) / "examples/plots.dat", d / "deck.dat");
    const std::vector<std::vector<std::string>> runs = {
        {"--csv", "of/csv", "--svg", "of/svg", "deck.dat", "of/report.txt", "of/plot.txt"},
        {"--units", "oilfield", "--csv", "named/csv", "--svg", "named/svg", "deck.dat", "named/report.txt",
         "named/plot.txt"},
        {"--units", "si", "--csv", "si/csv", "--svg", "si/svg", "--html", "si/html", "deck.dat", "si/report.txt",
         "si/plot.txt"},
    };
    for (const auto& args : runs) {
      // The last two arguments are the report and the plot file, so size() - 2 is the report:
      // of/report.txt makes the folder of. It must exist before the run starts. An entry added to
      // runs has to keep this argument order.
      fs::create_directories((d / args[args.size() - 2]).parent_path());
      const auto r = run_pyrald(d, args);
      // ASSERT leaves the setup at the first failed run, so the runs after it are not started.
      ASSERT_EQ(r.status, 0) << r.err;
    }
  }
  static void TearDownTestSuite() { delete dir_; }
  static fs::path at(const std::string& p) { return dir_->path() / p; }
  // Static because the suite's setup and teardown are static; a pointer so that the directory
  // lives just from the one to the other.
  static TempDir* dir_;
};
TempDir* UnitsRun::dir_ = nullptr;

// Walks the oilfield header by position and expects the SI table to have the same columns in the
// same order. A name found in kConverted is checked through its factor; any other column must be
// identical in both tables.
TEST_F(UnitsRun, EachConvertedColumnIsItsOilfieldColumnThroughItsFactor) {
  for (const auto& [file, conversions] : kConverted) {
    const auto of = parse_csv_table(read_file(at("of/csv/" + file)));
    const auto si = parse_csv_table(read_file(at("si/csv/" + file)));
    // The loops below index the SI table with positions from the oilfield table, so the sizes must
    // agree before going on. The check for empty rows keeps the value loops from passing without
    // comparing anything.
    ASSERT_EQ(of.header.size(), si.header.size()) << file;
    ASSERT_EQ(of.rows.size(), si.rows.size()) << file;
    ASSERT_FALSE(of.rows.empty()) << file;
    // Holds pointers into kConverted, which is constant and outlives the test. It is rebuilt for
    // each file, since the same column name can occur in several tables.
    std::map<std::string, const Conversion*> by_name;
    for (const Conversion& c : conversions) by_name[c.oilfield] = &c;
    for (std::size_t k = 0; k < of.header.size(); ++k) {
      const std::string& name = of.header[k];
      const auto conversion = by_name.find(name);
      if (conversion == by_name.end()) {
        // Not converted: the same name and the same text in every row.
        EXPECT_EQ(si.header[k], name) << file;
        for (std::size_t r = 0; r < of.rows.size(); ++r)
          EXPECT_EQ(si.rows[r].at(name), of.rows[r].at(name)) << file << " " << name << " row " << r;
        continue;
      }
      const Conversion& c = *conversion->second;
      EXPECT_EQ(si.header[k], c.si) << file << " " << name;
      for (std::size_t r = 0; r < of.rows.size(); ++r) {
        const std::string& o = of.rows[r].at(name);
        // Looked up by the name the SI file really has, not by c.si, so a wrong name is reported
        // above and the values are still compared.
        const std::string& s = si.rows[r].at(si.header[k]);
        // An empty cell must stay empty. strtof reads empty text as 0, so without this branch a 0
        // written in its place would pass.
        if (o.empty()) {
          EXPECT_EQ(s, "") << file << " " << name << " row " << r;
          continue;
        }
        // Bit for bit: the text reads back to the expected float.
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), expected_si(o, c)) << file << " " << name << " row " << r << ": "
                                                                      << o << " -> " << s;
      }
    }
  }
}

// A column that spells an oilfield unit in its name has an entry above,
// unless it is one of the few whose unit has no SI counterpart here.
TEST_F(UnitsRun, NoOilfieldUnitIsLeftInAnSiName) {
  // The first name contains both _mmscf and _mstb and would fail the search below.
  const std::set<std::string> kept = {"cum_injection_index_mmscf_plus_mstb", "compressor_energy_kwh"};
  for (const auto& [file, conversions] : kConverted) {
    const auto si = parse_csv_table(read_file(at("si/csv/" + file)));
    for (const std::string& name : si.header) {
      if (kept.count(name)) continue;
      // The search finds a unit anywhere in the name, so both halves of a ratio such as _mscf_stb
      // are caught. The leading underscore means that _stb does not match inside _mstb, so the
      // prefixed units need entries of their own.
      for (const char* unit : {"_mstb", "_mbbl", "_mmscf", "_mscf", "_stb", "_bbl", "_psia", "_acres", "_hp",
                               "_ft3", "_deg_f"})
        EXPECT_EQ(name.find(unit), std::string::npos) << file << ": " << name;
    }
  }
}

// The run without --units is the reference. The report and the plot file must match it in both
// other runs; the charts and the tables are compared only for the run that names oilfield.
TEST_F(UnitsRun, ReportPlotFileAndOilfieldFilesKeepEveryByte) {
  for (const char* run : {"named", "si"})
    for (const char* f : {"report.txt", "plot.txt"})
      EXPECT_EQ(read_file(at(std::string(run) + "/" + f)), read_file(at(std::string("of/") + f))) << run << " " << f;
  // Two empty files would also compare equal, so the reference must have content.
  ASSERT_FALSE(read_file(at("of/plot.txt")).empty());
  // --units oilfield is the default: the same tables and charts.
  for (const auto& entry : fs::directory_iterator(at("of/svg"))) {
    const std::string name = entry.path().filename().string();
    if (name == "run.json") continue;  // names the command line
    EXPECT_EQ(read_file(at("named/svg/" + name)), read_file(entry.path())) << name;
  }
  // Only the file names of kConverted are used here.
  for (const auto& [file, conversions] : kConverted)
    EXPECT_EQ(read_file(at("named/csv/" + file)), read_file(at("of/csv/" + file))) << file;
}

// Looks for the SI labels and for the absence of oilfield ones, since a chart could carry both.
TEST_F(UnitsRun, ChartsAndPageCarryTheSiUnits) {
  const std::string perf = read_file(at("si/svg/case1-performance.svg"));
  // The superscript is matched as the bytes of this source file, so the two must share one
  // encoding.
  EXPECT_NE(perf.find("Oil rate, m³/d"), std::string::npos);
  EXPECT_NE(perf.find("Cumulative oil, m³"), std::string::npos);
  EXPECT_EQ(perf.find("STB/D"), std::string::npos);
  const std::string cum = read_file(at("si/svg/case1-cumulative.svg"));
  EXPECT_NE(cum.find("Cumulative project oil, m³"), std::string::npos);
  // The plot file's own curve titles stay as data-name; no visible text
  // names an oilfield unit.
  EXPECT_EQ(cum.find(", MBBL"), std::string::npos);
  // The curve titles may still hold MBBL in an attribute, so the bare word cannot be searched for.
  // The < after it limits the match to text that ends right before a tag.
  EXPECT_EQ(cum.find(" MBBL<"), std::string::npos);
  const std::string page = read_file(at("si/html/index.html"));
  // The forms between > and < match an element that holds just the unit, such as a table cell;
  // those with a comma match a label with its unit, such as "gross oil, MBBL".
  for (const char* unit : {">MSTB<", ">MBBL<", ", MBBL", ", MMSCF", ">psia<", ">acres<", ">HP<"})
    EXPECT_EQ(page.find(unit), std::string::npos) << unit;
  EXPECT_NE(page.find("<td>kPa</td>"), std::string::npos);
  EXPECT_NE(page.find("gross oil, m³"), std::string::npos);
}

// No deck.dat is put into the directory, so the complaint about the option has to appear even
// though there is no deck to read.
TEST(UnitsOption, ABadValueIsRefusedAsOtherOptionsAre) {
  TempDir dir;
  // The three values cover an unknown word, the wrong case and a list.
  for (const char* bad : {"metric", "SI", "si,oilfield"}) {
    const auto r = run_pyrald(dir.path(), {"--units", bad, "deck.dat", "report.txt"});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--units takes oilfield or si, not '" + std::string(bad) + "'"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "report.txt"));
  }
  // Here si itself is a valid value; the refusal has to come from its use with --sweep, and the
  // message must name the option.
  const auto sweep = run_pyrald(dir.path(), {"--sweep", "s", "--vary", "PERM=1:2:2", "--units", "si", "deck.dat"});
  EXPECT_EQ(sweep.status, 2);
  EXPECT_NE(sweep.err.find("--units"), std::string::npos) << sweep.err;
}

}  // namespace
}  // namespace pyrald
