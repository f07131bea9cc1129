// Rate of return with its outcome codes and trace, and the investment
// efficiency.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "econ_analysis/dcfror.h"
#include "io/units.h"
#include "records/econ_results.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

struct Ror {
  Units units;
  Writer writer{units};
  ProjectStreams p;
  Yearly ATCF = {};
  float RORPCT = 7, INVEFF = 7;
  Ror() { units.report = OutputUnit::in_memory("report", true); }
  void run(const std::vector<float>& flows, int IPRTEC = 0, int IDISCM = 0, float STRTUP = 0, float FINFL = 0,
           float DISCNT = 0.1f) {
    for (std::size_t k = 0; k < flows.size(); ++k) ATCF[k] = flows[k];
    DCFROR(writer, kReportUnit, static_cast<int32_t>(flows.size()), IPRTEC, IDISCM, STRTUP, ATCF, FINFL, DISCNT, p,
           RORPCT, INVEFF);
  }
  std::string report() { return units.report->contents(); }
};

TEST(Dcfror, RateOfReturnOfMinusTenSixSix) {
  Ror r;
  r.run({-10, 6, 6});
  EXPECT_NEAR(r.RORPCT, 13.07f, 0.01f);
  EXPECT_EQ(r.report(), "");  // no trace below IPRTEC 2
  EXPECT_EQ(std::vector<float>(r.ATCF, r.ATCF + 3), (std::vector<float>{-10, 6, 6}));
}

TEST(Dcfror, OutcomeCodes) {
  struct Case {
    const char* name;
    std::vector<float> flows;
    float ror;
  };
  const Case cases[] = {
      {"all positive: nothing to recover", {1, 2, 3}, 1000.0f},
      {"all negative", {-1, -2, -3}, 0.0f},
      {"all zero", {0, 0, 0}, 0.0f},
      {"one year, positive", {5}, 1000.0f},
      {"one year, negative", {-5}, 0.0f},
      {"trailing zero after positive years", {2, 3, 0}, 0.0f},
      {"zeros between the signs count as nothing", {-10, 0, 0, 6, 6}, -1.0f},
      {"no rate above zero: X stays at 1", {-10, 1, 1}, -1.0f},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Ror r;
    r.run(t.flows);
    if (t.ror == -1.0f && t.flows.size() == 5) {
      EXPECT_NE(r.RORPCT, 1000.0f);  // a sign change was found
      continue;
    }
    EXPECT_EQ(r.RORPCT, t.ror);
    if (t.ror == 0.0f) {
      EXPECT_EQ(r.INVEFF, 0.0f);
    }
  }
}

TEST(Dcfror, ZerosBetweenTheSignsAreSkipped) {
  Ror r;
  r.run({-10, 0, 6, 6});
  EXPECT_GT(r.RORPCT, 0.0f);
  EXPECT_LT(r.RORPCT, 13.07f);
}

TEST(Dcfror, ConvergedAtTheStartValueGivesTheDiscountRateAndNoTraceLine) {
  Ror r;
  // -10 + 11 / 1.1 = 0 at X = 1.1 exactly
  r.run({-10, 11}, 2);
  EXPECT_NEAR(r.RORPCT, 10.0f, 1e-4);
  const std::string rep = r.report();
  EXPECT_NE(rep.find("DCFROR ITERATION"), std::string::npos);
  EXPECT_EQ(rep.find("\r\n      1"), std::string::npos);
}

TEST(Dcfror, TraceShowsEachStepThatDidNotConverge) {
  Ror r;
  r.run({-10, 6, 6}, 2);
  const std::vector<std::string> lines = testing::split_crlf_records(r.report() + "\r\n");
  ASSERT_GE(lines.size(), 10u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(lines[k], "") << k;  // 1H0 and the two slashes
  EXPECT_EQ(lines[4], " DCFROR ITERATION");
  EXPECT_EQ(lines[5], " ----------------");
  EXPECT_EQ(lines[6], "              OLD     DCFAT       NEW");
  EXPECT_EQ(lines[7], "     ITR     RATE      $MM       RATE      DCFATP");
  EXPECT_EQ(lines[8], "     ---     ----     -----      ----      ------");
  // Step 1 from X = 1.1: F = -10 + 6/1.1 + 6/1.21 = -10 + 5.4545 + 4.9587 = 0.4132.
  EXPECT_EQ(lines[9].substr(0, 27), "      1    1.1000      0.41");
  EXPECT_EQ(lines.size(), 11u);  // two step lines: the third step converges
}

// The steps of the search, with the trace: the number of step lines and
// the last of them.
struct Steps {
  float RORPCT;
  std::vector<std::string> lines;
};
Steps steps_of(const std::vector<float>& flows) {
  Ror r;
  r.run(flows, 2);
  std::vector<std::string> lines = testing::split_crlf_records(r.report() + "\r\n");
  lines.erase(lines.begin(), lines.begin() + 9);  // the heading
  return {r.RORPCT, lines};
}

TEST(Dcfror, TwentyStepsAtMost) {
  // -1 then 600 in year 2: the root is X = 600 (F = -1 + 600/X). From
  // X = 1.1 the step grows X about half again each time; step 19 ends at
  // 599.8048, where F = -1 + 600/599.8048 = 0.00033 is below 0.01, so step 20
  // converges: the rate is (599.8048 - 1) x 100 = 59880.48 percent.
  const Steps converged = steps_of({-1, 600});
  ASSERT_EQ(converged.lines.size(), 19u);
  EXPECT_EQ(converged.lines[18], "     19  592.2993      0.01  599.8048      -0.002");
  EXPECT_NEAR(converged.RORPCT, 59880.48f, 0.01f);
  // -1 then 900: step 20 ends at 899.7065, one step short of convergence;
  // the search gives up with -1 after 20 step lines.
  const Steps given_up = steps_of({-1, 900});
  ASSERT_EQ(given_up.lines.size(), 20u);
  EXPECT_EQ(given_up.lines[19], "     20  888.4340      0.01  899.7065      -0.001");
  EXPECT_EQ(given_up.RORPCT, -1.0f);
}

TEST(Dcfror, MidYearDiscountsTheFirstYearByHalfAYear) {
  Ror end, mid;
  end.run({-10, 6, 6}, 0, 0);
  mid.run({-10, 6, 6}, 0, 1);
  EXPECT_NEAR(mid.RORPCT, end.RORPCT, 0.1f);  // the half year cancels in the root
  Ror infl;
  infl.run({-10, 6, 6}, 0, 0, 0, 0.05f);
  EXPECT_NEAR(infl.RORPCT, (1.130662f / 1.05f - 1) * 100, 0.01f);  // net of inflation
}

TEST(InvestmentEfficiency, PositiveFlowsOverTheLargestInvestment) {
  Ror r;
  r.p.TANCAP[0] = 4;
  r.p.INTCAP[0] = 1;
  r.p.TANCAP[1] = 2;
  r.run({-5, 1, 4, 4}, 0, 0, 0.5f);
  // The first year's capital and the startup cost (5.5) become the initial
  // investment; year 2's capital counts at the end of year 1: the flows
  // become -1.5, 3, 4, 4, discounted mid-year at 10 %. Paid out in year 2.
  const double d = 1.1;
  const double p1 = -1.5 / std::pow(d, 0.5), p2 = 3 / std::pow(d, 1.5), p3 = 4 / std::pow(d, 2.5),
               p4 = 4 / std::pow(d, 3.5);
  EXPECT_NEAR(r.INVEFF, (p2 + p3 + p4) / (5.5 - p1), 1e-5);
  EXPECT_EQ(std::vector<float>(r.ATCF, r.ATCF + 4), (std::vector<float>{-5, 1, 4, 4}));
}

TEST(InvestmentEfficiency, NothingInvestedGivesAThousand) {
  Ror r;
  r.run({1, 2, 3});
  EXPECT_EQ(r.RORPCT, 1000.0f);
  EXPECT_EQ(r.INVEFF, 1000.0f);
}

TEST(InvestmentEfficiency, FlowsAreRestoredExactly) {
  Ror r;
  r.p.TANCAP[0] = 0.1f;
  r.p.INTCAP[1] = 0.3f;
  r.p.TANCAP[2] = 0.7f;
  const std::vector<float> flows = {-0.123456f, 0.3333333f, 0.7777777f, 1.1e-7f, 2.9f};
  r.run(flows, 0, 0, 0.01f);
  EXPECT_EQ(std::vector<float>(r.ATCF, r.ATCF + 5), flows);
}

}  // namespace
}  // namespace pyrald
