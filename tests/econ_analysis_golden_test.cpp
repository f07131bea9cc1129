// Whole reports of economic decks, byte for byte. The golden files were made
// by the program; their key lines (loan rows, depreciation, payout, rate of
// return, present-value factors) were checked by hand against the rules, and
// every stored result against a separate implementation of the analysis.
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

TEST(EconAnalysisGolden, EdgeCases) {
  // 50 project years and a 50-year life, a start date of 1980.5 under ACRS
  // (year 1 capital not depreciated), state 50, a first repayment year after
  // the last, 12 months of working capital; then one project year of 16 API
  // oil: no windfall tax, payout 0, rate of return 1000.
  expect_golden_report(kSource / "tests/golden/econ/edge_cases.dat", kSource / "tests/golden/econ/edge_cases.report");
}

}  // namespace
}  // namespace pyrald
