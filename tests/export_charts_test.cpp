// The report charts: round axes and grouped labels, styles that stay apart,
// the NPV profile against the analysis's own DCF on every example deck, the
// cash-flow and NPV charts, and the HTML page of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "econ_analysis/npv_profile.h"
#include "export/case_charts.h"
#include "export/chart.h"
#include "export/html_report.h"
#include "export/sweep_charts.h"
#include "support/csv_reader.h"
#include "support/deck_cases.h"
#include "support/run_binary.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

using testing::xml_problem;

// A value that rounds to nothing at its decimals must lose its sign too: -0.0001 at two decimals
// prints as 0.00, not -0.00. Otherwise the separators count from the decimal point, so 999 has
// none and 1000 has one.
TEST(ChartLabels, GroupThousandsWithoutMinusZero) {
  struct Case {
    double v;
    int decimals;
    const char* text;
  } cases[] = {{0, 0, "0"},          {-0.0001, 2, "0.00"},      {999, 0, "999"},  {1000, 0, "1,000"},
               {-44123.46, 1, "-44,123.5"}, {1234567, 0, "1,234,567"}, {0.0125, 4, "0.0125"},
               {500000000, 0, "500,000,000"}};
  for (const Case& c : cases) EXPECT_EQ(grouped_number(c.v, c.decimals), c.text) << c.v;
}

TEST(ChartLabels, ShortNumbersKeepSensibleDigitsAndCountsTheirNumber) {
  struct Case {
    double v;
    int significant;
    const char* text;
  } cases[] = {{539.37, 4, "539.4"},   {0.24000001f, 6, "0.24"}, {2500, 6, "2,500"},  {1e6, 6, "1,000,000"},
               {12345.678, 4, "12,346"}, {-0.0125, 4, "-0.0125"}, {4.0, 4, "4"},     {0, 4, "0"},
               {2.411f, 4, "2.411"},    {-1.5, 6, "-1.5"}};
  for (const Case& c : cases) EXPECT_EQ(short_number(c.v, c.significant), c.text) << c.v;
  EXPECT_EQ(counted(1, "year"), "1 year");
  EXPECT_EQ(counted(0, "year"), "0 years");
  EXPECT_EQ(counted(15, "project year"), "15 project years");
}

// The step must be round and leave at most max_steps intervals once the ends are widened to whole
// steps. For 0 to 15 with ten steps allowed, a step of 1 needs fifteen, so 2 is taken and the top
// moves out to 16.
TEST(ChartAxes, RoundStepsThatFitTheData) {
  struct Case {
    double lo, hi;
    int max_steps;
    double want_lo, want_hi, want_step;
  } cases[] = {
      {0, 44000, 9, 0, 45000, 5000},  // not the 68,000 of a line-printer scale
      {0, 8, 8, 0, 8, 1},
      {0, 0.8f, 8, 0, 0.8, 0.1},      // a float a little above 0.8
      {-2.4, 2.2, 8, -3, 3, 1},
      {0, 15, 10, 0, 16, 2},
      {0, 0, 8, 0, 1, 0.2},           // no range: still an axis
      {5, 5, 8, 4.4, 5.6, 0.2},
  };
  for (const Case& c : cases) {
    // The last argument lets both ends move outwards to a multiple of the step; the years axis
    // below passes false and keeps its ends.
    const ChartAxis a = round_chart_axis(c.lo, c.hi, c.max_steps, true);
    EXPECT_NEAR(a.lo, c.want_lo, 1e-9) << c.lo << " " << c.hi;
    EXPECT_NEAR(a.hi, c.want_hi, 1e-9) << c.lo << " " << c.hi;
    EXPECT_NEAR(a.step, c.want_step, 1e-12) << c.lo << " " << c.hi;
    // An axis of n steps has n + 1 ticks, so 0 to 45,000 by 5,000 gives ten ticks for a limit of
    // nine steps.
    EXPECT_LE(a.ticks().size(), static_cast<std::size_t>(c.max_steps) + 1);
  }
  // Fixed ends keep their place; the ticks are the whole steps between.
  const ChartAxis years = round_chart_axis(-0.6, 15.6, 10, false);
  EXPECT_EQ(years.lo, -0.6);
  // With ten steps allowed over 16.2 years the step is 2. The first multiple inside the range is
  // 0, and the last is 14 because 16 lies beyond 15.6.
  EXPECT_EQ(years.ticks().front(), 0);
  EXPECT_EQ(years.ticks().back(), 14);
}

// A style counts as taken only when colour, marker and dash all repeat, so series may share a
// colour as long as one of the others differs.
TEST(ChartStyles, NoTwoOfTheFirst160Alike) {
  std::set<std::tuple<std::string, char, std::string>> seen;
  for (std::size_t i = 0; i < 160; ++i) {
    const SeriesStyle s = distinct_style(i);
    // insert() reports false for a combination already in the set, which makes i the first index
    // to repeat an earlier style.
    EXPECT_TRUE(seen.insert({s.colour, s.marker, s.dash}).second) << i;
  }
}

using testing::example_decks;
using testing::run_deck_cases;

TEST(NpvProfile, AtTheCasesOwnRateItIsThePrintedMeanDcfOnEveryExampleDeck) {
  int economic_cases = 0;
  for (const auto& deck : example_decks()) {
    run_deck_cases(deck, [&](const CaseIdentity& id, const RunState& st) {
      if (!id.economics) return;
      ++economic_cases;
      EXPECT_EQ(npv_at_rate(st.econ, st.er, st.econ.s.DISCNT), st.er.r.DCFAT) << deck << " case " << id.number;
      // The chart's point at that rate is the same figure, and the curve
      // falls as the rate rises where every flow after year 1 is positive.
      const Chart c = npv_profile_chart(st);
      ASSERT_FALSE(c.marks.empty());
      EXPECT_EQ(c.marks[0].y.value(), st.er.r.DCFAT);
      ASSERT_EQ(c.series.size(), 2u);
      ASSERT_EQ(c.series[1].data_name, "npv");  // the report's curve beside the standard one
      EXPECT_GE(c.series[1].points.back().x, 20.0) << deck;
      bool found = false;
      for (const ChartPoint& p : c.series[1].points)
        if (p.x == static_cast<float>((long double)st.econ.s.DISCNT * 100)) found = p.y == st.er.r.DCFAT;
      EXPECT_TRUE(found) << deck << " case " << id.number;
      // The undiscounted end of the profile is the startup cost and the
      // flows summed as the analysis sums them.
      const float at_zero = npv_at_rate(st.econ, st.er, 0.0f);
      if (st.econ.s.FINFL == 0.0f) {
        EXPECT_EQ(at_zero, st.er.c.CUMATC[year_count(st.econ.s.NYRS) - 1]) << deck;
      }
    });
  }
  EXPECT_GE(economic_cases, 6);
}

TEST(NpvProfile, SummaryCsvNpvAtTheCasesOwnRateIsItsMeanDcf) {
  testing::TempDir dir;
  int checked = 0;
  for (const auto& deck : example_decks()) {
    // Each deck gets output names of its own because all the runs share one temporary directory.
    const std::string out = "csv-" + deck.stem().string();
    const auto r = testing::run_pyrald(dir.path(), {"--csv", out, deck.string(), out + ".txt", out + ".plt"});
    // Status 1 still leaves a summary to read; the tests below expect 2 from a run that was
    // refused or stopped by an error.
    ASSERT_LE(r.status, 1) << r.err;
    const auto t = testing::parse_csv_table(testing::read_file(dir / out / "summary.csv"));
    for (const auto& row : t.rows) {
      if (row.at("economic_results") != "true") continue;
      const std::string rate = row.at("discount_rate_pct");
      // The rate's text is put into the column name as it stands, so a rate of 10 looks for
      // npv_10_pct_mmusd. A case whose rate has no such column is passed over, and the count at
      // the end guards against passing over too many.
      const std::string column = "npv_" + rate + "_pct_mmusd";
      if (!row.count(column)) continue;
      // The two cells are compared as text, so they must agree in their number of decimals as well
      // as in value.
      EXPECT_EQ(row.at(column), row.at("mean_dcf_mmusd")) << deck << " case " << row.at("case");
      ++checked;
    }
  }
  EXPECT_GE(checked, 4);
}

TEST(CaseCharts, CashFlowsStartWithTheStartupCostAndMarkThePayout) {
  auto st = std::make_unique<RunState>();
  st->econ.s.NYRS = 3;
  st->econ.s.NPRJYR = 5;
  st->econ.s.STRTUP = 500.0f;  // $1000, as the case data keep it: 0.5 MM$
  const float atcf[] = {-1.0f, 2.0f, 3.0f};
  for (int k = 0; k < 3; ++k) {
    st->er.c.ATCF[k] = atcf[k];
    st->er.c.PVFACT[k] = 1.0f / (1 + k);
  }
  st->er.r.PAYOUT = 1.75f;
  st->er.r.DCFAT = 0.5f;  // -0.5 - 1 + 2/2 + 3/3: paid out
  const std::vector<Chart> c = cash_flow_charts(*st);
  ASSERT_EQ(c.size(), 2u);
  ASSERT_EQ(c[0].series.size(), 2u);
  EXPECT_EQ(c[0].series[0].points.front().y, -0.5);  // year 0: the startup cost
  EXPECT_EQ(c[0].series[1].points[2].y, 1.0);        // 2.0 at a factor of 1/2
  EXPECT_EQ(c[1].marks.at(0).x, 1.75f);
  EXPECT_NE(c[1].marks[0].label.find("payout 1.75 years"), std::string::npos);
  st->er.r.PAYOUT = 999.99f;
  const std::vector<Chart> none = cash_flow_charts(*st);
  EXPECT_TRUE(none[1].marks.empty());
  EXPECT_NE(none[1].notes.at(0).find("Not paid out within the 5 project years"), std::string::npos);
  // Not positive at the end of the life: the report's L + 1 is named, not marked.
  st->er.r.PAYOUT = 4.0f;
  st->er.r.ECLIFE = 3.0f;
  st->er.r.DCFAT = -0.25f;
  const std::vector<Chart> unpaid = cash_flow_charts(*st);
  EXPECT_TRUE(unpaid[1].marks.empty());
  EXPECT_NE(unpaid[1].notes.at(0).find("Not paid out within the economic life of 3 years (the report's rule prints "
                                       "the payout as 4.00)"),
            std::string::npos);

  CaseIdentity id;
  id.number = 3;
  id.economics = true;
  EXPECT_EQ(xml_problem(cash_flow_svg(id, *st)), "");
  EXPECT_EQ(xml_problem(npv_profile_svg(id, *st)), "");

  // A life of one year, not paid out within one project year: no "1 years".
  st->econ.s.NYRS = st->econ.s.NPRJYR = 1;
  st->er.r.PAYOUT = 999.99f;
  const std::string one = cash_flow_svg(id, *st) + npv_profile_svg(id, *st);
  EXPECT_NE(one.find("Economic life 1 year: the analysis stops there."), std::string::npos);
  EXPECT_NE(one.find("Not paid out within the 1 project year (payout"), std::string::npos);
  EXPECT_EQ(one.find(" 1 years"), std::string::npos);
  EXPECT_EQ(one.find(" 1 project years"), std::string::npos);
}

// Among the yearly bars the payout stands between the bars, after the year
// it falls in; on the cumulative curves at the payout itself.
TEST(CaseCharts, ThePayoutStandsBetweenTheYearlyBars) {
  auto st = std::make_unique<RunState>();
  st->econ.s.NYRS = st->econ.s.NPRJYR = 4;
  for (int k = 0; k < 4; ++k) st->er.c.ATCF[k] = 1.0f, st->er.c.PVFACT[k] = 1.0f;
  st->er.r.DCFAT = 2.0f;
  for (const auto& [payout, x, label] : {std::tuple{2.4f, 3.5, "paid out in year 3 (payout 2.40 years)"},
                                         std::tuple{3.0f, 3.5, "paid out in year 3 (payout 3.00 years)"},
                                         std::tuple{0.5f, 1.5, "paid out in year 1 (payout 0.50 years)"}}) {
    st->er.r.PAYOUT = payout;
    const std::vector<Chart> c = cash_flow_charts(*st);
    ASSERT_EQ(c[0].marks.size(), 1u);
    EXPECT_EQ(c[0].marks[0].x, x) << payout;
    EXPECT_EQ(c[0].marks[0].label, label);
    ASSERT_EQ(c[1].marks.size(), 1u);
    EXPECT_EQ(c[1].marks[0].x, payout);
  }
}

TEST(CaseCharts, TheRateOfReturnIsMarkedOrItsCodeNamed) {
  auto st = std::make_unique<RunState>();
  st->econ.s.NYRS = 2;
  st->econ.s.DISCNT = 0.1f;
  st->econ.s.IDISCM = 1;
  st->er.c.ATCF[0] = -1.0f;
  st->er.c.ATCF[1] = 2.0f;
  st->er.r.RORPCT = 30.0f;
  Chart c = npv_profile_chart(*st);
  // The own rate, the IRR of -1, 2 (100 %, on the zero line), the rate of return.
  ASSERT_EQ(c.marks.size(), 3u);
  EXPECT_NEAR(c.marks[1].x, 100.0, 1e-9);
  EXPECT_EQ(c.marks[1].y.value(), 0.0);
  EXPECT_EQ(c.marks[2].x, 30.0f);
  EXPECT_NE(c.notes.at(0).find("leaves out the startup cost and discounts year 1 by half a year"), std::string::npos);
  // Beside it the whole cash flow's measures: -1/1.1 + 2/1.21, and -x + 2x^2 = 0 at x = 1/2.
  EXPECT_NE(c.notes.back().find("NPV10 0.744 MM$; IRR of the whole cash flow 100.00 %."), std::string::npos)
      << c.notes.back();
  // Mid-year: -1/1.1^0.5 + 2/1.1^1.5, the IRR still 100 %.
  c = npv_profile_chart(*st, FlowTiming::mid);
  EXPECT_NE(c.notes.back().find("(nominal rates, mid-year, startup cost at time 0): NPV10 0.780 MM$; IRR of the whole "
                                "cash flow 100.00 %."),
            std::string::npos)
      << c.notes.back();
  EXPECT_NE(c.marks.at(1).label.find("IRR 100.00 % (nominal, mid-year)"), std::string::npos);
  st->er.r.RORPCT = 1000.0f;
  c = npv_profile_chart(*st);
  EXPECT_EQ(c.marks.size(), 2u);
  EXPECT_NE(c.notes.at(0).find("never turn negative"), std::string::npos);
}

TEST(SweepCharts, TornadoRanksByTheLargerDeviationAndLeavesCodesOut) {
  SweepCase c;
  c.number = 1;
  c.base.economics = true;
  c.base.mean_dcf = 10;
  c.base.payout = 5;
  // Builds one input run at 0.5 and 1.5 times its deck value of 1. The DCF tells the two ends
  // apart, so dcf_from and dcf_to must differ or both runs would count as the lower end.
  const auto series = [](const char* label, float dcf_from, float dcf_to, float payout_to) {
    SweepSeries s;
    s.label = label;
    s.was_read = s.was_used = true;
    s.as_read = s.used = 1;
    for (float v : {dcf_from, dcf_to}) {
      SweepRun r;
      r.value = v == dcf_from ? 0.5f : 1.5f;
      r.outcome.economics = true;
      r.outcome.mean_dcf = v;
      r.outcome.payout = v == dcf_from ? 5.0f : payout_to;
      s.runs.push_back(r);
    }
    return s;
  };
  // Both ends on one side of the base: a short spread but the furthest end.
  c.inputs = {series("PERM", 9, 11, 6), series("PORO", 11.5f, 11.6f, 999.99f)};
  // PERM moves the DCF from 9 to 11, at most 1 from the base of 10. PORO spans only 0.1 but
  // reaches 11.6, a deviation of 1.6, so it ranks first.
  const std::string doc = sweep_tornado_svg(c);
  EXPECT_EQ(xml_problem(doc), "");
  const std::size_t dcf = doc.find("data-outcome=\"Mean discounted cash flow\"");
  ASSERT_NE(dcf, std::string::npos);
  // Searching from the position of the outcome's heading keeps the match out of any panel that
  // comes before it.
  EXPECT_LT(doc.find("data-input=\"PORO\"", dcf), doc.find("data-input=\"PERM\"", dcf));
  const std::size_t payout = doc.find("data-outcome=\"Payout\"");
  ASSERT_NE(payout, std::string::npos);
  // PORO's payout at TO is a code: no bar, named; PERM moves it 1 year.
  EXPECT_LT(doc.find("data-input=\"PERM\"", payout), doc.find("data-input=\"PORO\"", payout));
  EXPECT_NE(doc.find("payout 999.99 (not within the project years)", payout), std::string::npos);
  EXPECT_EQ(doc.find("data-value=\"999.99\"", payout), std::string::npos);
  // Spider lines leave the code out with a cross of their own.
  const std::string spider = sweep_spider_svg(c);
  EXPECT_EQ(xml_problem(spider), "");
  EXPECT_NE(spider.find("PORO = 1.5: payout 999.99 (not within the project years), left out"), std::string::npos);
}

// Tornado texts as an engineer reads them: about four significant digits,
// thousands grouped, in the titles, the bar ends and the input ranges.
TEST(SweepCharts, TornadoTextsHaveSensibleDigitsAndGroupedThousands) {
  SweepCase c;
  c.number = 1;
  c.base.economics = true;
  c.base.mean_dcf = 12345.678f;
  c.base.rate_of_return = 539.37f;
  c.base.payout = 1.0f;
  c.base.cum_atcf = 0.24000001f;
  SweepSeries s;
  s.label = "CAPWEL";
  s.was_read = s.was_used = true;
  s.as_read = s.used = 3000;
  for (float v : {2500.0f, 3500.0f}) {
    SweepRun r;
    r.value = v;
    r.outcome = c.base;
    r.outcome.mean_dcf = v == 2500.0f ? 13002.7f : 11000.25f;
    s.runs.push_back(r);
  }
  c.inputs = {s};
  const std::string doc = sweep_tornado_svg(c);
  EXPECT_EQ(xml_problem(doc), "");
  for (const char* text : {"(base run: 12,346 MM$)", "(base run: 539.4 percent)", "(base run: 1 year)",
                           "(base run: 0.24 MM$)", ">13,003<", ">11,000<", "2,500 to 3,500 (base 3,000)"})
    EXPECT_NE(doc.find(text), std::string::npos) << text;
  for (const char* text : {"539.370", "12345", "1 years"}) EXPECT_EQ(doc.find(text), std::string::npos) << text;
}

TEST(HtmlRun, OneSelfContainedPageWithASectionPerCase) {
  testing::TempDir dir;
  const std::filesystem::path deck = std::filesystem::path(PYRALD_SOURCE_DIR) / "examples" / "reservoir.dat";
  // The run without --html is the control: asking for the page must change neither the status, the
  // messages nor one byte of the report.
  const auto plain = testing::run_pyrald(dir.path(), {deck.string(), "plain.txt"});
  const auto r = testing::run_pyrald(dir.path(), {"--html", "h", deck.string(), "report.txt"});
  ASSERT_EQ(r.status, plain.status) << r.err;
  EXPECT_EQ(r.err, plain.err);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both reports in full.
  EXPECT_TRUE(testing::read_file(dir / "report.txt") == testing::read_file(dir / "plain.txt"));
  const std::string page = testing::read_file(dir / "h" / "index.html");
  // XHTML-clean enough for an XML reader once the doctype is set aside.
  EXPECT_EQ(xml_problem(page.substr(page.find("<html"))), "");
  for (const char* foreign : {"<script", "http://", "https://", "<link", "@import", "<img"}) {
    std::string p = page;
    // The SVG namespace is a name, not a fetch.
    for (std::size_t at; (at = p.find("http://www.w3.org/2000/svg")) != std::string::npos;) p.erase(at, 26);
    EXPECT_EQ(p.find(foreign), std::string::npos) << foreign;
  }
  std::size_t sections = 0;
  for (std::size_t at = page.find("<section class=\"case\""); at != std::string::npos;
       at = page.find("<section class=\"case\"", at + 1))
    ++sections;
  std::size_t cases = 0;
  const std::string report = testing::read_file(dir / "report.txt");
  // The report's deck echo gives a count of cases that does not depend on the page.
  for (std::size_t at = report.find("INPUT DECK ECHO"); at != std::string::npos; at = report.find("INPUT DECK ECHO", at + 1))
    ++cases;
  EXPECT_EQ(sections, cases);
  EXPECT_GE(sections, 2u);
  EXPECT_NE(page.find("break-before: page"), std::string::npos);
  // An existing page is refused before the run starts.
  const auto again = testing::run_pyrald(dir.path(), {"--html", "h", deck.string(), "report2.txt"});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("index.html"), std::string::npos) << again.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "report2.txt"));
}

// The page is the whole run's or none: a run stopped by an error in its
// second case leaves no page and no directory.
TEST(HtmlRun, ARunStoppedByAnErrorLeavesNoPage) {
  testing::TempDir dir;
  const std::string good =
      "GOOD CASE\n0 0 0 0\n1000. 500. 0.\n20. 500. 0.30\n0.70 0. 0.30\n20. 100. 1.05 1.0\n160. 8. 0. -1. 0. 0.\nEND\n";
  std::string bad = good;
  bad.replace(bad.find("GOOD"), 4, "BAD ");
  bad.replace(bad.find("1000."), 5, "1O00.");
  testing::write_file(dir / "deck.dat", good + bad);
  const auto r = testing::run_pyrald(dir.path(), {"--html", "h", "deck.dat", "report.txt"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "h"));
}

}  // namespace
}  // namespace pyrald
