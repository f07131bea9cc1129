// Whole reports of reservoir decks, byte for byte. The golden files were made
// by the program and their key lines checked against the worked figures by
// hand; a change in any character of a report fails here.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;

const std::filesystem::path kSource = PYRALD_SOURCE_DIR;

void expect_report(const std::filesystem::path& deck, const std::filesystem::path& golden) {
  TempDir dir;
  std::filesystem::copy_file(deck, dir / "deck.dat");
  auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "\r\nExecution terminated : NORMAL STOP\r\n");
  const std::string want = read_file(golden);
  ASSERT_FALSE(want.empty()) << golden;
  testing::expect_same_bytes(read_file(dir / "report.txt"), want, golden.filename().string());
}

TEST(ReservoirGolden, ExampleDeck) {
  // Worked example, three burn zones, recovery table, values kept from the
  // previous case, an incomplete case.
  expect_report(kSource / "examples/reservoir.dat", kSource / "tests/golden/reservoir/example.report");
}

TEST(ReservoirGolden, EdgeCases) {
  // 200 entries to 98.5 years, the 200 acre-ft minimum, gravity below 10 in a
  // cold sand, a net thickness left out after a split pay, NaN from a
  // negative air requirement, three missing values with negative controls.
  expect_report(kSource / "tests/golden/reservoir/edge_cases.dat",
                kSource / "tests/golden/reservoir/edge_cases.report");
}

}  // namespace
}  // namespace pyrald
