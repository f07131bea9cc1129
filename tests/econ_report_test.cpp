// The economic reports: yearly blocks of ten years, loan rows, separators,
// the undiscounted totals and cash-flow table, and the summary blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/econ_fixture.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::steady_project;

// Counts occurrences by restarting the search one character past each hit, so overlapping matches
// count too. The tests use it on "\f\r" to count page ejects and on row labels to count printed
// rows.
std::size_t count(const std::string& s, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// The report's lines without their carriage-control bytes.
std::vector<std::string> lines_of(const std::string& report) {
  // Works on a copy because the page ejects are rewritten before the split; the caller's report
  // keeps its bytes for searches on "\f\r" or "\r\n".
  std::string s = report;
  // A page eject ends the line before it, as a line feed does.
  for (std::size_t p; (p = s.find("\f\r")) != std::string::npos;) s.replace(p, 2, "\r\n");
  // A report that opens with a page eject or a line break would otherwise give an empty first
  // entry. With it dropped, lines[0] is the first printed line, which the mean-value test relies
  // on for its fixed indices.
  if (s.rfind("\r\n", 0) == 0) s.erase(0, 2);
  std::vector<std::string> out;
  std::size_t start = 0;
  // Blank lines stay in the result as empty strings, so an index is a true line position within
  // the report.
  for (std::size_t end; (end = s.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(s.substr(start, end - start));
  // The text after the last line break is kept as well; it is an empty string when the report ends
  // with a break.
  out.push_back(s.substr(start));
  return out;
}

// Keeps report order, so with several yearly blocks entry 0 belongs to the first block. Searching
// backwards from position 0 can match only at the start of the line, which makes this a prefix
// test.
std::vector<std::string> starting_with(const std::vector<std::string>& lines, std::string_view head) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) out.push_back(l);
  return out;
}

TEST(EconReport, SevenYearsMakeOneBlockOfSevenColumns) {
  auto b = steady_project(7);
  b->ed.s.IPRTEC = 1;
  b->econ();
  b->oute();
  const std::string rep = b->report();
  // One block page, the totals page, the summary page.
  EXPECT_EQ(count(rep, "\f\r"), 3u);
  const auto lines = lines_of(rep);
  // The six blanks after the dashes are part of the prefix, so that only the year headings match
  // and not other dashed rules.
  const auto years = starting_with(lines, "------------------------      ");
  ASSERT_EQ(years.size(), 1u);
  EXPECT_EQ(years[0], "------------------------                      1       2       3       4       5       6       7");
  // The separators indent 41 columns and each year then takes 8, two blanks and six dashes; hence
  // 43 blanks before the first dash.
  const auto seps = starting_with(lines, std::string(43, ' ') + "---");
  ASSERT_EQ(seps.size(), 4u);
  // Seven "---" pairs, then the two blanks before the first unused A3.
  EXPECT_EQ(seps[0], std::string(41, ' ') + "  ------  ------  ------  ------  ------  ------  ------  ");
  const auto oil = starting_with(lines, " GROSS OIL PRODUCTION, MBBL");
  ASSERT_EQ(oil.size(), 1u);
  EXPECT_EQ(oil[0], " GROSS OIL PRODUCTION, MBBL .............   100.0   100.0   100.0   100.0   100.0   100.0   100.0");
  // Labels fill the first 41 columns, so columns 41 to 48 hold year 1.
  EXPECT_EQ(starting_with(lines, " MEAN PRICE OF OIL, $/BBL")[0].substr(41, 8), "   30.00");
  EXPECT_EQ(starting_with(lines, " ANNUAL NET INCOME LIMIT PRICE")[0].substr(41),
            "    0.00    0.00    0.00    0.00    0.00    0.00    0.00");
  // No loan rows without borrowing.
  EXPECT_EQ(rep.find("DEBT INTEREST COST"), std::string::npos);
  EXPECT_EQ(rep.find("UNAMORTIZED LOAN"), std::string::npos);
  // The cash-flow table stops at the economic life.
  EXPECT_EQ(starting_with(lines, "  7   1991.    0.5645").size(), 1u);
}

TEST(EconReport, TwentyFiveYearsMakeBlocksOfTenTenAndFive) {
  auto b = steady_project(25);
  b->ed.s.IPRTEC = 1;
  b->ed.s.IBORRW = 1;
  b->econ();
  b->oute();
  const std::string rep = b->report();
  // Three block pages, then the totals page and the summary page.
  EXPECT_EQ(count(rep, "\f\r"), 5u);
  const auto lines = lines_of(rep);
  const auto years = starting_with(lines, "------------------------      ");
  ASSERT_EQ(years.size(), 3u);
  // Cutting at column 39 leaves just the year numbers, each right-aligned in 8 columns.
  EXPECT_EQ(years[1].substr(39), "      11      12      13      14      15      16      17      18      19      20");
  EXPECT_EQ(years[2], "------------------------                     21      22      23      24      25");
  // Ten columns end with the group; five end with the blanks of the next 2X.
  const auto seps = starting_with(lines, std::string(43, ' ') + "---");
  // Four separators in each of the three blocks, so seps[8] is the first one of the five-year
  // block.
  ASSERT_EQ(seps.size(), 12u);
  // 41 + 10 x 8 = 121, with no trailing blanks after a full block.
  EXPECT_EQ(seps[0].size(), 121u);
  EXPECT_EQ(seps[8].size(), 41u + 5 * 8 + 2);
  // The loan rows of every block.
  EXPECT_EQ(count(rep, " ANNUAL DEBT INTEREST COST, MM$ ........."), 3u);
  EXPECT_EQ(count(rep, " ANNUAL UNAMORTIZED LOAN, MM$ ..........."), 3u);
  // Printing changes no record: the volumes and the price keep the analysis's units.
  EXPECT_FLOAT_EQ(b->er.p.OILPRD[24], 100000.0f);
  EXPECT_FLOAT_EQ(b->ed.y.PGAS[24], 900000.0f);
  EXPECT_FLOAT_EQ(b->er.p.OILPRC[24], 30e-6f);
}

TEST(EconReport, SummaryOnlyWithoutThePrintOption) {
  auto b = steady_project(7);
  b->econ();
  b->oute();
  const std::string rep = b->report();
  // The summary page is the single eject: neither yearly blocks nor the totals page are printed.
  EXPECT_EQ(count(rep, "\f\r"), 1u);
  EXPECT_EQ(rep.find("UNDISCOUNTED"), std::string::npos);
  EXPECT_NE(rep.find("\r\n   PRODUCTION SUMMARY\r\n   ------------------\r\n"), std::string::npos);
  EXPECT_NE(rep.find("\r\n    PROJECT ECONOMIC LIFE ..................       7.0  YEARS \r\n"), std::string::npos);
  // 7 years of 100 MBBL each.
  EXPECT_NE(rep.find("\r\n    CUMULATIVE OIL PRODUCED ................      700.  MBBL  \r\n"), std::string::npos);
  EXPECT_NE(rep.find("\r\n    CUMULATIVE AIR/OIL RATIO ...............     10.00  MSCF/B\r\n"), std::string::npos);
  EXPECT_NE(rep.find("\r\n    AVERAGE MONETARY DISCOUNT RATE .........     10.00  PCNT  \r\n"), std::string::npos);
  // Analysis units are kept.
  EXPECT_FLOAT_EQ(b->er.p.OILPRD[0], 100000.0f);
  EXPECT_FLOAT_EQ(b->er.p.OILPRC[0], 30e-6f);
}

TEST(EconReport, OutcomeCodesAndRatiosWithoutADivisor) {
  auto b = steady_project(3);
  b->econ();
  ResultScalars& r = b->er.r;
  // The results are overwritten between econ() and oute(), which shows that oute() prints the
  // stored values without computing them again. The rate of return comes out as the stored number,
  // for 1000 here and for -1 below.
  r.RORPCT = 1000.0f;
  r.PVNOIL = 0.0f;
  // All three are cleared together to leave the profit to investment ratio no divisor; like the
  // two figures per net oil, it must then print as 0.000.
  r.PVWRKC = r.PVTANC = r.PVINTC = 0.0f;
  b->oute();
  std::string rep = b->report();
  EXPECT_NE(rep.find("\r\n    MEAN DCF RATE OF RETURN ................   1000.00  PCNT  "), std::string::npos);
  EXPECT_NE(rep.find("\r\n    DISCOUNTED COST PER DISC NET OIL .......     0.000  $/BBL \r\n"), std::string::npos);
  EXPECT_NE(rep.find("\r\n    MEAN DCF PROFIT PER DISC NET OIL .......     0.000  $/BBL \r\n"), std::string::npos);
  EXPECT_NE(rep.find("\r\n    MEAN DCF PROFIT TO INVESTMENT RATIO ....     0.000  P/I   \r\n"), std::string::npos);

  auto c = steady_project(3);
  c->econ();
  c->er.r.RORPCT = -1.0f;
  c->er.r.DCFSD = 1.0f;
  c->er.r.DCFAT = 2.0f;
  c->oute();
  rep = c->report();
  EXPECT_NE(rep.find("\r\n    MEAN DCF RATE OF RETURN ................     -1.00  PCNT  "), std::string::npos);
  // 2.0 - 1.22 x 1.0 = 0.780, and on the high side 2.0 + 1.43 x 1.0 = 3.430.
  EXPECT_NE(rep.find("\r\n    90 PCNT CONFIDENCE DCF .................     0.780  MM$   \r\n"), std::string::npos);
  EXPECT_NE(rep.find("\r\n    10 PCNT CONFIDENCE DCF .................     3.430  MM$   \r\n"), std::string::npos);
}

TEST(EconReport, MeanValueTableComesFirstWithTheFullPrintOption) {
  auto b = steady_project(3);
  b->ed.s.IPRTEC = 2;
  b->econ();
  // oute() is not called: the mean-value table is written during econ() itself.
  const std::string rep = b->report();
  ASSERT_EQ(rep.rfind("\f\r", 0), 0u);
  const auto lines = lines_of(rep);
  EXPECT_EQ(lines[0], "                                   PROJECT MEAN VALUES");
  EXPECT_EQ(lines[7], "   1   1000000.   500000.     30.00   200000.     3.000     0.070    50000.     0.125");
  EXPECT_EQ(lines[8], "   2         0.        0.     30.00   200000.     3.000     0.070    50000.     0.125");
}

}  // namespace
}  // namespace pyrald
