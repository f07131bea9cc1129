// Whole reports of economic decks, byte for byte: every economic example deck
// and two decks of edge cases. The golden files were made by the program
// (PYRALD_UPDATE_GOLDEN=1) and checked by the cross-checks: their economic
// input pages against tools/econ_input_crosscheck.py, their analysis pages
// and every stored result against tools/econ_crosscheck.py, the plot file
// against tools/plot_crosscheck.py; key lines (loan rows, depreciation,
// payout, rate of return, present-value factors) also by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/golden_report.h"

namespace pyrald {
namespace {

using testing::expect_golden_report;

const std::filesystem::path kSource = PYRALD_SOURCE_DIR;

TEST(EconAnalysisGolden, AcrsMidYearTwentyFiveYears) {
  // Three yearly blocks, the mean-value table and the rate-of-return trace,
  // ACRS, mid-year factors, windfall phase-out 1989 to 1992.
  expect_golden_report(kSource / "examples/economics_acrs_midyear.dat",
                       kSource / "tests/golden/econ/acrs_midyear.report");
}

TEST(EconAnalysisGolden, UnprofitableSummaryOnly) {
  // Economic life 1, payout 2 (L + 1), rate of return 0, straight line over
  // 3.5 years; no yearly tables.
  expect_golden_report(kSource / "examples/economics_unprofitable.dat",
                       kSource / "tests/golden/econ/unprofitable.report");
}

TEST(EconAnalysisGolden, LoanRepaidInYearsThreeToFive) {
  // Interest capitalised in years 1 and 2, level payments in 3 to 5, payout
  // 999.99 (not paid out in the project years); a second case without
  // economics.
  expect_golden_report(kSource / "examples/economics_two_cases.dat", kSource / "tests/golden/econ/two_cases.report");
}

TEST(EconAnalysisGolden, BorrowingExample) {
  // A loan of the capital, its interest and principal rows in the yearly blocks.
  expect_golden_report(kSource / "examples/economics_borrowing.dat",
                       kSource / "tests/golden/econ/economics_borrowing.report");
}

TEST(EconAnalysisGolden, BurnZonesExample) {
  // Three burn zones developed one after another.
  expect_golden_report(kSource / "examples/economics_burn_zones.dat",
                       kSource / "tests/golden/econ/economics_burn_zones.report");
}

TEST(EconAnalysisGolden, SecondaryOilExample) {
  // Pre-project oil by year: the released oil of the windfall tax.
  expect_golden_report(kSource / "examples/economics_secondary_oil.dat",
                       kSource / "tests/golden/econ/economics_secondary_oil.report");
}

TEST(EconAnalysisGolden, PlotsExampleWithItsPlotFile) {
  // Two plotted cases: the report and the six plot pages.
  expect_golden_report(kSource / "examples/plots.dat", kSource / "tests/golden/econ/plots.report",
                       kSource / "tests/golden/plot/plots_example.txt");
}

TEST(EconAnalysisGolden, EdgeCases) {
  // 50 project years and a 50-year life, a start date of 1980.5 under ACRS
  // (year 1 capital not depreciated), state 50, a first repayment year after
  // the last, 12 months of working capital; then one project year of 16 API
  // oil: no windfall tax, payout 0, rate of return 1000.
  expect_golden_report(kSource / "tests/golden/econ/edge_cases.dat", kSource / "tests/golden/econ/edge_cases.report");
}

}  // namespace
}  // namespace pyrald
