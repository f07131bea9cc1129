// The economic input of whole cases: which records are read, the fatal
// range errors, the report forms, and what a second case keeps and clears.
#include <gtest/gtest.h>

#include <string>

#include "run/case_loop.h"
#include "io/fatal.h"
#include "support/reservoir_fixture.h"

namespace pyrald {
namespace {

// The worked example's reservoir with economics asked for; pay of 40 ft in
// burn zones of at most `zone` ft.
std::string reservoir(int zone = 0) {
  return "ECONOMIC CASE\n0 0 0 1\n1000. 500. 0.\n" + std::string(zone ? "40." : "20.") +
         " 500. 0.30\n0.70 0. 0.30\n25. 100. 1.05 1.0\n160. 8. 0. -1. 0. " +
         std::to_string(zone) + "\nECONOMIC TITLE\n";
}

// Everything after the control record and the loan record, with NPRJYR
// years of pattern starts.
std::string middle(int years, const std::string& starts = "") {
  std::string s =
      "0 0 0 0 0 0\n0 0 0 0 0\n0 0 0\n1 0 1 0\n0.1 0.05 0 0 0.46 0 0 0\n0 0 0 1985 0\n0 0 0\n"
      "0 0 0 0 0 0\n";
  if (!starts.empty()) return s + starts + "\n";
  for (int i = 0; i < years; ++i) s += i == 0 ? "1 " : "0 ";
  return s + "\n";
}

struct DeckRun {
  std::unique_ptr<RunState> st = testing::make_state();
  DeckRun() { st->units.scratch = ScratchFile::create(); }
  void deck(const std::string& text) {
    st->units.deck = InputUnit::from_string("deck.dat", text);
    DeckWarnings warnings;
    run_cases(*st, warnings);
  }
  std::string report() { return testing::report(*st); }
};

TEST(EconInput, RecordsReadOnlyWhenAskedFor) {
  DeckRun r;
  // No loan, no price records, tangible records for years 3 and 1 with a
  // count of 2, a negative intangible count.
  r.deck(reservoir() + "5 42 8 0 0 0 2 -1 0 0 0\n" + middle(5) +
         "3 7000. 8000. 9000.\n1,,100000. /\nEND\n");
  const EconData& e = r.st->econ;
  EXPECT_EQ(e.s.PCTBOR, 20.0f);
  EXPECT_EQ(e.s.RATDBT, 15.0f);
  EXPECT_EQ(e.s.IRPAY1, 1);
  EXPECT_EQ(e.s.IRPAY2, 5);
  EXPECT_EQ(e.y.TANPM[0], 100000.0f);
  EXPECT_EQ(e.y.TANPL[0], 0.0f);  // a null value leaves the entry as cleared
  EXPECT_EQ(e.y.TANPM[1], 0.0f);
  EXPECT_EQ(e.y.TANPM[2], 8000.0f);
  const std::string rep = r.report();
  EXPECT_NE(rep.find("\r\n  PERCENT OF CAPITAL BORROWED .........         0  PERCENT \r\n"),
            std::string::npos);
  EXPECT_EQ(rep.find("INTEREST RATE ON DEBT"), std::string::npos);
  EXPECT_NE(rep.find("\r\n  OIL PRICE ...........................  $/BBL         21.32      26.65      31.98"),
            std::string::npos);
  EXPECT_NE(rep.find("STATE CODE ..........................      TX\r\n"), std::string::npos);
  // Years 1 and 2 of the tangible schedule, not year 3; the intangible heading alone.
  EXPECT_NE(rep.find("\r\n            1           0.00      100000.00           0.00"
                     "\r\n            2           0.00           0.00           0.00\r\n\r\n\r\n"
                     "                   INTANGIBLE CAPITAL INVESTMENT SCHEDULE, $\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(rep.find("8000.00"), std::string::npos);
  // Schedule reports are not asked for.
  EXPECT_EQ(rep.find("PATTERN LIFE IS:"), std::string::npos);
}

TEST(EconInput, BorrowingPricesAndWellsForms) {
  DeckRun r;
  r.deck(reservoir() + "3 53 0 1 0 1 0 0 0 0 1\n25. 12. 2 8\n" +
         "0 0 0 0 0 0\n0 0 0 0 0\n0 0 0\n0 0 0 0\n0 0 0 0 0 0 7 0\n0 0 0 0 0\n0 0 0\n"
         "0 0 0 0 0 0\n1 0 0\n10 60 70\n15000 18000 21000\n0 0 0\n0.05 0.06 0.07\nEND\n");
  const std::string rep = r.report();
  EXPECT_NE(rep.find("\r\n  PERCENT OF CAPITAL BORROWED .........    25.000  PERCENT "
                     "\r\n  INTEREST RATE ON DEBT ...............    12.000  PERCENT "
                     "\r\n  FIRST YEAR OF PRINCIPAL REPAYMENT ...         2"
                     "\r\n  LAST YEAR OF PRINCIPAL REPAYMENT ....         8\r\n"),
            std::string::npos);
  // No wells per pattern: the control block ends with the depth and there
  // are no capital items; the deck's low and high prices are replaced.
  EXPECT_NE(rep.find("RESERVOIR DEPTH .....................    1000.0  FEET\r\n  COMPRESSOR"),
            std::string::npos);
  EXPECT_EQ(rep.find("MAJOR CAPITAL ITEMS"), std::string::npos);
  EXPECT_NE(rep.find("DEPRECIATION TIME (STRAIGHT LINE) ...      7.00  YEARS   "),
            std::string::npos);
  EXPECT_NE(rep.find("STATE CODE ..........................    NONE"), std::string::npos);
  EXPECT_NE(rep.find("OIL PRICE ...........................  $/BBL         48.00      60.00      72.00"),
            std::string::npos);
  // Price 60 with no state: costs at factor 1.
  EXPECT_NE(rep.find("FIXED OPERATING COST PER PATTERN ....  $/YR         15000.     18000.     21000."),
            std::string::npos);
  EXPECT_NE(rep.find("PATTERN LIFE IS:"), std::string::npos);
}

TEST(EconInput, CostsPrintedAtTheCostLevelOfThePrice) {
  DeckRun r;  // TX, price 60: F3 = 1.2 on the costs, not on the oil price
  r.deck(reservoir() + "3 42 8 0 0 1 0 0 0 0 0\n" + middle(3) +
         "0 60 0\n10000 20000 30000\n0 0 0\n0 0 0\nEND\n");
  const std::string rep = r.report();
  EXPECT_NE(rep.find("FIXED OPERATING COST PER PATTERN ....  $/YR         12000.     24000.     36000."),
            std::string::npos);
  EXPECT_NE(rep.find("VARIABLE OPERATING COST .............  $/BBL         3.000      3.600      4.200"),
            std::string::npos);
}

TEST(EconInput, OutOfRangeCountsAndIndicesAreFatal) {
  struct Case { std::string records, what, value; };
  const Case cases[] = {
      {"0 42 8 0 0 0 0 0 0 0 0\n", "NPRJYR must be 1 to 50", "'0'"},
      {"51 42 8 0 0 0 0 0 0 0 0\n", "NPRJYR must be 1 to 50", "'51'"},
      {"5 54 8 0 0 0 0 0 0 0 0\n", "ISTATE must be at most 53", "'54'"},
      {"5 42 8 0 0 0 51 0 0 0 0\n", "NTANG must be at most 50", "'51'"},
      {"5 42 8 0 0 0 0 51 0 0 0\n", "NINTG must be at most 50", "'51'"},
      {"5 42 8 0 0 0 1 0 0 0 0\n" + middle(5) + "0 1. 2. 3.\n", "pattern year must be 1 to 50", "'0'"},
      {"5 42 8 0 0 0 0 1 0 0 0\n" + middle(5) + "51 1. 2. 3.\n", "pattern year must be 1 to 50",
       "'51'"},
  };
  for (const Case& c : cases) {
    DeckRun r;
    try {
      r.deck(reservoir() + c.records + "END\n");
      ADD_FAILURE() << "no error for " << c.records;
    } catch (const FatalError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.value), std::string::npos) << msg;
      EXPECT_NE(msg.find("deck.dat record "), std::string::npos) << msg;
      EXPECT_LE(msg.find('\n'), 80u) << msg;  // the first line fits the console
    }
  }
}

// What a second economic case finds from the first: the scalars as the first
// case left them (after its defaults), the state text, the flags of the
// control record; what it does not find: yearly arrays beyond its years,
// the later-zone starts, released and pre-project oil.
TEST(EconInput, SecondCaseKeepsScalarsAndClearsYearlyArrays) {
  DeckRun r;
  r.deck(reservoir(20) + "20 42 8 1 0 1 0 0 0 1 0\n0 0 0 0 0 0\n0 0 0 0 0\n0 0 0\n1 0 1 0\n"
         "0.1 0.05 0 0 0.46 0 0 0\n0 0 0 1985 0\n10 0 12\n" + std::string(20, ' ') +
         "20*3.\n0 0 0 0 0 0\n1 19*0\n0 30 0\n0 0 0\n0 0 0\n0 0 0\nEND\n");
  EconData& e = r.st->econ;
  ASSERT_EQ(r.st->cc.NBZ, 2);
  float later = 0;
  for (float p : e.PATZON) later += p;
  ASSERT_GT(later, 0.0f) << "the first case should develop a second zone";
  ASSERT_EQ(e.SECOIL[10], 3.0f);
  const float capcmp = e.s.CAPCMP;

  // Four years, state 0, flags and decline data left out.
  r.deck(reservoir() + "4,0,,,,,,,0,0,0\n, , , , , ,\n0 0 0 0 0\n0 0 0\n1 0 1 0\n"
         "0.1 0.05 0 0 0.46 0 0 0\n0 0 0 1985 0\n, , ,\n0 0 0 0 0 0\n1 1 0 0\n0 30 0\n0 0 0\n"
         "0 0 0\n0 0 0\nEND\n");
  EXPECT_EQ(e.s.ISTATE, 42);  // from the first case's state text
  EXPECT_EQ(e.s.CAPCMP, capcmp);
  EXPECT_EQ(e.s.IPRTEC, 1);
  EXPECT_EQ(e.s.SECBAS, 10.0f);
  EXPECT_FLOAT_EQ(e.s.SECDCL, 0.12f);  // the first case's 12 percent, now computed from
  EXPECT_NE(e.SECOIL[0], 3.0f);
  for (int i = 4; i < kYears; ++i) {
    EXPECT_EQ(e.SECOIL[i], 0.0f) << i;
    EXPECT_EQ(e.RELOIL[i], 0.0f) << i;
    EXPECT_EQ(e.y.PATNEW[i], 0.0f) << i;
  }
  for (float p : e.PATZON) EXPECT_EQ(p, 0.0f);
  const std::string rep = r.report();
  EXPECT_NE(rep.rfind("STATE CODE ..........................      TX"), std::string::npos);
}

}  // namespace
}  // namespace pyrald

namespace pyrald {
namespace {

// The analysis works with the startup costs in MM$ on a copy: a later case
// that leaves them out finds them as the deck gave them, in $1000.
TEST(EconInput, ALaterCaseKeepsTheStartupCostsAsGiven) {
  DeckRun r;
  std::string given = middle(3);
  std::string left_out = middle(3);
  given.replace(given.find("\n0 0 0\n1 0 1 0"), 6, "\n0 123.4 0");
  left_out.replace(left_out.find("\n0 0 0\n1 0 1 0"), 6, "\n0,,0");
  r.deck(reservoir() + "3 42 8 0 0 0 0 0 0 0 0\n" + given + "END\n" + reservoir() +
         "3 42 8 0 0 0 0 0 0 0 0\n" + left_out + "END\n");
  EXPECT_EQ(r.st->econ.s.STRTUP, 123.4f);
  const std::string rep = r.report();
  const std::string line = "PROJECT STARTUP COSTS................     123.4  $1000";
  const std::size_t first = rep.find(line);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(rep.find(line, first + 1), std::string::npos);
}

}  // namespace
}  // namespace pyrald
