// Whole reports of reservoir decks, byte for byte. The golden files were made
// by the program and their key lines checked against the worked figures by
// hand; a change in any character of a report fails here.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/golden_report.h"

namespace pyrald {
namespace {

using testing::expect_golden_report;

const std::filesystem::path kSource = PYRALD_SOURCE_DIR;

TEST(ReservoirGolden, ExampleDeck) {
  // Worked example, three burn zones, recovery table, values kept from the
  // previous case, an incomplete case.
  expect_golden_report(kSource / "examples/reservoir.dat", kSource / "tests/golden/reservoir/example.report");
}

TEST(ReservoirGolden, EdgeCases) {
  // 200 entries to 98.5 years, the 200 acre-ft minimum, gravity below 10 in a
  // cold sand, a net thickness left out after a split pay, NaN from a
  // negative air requirement, three missing values with negative controls.
  expect_golden_report(kSource / "tests/golden/reservoir/edge_cases.dat",
                       kSource / "tests/golden/reservoir/edge_cases.report", {},
                       "pyrald: deck.dat: warning: case 5 (record 33): its results hold non-finite\n"
                       "  values (NaN or Infinity): an input is out of range\n");
}

}  // namespace
}  // namespace pyrald
