// --explain: the annotated listing of every example deck, its CSV form, and
// its used values against what the report prints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/csv_reader.h"
#include "support/golden_file.h"
#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;

const std::string kSource = PYRALD_SOURCE_DIR;
const char* const kExamples[] = {"economics_acrs_midyear", "economics_borrowing", "economics_burn_zones",
                                 "economics_secondary_oil", "economics_two_cases", "economics_unprofitable",
                                 "plots", "reservoir"};

class ExampleDeck : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(kSource + "/examples/" + GetParam() + ".dat", dir_ / "deck.dat");
  }
  TempDir dir_;
};

TEST_P(ExampleDeck, ListingIsTheGoldenTextAndTheStatusThatOfTheCheck) {
  const auto explain = run_pyrald(dir_.path(), {"--explain", "deck.dat"});
  const auto check = run_pyrald(dir_.path(), {"--check", "deck.dat"});
  EXPECT_EQ(explain.status, check.status);
  // The problems behind a status of 2 are those the check lists.
  EXPECT_EQ(explain.err, check.status == 0 ? "" : check.out);
  testing::expect_golden_bytes(explain.out, kSource + "/tests/golden/explain/" + GetParam() + ".txt");
  std::size_t start = 0;
  while (start < explain.out.size()) {
    const std::size_t end = explain.out.find('\n', start);
    EXPECT_LE(end - start, 80u) << explain.out.substr(start, end - start);
    start = end + 1;
  }
}

// The report's line for a value: its label, and which number after the
// label holds the value (the price table has three).
struct Printed {
  const char* field;
  const char* label;
  int column = 0;
};
const Printed kPrinted[] = {
    {"DEPTH", "  FORMATION DEPTH ....."},
    {"PINIT", "  INITIAL PRESSURE ....."},
    {"TINIT", "  INITIAL TEMPERATURE ....."},
    {"PERM", "  FORMATION PERMEABILITY ....."},
    {"PORO", "  FORMATION POROSITY ....."},
    {"APIGRV", "  OIL GRAVITY ....."},
    {"STRTUP", "  PROJECT STARTUP COSTS....."},
    {"DISCNT", "  AVERAGE DISCOUNT RATE ....."},
    {"ROYRAT", "  ROYALTY RATE ....."},
    {"WPTBAS", "  BASE OIL PRICE FOR WINDFALL TAX ....."},
    {"ESCOIL", "  OIL PRICE ESCALATION RATE ....."},
    {"OILPL(1)", "  OIL PRICE .....", 1},
    {"OILPM(1)", "  OIL PRICE .....", 2},
    {"OILPH(1)", "  OIL PRICE .....", 3},
    // The unit costs are printed at the cost level of the oil price, not as used.
};

// The column-th number after the label on each line that begins with it.
std::vector<std::string> printed_numbers(const std::string& report, const Printed& p) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string line = report.substr(start, end - start);
    start = end + 1;
    if (line.rfind(p.label, 0) != 0) continue;
    std::vector<std::string> numbers;
    std::size_t i = std::string(p.label).size();
    while (i < line.size()) {
      const std::size_t b = line.find_first_of("-0123456789", i);
      if (b == std::string::npos) break;
      const std::size_t e = line.find_first_not_of("-0123456789.", b);
      numbers.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
      i = e == std::string::npos ? line.size() : e;
    }
    const std::size_t k = static_cast<std::size_t>(p.column == 0 ? 1 : p.column);
    found.push_back(numbers.size() >= k ? numbers[k - 1] : std::string());
  }
  return found;
}

TEST_P(ExampleDeck, UsedValuesAreWhatTheReportPrints) {
  const auto explain = run_pyrald(dir_.path(), {"--explain", "--csv", "listing", "deck.dat"});
  ASSERT_NE(explain.status, 3) << explain.err;
  run_pyrald(dir_.path(), {"deck.dat", "report.txt", "plot.txt"});
  const std::string report = read_file(dir_ / "report.txt");
  const testing::CsvTable t = testing::parse_csv_table(read_file(dir_ / "listing" / "inputs.csv"));
  EXPECT_EQ(t.header, (std::vector<std::string>{"case", "record", "field", "unit", "as_read", "used", "rule"}));
  int compared = 0;
  for (const Printed& p : kPrinted) {
    SCOPED_TRACE(p.field);
    std::vector<std::string> used;
    for (const auto& row : t.rows)
      if (row.at("field") == p.field && !row.at("used").empty()) used.push_back(row.at("used"));
    const std::vector<std::string> printed = printed_numbers(report, p);
    ASSERT_EQ(used.size(), printed.size());
    for (std::size_t k = 0; k < used.size(); ++k) {
      // Equal to the printed digits: within half a unit of the last one.
      const std::size_t point = printed[k].find('.');
      const int decimals = point == std::string::npos ? 0 : static_cast<int>(printed[k].size() - point - 1);
      EXPECT_NEAR(std::stod(used[k]), std::stod(printed[k]), 0.5000001 * std::pow(10.0, -decimals))
          << "case entry " << k << ": used " << used[k] << ", printed " << printed[k];
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDeck, ::testing::ValuesIn(kExamples));

// A later case that leaves values out: each is said to be kept, from the
// case that gave it; a value given below 0 names its rule.
TEST(Explain, KeptAndReplacedValuesSayWhy) {
  TempDir dir;
  testing::write_file(dir / "deck.dat",
                      "FIRST\n0 0 0 0\n1000. 500. 0.\n20. 500. 0.30\n0.70 0. 0.30\n25. 100. 1.05 1.0\n"
                      "160. 8. 0. -1. 0. 0\nEND\n"
                      "SECOND\n0 0 0 0\n/\n40. , /\n0.70 0. 0.30\n25. 100. 1.05 1.0\n160. 8. 0. -1. 0. 0\nEND\n");
  const auto r = run_pyrald(dir.path(), {"--explain", "deck.dat"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Deck record 11: depth record\n  DEPTH       formation depth (ft)\n"
                       "              as read null, used 1000: kept from case 1\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  PERM        formation permeability (md)\n"
                       "              as read null, used 500: kept from case 1\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("  TINIT       initial temperature (deg F)\n"
                       "              as read 0, used 81: DEPTH x 0.011 + 70, at least 60\n"),
            std::string::npos);
}

TEST(Explain, TakesTheDeckAloneAndNoPlots) {
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--explain"}, {"--explain", "a.dat", "b.txt"}, {"--explain", "--svg", "p", "a.dat"},
        {"--explain", "--check", "a.dat"}}) {
    const auto r = run_pyrald(dir.path(), args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--explain"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace pyrald
