// The pattern reports: summary, recovery table and production table.
#include <gtest/gtest.h>

#include "combustion/pattern_report.h"
#include "combustion/pattern_sizing.h"
#include "support/reservoir_fixture.h"

namespace pyrald {
namespace {

using testing::make_state;
using testing::report;
using testing::set_worked_example;

// The search resumes one character after each hit, so overlapping matches count too. The tests use
// it on the form feed pair to count pages.
std::size_t count(const std::string& s, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// The summary of a case with no results: each value is zero, in its own field width. Lines begin
// with their line break instead of ending with it, so the pieces of a report can be joined as they
// are. The trailing blanks belong to the layout and are compared as well.
constexpr std::string_view kEmptySummary =
    "\f\r"
    "\r\n PATTERN REPORT"
    "\r\n --------------"
    "\r\n  INJECTION PRESSURE ................       0.0  PSIA    "
    "\r\n  AIR INJECTION RATE ................       0.0  MSCF/D  "
    "\r\n  AIR REQUIREMENT ...................    0.0000  MSCF/FT3"
    "\r\n  AIR / FUEL RATIO ..................       0.0  MSCF/STB"
    "\r\n  WATER / AIR RATIO .................       0.0  STB/MSCF"
    "\r\n  MAXIMUM VOLUME SWEPT ..............    0.0000  FRACTN"
    "\r\n  DISCHARGE PRESSURE ................       0.0  PSIA    "
    "\r\n  COMPRESSOR HORSEPOWER .............       0.0  HP      "
    "\r\n  INITIAL OIL IN PLACE/BURN ZONE ....       0.0  MSTB    "
    "\r\n  PATTERN AREA ......................      0.00  ACRES "
    "\r\n  OIL RECOVERY ......................    0.0000  FRACTN"
    "\r\n"
    "\r\n";

// Begins with a line break because it continues the summary's page. The last line has none after
// it; a first table row would bring its own.
constexpr std::string_view kRecoveryHeading =
    "\r\n                        COMBUSTION PATTERN RECOVERY REPORT (FOR ONE BURN ZONE)"
    "\r\n                        ------------------------------------------------------"
    "\r\n      TIME  OIL RATE  CUM OIL  CUM WASTE CUM WATER  CUM AIR   CUM WATER  CUM RATIO  "
    "FRAC PAT   OIL RECV           "
    "\r\n     YEARS    STB/D  PROD,MSTB GAS,MMSCF PROD,MSTB INJ,MMSCF   INJ,MSTB   AIR/OIL  "
    "VOL BURNED  FRACTION           "
    "\r\n     -----  -------- --------- --------- --------- ---------  ---------  ---------  "
    "--------   --------           ";

// Has no leading line break, since what comes before it depends on the print control: a plain line
// break on the summary's page, or a form feed and line break after the recovery table.
constexpr std::string_view kProductionHeading =
    "              PATTERN PRODUCTION/INJECTION REPORT (FOR ONE BURN ZONE)"
    "\r\n              -------------------------------------------------------"
    "\r\n"
    "\r\n       TIME    OIL    WASTE GAS  WATER PROD  AIR INJ  WAT INJ   CUM OIL   RECOVERY   "
    "\r\n      YEARS   STB/D     MSCF/D     STB/D     MSCF/D    STB/D      MBBL    FRACTION   "
    "\r\n      -----  -------  ---------  ---------  --------  -------  ---------  --------   ";

// Compares the whole report, so an extra row, blank or page break anywhere would fail it. With an
// empty schedule both tables shrink to their headings.
TEST(Outr, NoScheduleGivesHeadingsOnly) {
  auto st = make_state();
  testing::run_outr(*st);
  EXPECT_EQ(report(*st), std::string(kEmptySummary) + "\r\n" + std::string(kProductionHeading));

  auto with_table = make_state();
  with_table->cc.IWRIT = 1;
  testing::run_outr(*with_table);
  EXPECT_EQ(report(*with_table), std::string(kEmptySummary) + std::string(kRecoveryHeading) +
                                     "\f\r\r\n" + std::string(kProductionHeading));
}

// run_resv has to come before run_outr, because it produces the schedule that the tables print.
// The checks pick out the summary values, the first and last rows, and the joints between the
// parts.
TEST(Outr, WorkedExampleTables) {
  auto st = make_state();
  set_worked_example(*st);
  st->cc.IWRIT = 1;
  testing::run_resv(*st);
  testing::run_outr(*st);
  const std::string r = report(*st);
  // The same recovery must appear in the last row of both tables, which ties the summary to the
  // schedule's final entry.
  EXPECT_NE(r.find("\r\n  OIL RECOVERY ......................    0.3309  FRACTN\r\n"), std::string::npos);
  EXPECT_NE(r.find("\r\n  WATER / AIR RATIO .................       1.0  STB/MSCF\r\n"), std::string::npos);
  EXPECT_NE(r.find("\r\n  PATTERN AREA ......................     40.00  ACRES \r\n"), std::string::npos);
  // Recovery table: 24 rows, the first all zero; then the production table
  // on a new page.
  EXPECT_NE(r.find("\r\n  1   0.00      0.0        0.         0.        0.       0.         0.      "
                   "0.00     0.0000     0.0000\r\n  2   0.25"),
            std::string::npos);
  // The last row can be checked by hand: 3474 MMSCF of air over 410.7 MSTB of oil is 8.46
  // MSCF/STB. Oil shows as 411. here because this column has no decimals, and as 410.7 in the
  // production table.
  EXPECT_NE(r.find("\r\n 24  10.50     68.6      411.      3114.     3550.    3474.      1737.      "
                   "8.46     0.4053     0.3309\f\r\r\n              PATTERN PRODUCTION"),
            std::string::npos);
  // Production rows end with the two blanks before the unused field.
  EXPECT_NE(r.find("\r\n  1    0.00      0.0       0.0        0.0       0.0      0.0        0.0     "
                   "0.0000  \r\n"),
            std::string::npos);
  // ends_with also proves that nothing follows row 24, not even a line break.
  EXPECT_TRUE(r.ends_with("\r\n 24   10.50     68.6     842.1      959.9     939.5    469.7      "
                          "410.7     0.3309  "));
  // One page holds the summary with the recovery table, the other the production table.
  EXPECT_EQ(count(r, "\f\r"), 2u);
}

TEST(Outr, PrintControlZeroOrNegativeSkipsTheRecoveryTable) {
  // The negative value matters: a test for nonzero would pass at 0 but print the table at -1.
  for (int32_t iwrit : {0, -1}) {
    auto st = make_state();
    set_worked_example(*st);
    st->cc.IWRIT = iwrit;
    testing::run_resv(*st);
    testing::run_outr(*st);
    const std::string r = report(*st);
    EXPECT_EQ(r.find("RECOVERY REPORT"), std::string::npos);
    // Without the recovery table there is no second page break, so just the summary's own form
    // feed remains.
    EXPECT_EQ(count(r, "\f\r"), 1u);
    // The production table follows the summary on the same page.
    EXPECT_NE(r.find("FRACTN\r\n\r\n\r\n              PATTERN PRODUCTION"), std::string::npos);
  }
}

}  // namespace
}  // namespace pyrald
