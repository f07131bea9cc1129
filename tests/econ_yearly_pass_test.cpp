// The analysis set-up and the year-by-year pass through ECON: revenues and
// costs, working capital, windfall, state and federal taxes, the after-tax
// cash flow and the economic life.
#include <gtest/gtest.h>

#include "support/econ_fixture.h"

namespace pyrald {
namespace {

using testing::steady_project;

TEST(EconYearlyPass, RevenuesAndCostsOfTheSteadyProject) {
  auto b = steady_project(7);
  b->econ();
  const CashFlowTable& c = b->er.c;
  EXPECT_FLOAT_EQ(b->er.p.OILPRD[0], 100000.0f);  // (90000 + 2 x 100000 + 110000) / 4
  EXPECT_FLOAT_EQ(c.GROMBL[0], 100.0f);
  EXPECT_FLOAT_EQ(c.OILSAL[0], 3.0f);
  EXPECT_EQ(c.GASSAL[0], 0.0f);
  EXPECT_EQ(c.NETGAS[0], 0.0f);
  EXPECT_FLOAT_EQ(c.VARCST[0], 0.3f);
  EXPECT_FLOAT_EQ(c.DRVCST[0], 0.14f);
  EXPECT_FLOAT_EQ(c.WTRCST[0], 0.025f);
  EXPECT_FLOAT_EQ(c.DSPCST[0], 0.015f);
  // Overhead: the base, 2 % of the capital and 20 % of the operating costs.
  EXPECT_FLOAT_EQ(c.OVHCST[0], 0.045f + 0.03f + 0.16f);
  EXPECT_FLOAT_EQ(c.OVHCST[1], 0.16f);
  EXPECT_FLOAT_EQ(c.TOTOPC[0], 1.035f);
  EXPECT_FLOAT_EQ(c.NETOPI[0], 1.965f);
  EXPECT_FLOAT_EQ(c.CUMBTC[1], 1.965f - 1.5f + 2.04f);
  EXPECT_FLOAT_EQ(c.NETOIL[0], 100.0f);  // MBBL after the pass
  EXPECT_FLOAT_EQ(c.OILDAY[0], 100000.0f / 365.0f);
  EXPECT_FLOAT_EQ(b->er.p.OILPRC[0], 30e-6f);  // MM$/bbl
}

TEST(EconYearlyPass, WorkingCapitalFollowsTheChangeOfOperatingCost) {
  for (float months : {0.0f, 12.0f, 6.0f}) {
    SCOPED_TRACE(months);
    auto b = steady_project(7);
    b->ed.s.WCAPMO = months;
    b->econ();
    const CashFlowTable& c = b->er.c;
    const float frac = months / 12.0f;
    EXPECT_FLOAT_EQ(c.WRKCAP[0], c.TOTOPC[0] * frac);
    EXPECT_NEAR(c.WRKCAP[1], (c.TOTOPC[1] - c.TOTOPC[0]) * frac, 1e-6);  // released: negative
    EXPECT_NEAR(c.WRKCAP[2], 0.0f, 1e-7);
  }
}

TEST(EconYearlyPass, NegativeOperatingCostCountsAsZeroForWorkingCapital) {
  auto b = steady_project(3);
  b->ed.s.WCAPMO = 12;
  b->ed.y.FOPCM[1] = -3000000;  // year 2 costs below 0
  b->econ();
  const CashFlowTable& c = b->er.c;
  ASSERT_LT(c.TOTOPC[1], 0.0f);
  EXPECT_FLOAT_EQ(c.WRKCAP[1], -c.TOTOPC[0]);
  EXPECT_FLOAT_EQ(c.WRKCAP[2], c.TOTOPC[2]);
  EXPECT_FLOAT_EQ(c.NETOPI[1], c.NETSAL[1] - c.TOTOPC[1]);
}

TEST(EconYearlyPass, StateFiftyPriceUnderAMultiplier) {
  auto b = steady_project(3);
  b->ed.s.ISTATE = 50;
  ECON(b->writer, kReportUnit, b->ed, b->er, 30.0f, 1.0f, 1, 1, 1);
  EXPECT_FLOAT_EQ(b->er.p.OILPRC[0], 30e-6f);
  auto m = steady_project(3);
  m->ed.s.ISTATE = 50;
  ECON(m->writer, kReportUnit, m->ed, m->er, 30.0f, 2.0f, 1, 1, 1);
  EXPECT_FLOAT_EQ(m->er.p.OILPRC[0], 69e-6f);  // 2 x (30 + 9) - 9
  EXPECT_FLOAT_EQ(m->er.p.GASPRC[0], 10e-6f);
}

// A project starting in 1989 with a 30 % windfall tax: 100,000 bbl a year at
// 30 $/bbl over a base price of 23.07 pays 0.2079 MM$ a year before the
// phase-out.
TEST(EconYearlyPass, WindfallTaxPhasesOutOverTwoThirdsOneThirdAndNothing) {
  auto b = steady_project(6);
  b->ed.s.WPTRAT = 0.3f;
  for (int k = 0; k < 6; ++k) b->er.c.YEARS[k] = 1989.0f + k;
  b->econ();
  const CashFlowTable& c = b->er.c;
  EXPECT_FLOAT_EQ(c.WPTDIF[0], 6.93f);
  EXPECT_FLOAT_EQ(c.WPTAX[0], 0.2079f);
  EXPECT_FLOAT_EQ(c.WPTAX[1], 0.2079f);
  EXPECT_FLOAT_EQ(c.WPTAX[2], 0.2079f * 2 / 3);  // 1991
  EXPECT_FLOAT_EQ(c.WPTAX[3], 0.2079f / 3);      // 1992
  EXPECT_EQ(c.WPTAX[4], 0.0f);                   // 1993
  EXPECT_EQ(c.WPTAX[5], 0.0f);
  EXPECT_FLOAT_EQ(c.WPTDIF[5], 6.93f);  // still printed
}

TEST(EconYearlyPass, ReleasedOilAdjustmentIsInMillionsOfDollars) {
  auto b = steady_project(2);
  b->ed.s.WPTRAT = 0.3f;
  b->ed.RELOIL[0] = 10;  // MBBL
  b->econ();
  // Cm = 0.7 x (30 - 16.65) - 6.93 x 0.3 = 7.266 $/bbl; 10 MBBL x 7.266 = 0.07266 MM$.
  EXPECT_NEAR(b->er.c.WPTADJ[0], 0.07266f, 1e-6);
  EXPECT_NEAR(b->er.c.WPTAX[0], 0.2079f - 0.07266f, 1e-6);
  EXPECT_FLOAT_EQ(b->er.c.WPTAX[1], 0.2079f);
}

TEST(EconYearlyPass, WindfallTaxNeedsOilLighterThan16ApiAndARate) {
  struct Case {
    float api, rate;
    bool taxed;
  };
  for (const Case& t : {Case{16.0f, 0.3f, false}, Case{16.1f, 0.3f, true}, Case{30.0f, 0.0f, false}}) {
    SCOPED_TRACE(t.api);
    auto b = steady_project(2);
    b->ed.s.WPTRAT = t.rate;
    b->APIGRV = t.api;
    b->econ();
    EXPECT_EQ(b->er.c.WPTAX[0] > 0.0f, t.taxed);
    EXPECT_EQ(b->er.c.WPTDIF[0] > 0.0f, t.taxed);
  }
}

TEST(EconYearlyPass, StateAndFederalTaxWithTheCreditAndTheLossOption) {
  auto b = steady_project(3);
  b->ed.s.SITRAT = 0.05f;
  b->ed.s.FITRAT = 0.46f;
  b->ed.s.ITCRAT = 0.1f;
  b->ed.s.IFITOP = 1;
  b->ed.y.TANJM[0] = 30000000;  // a loss year with tangible capital
  b->econ();
  const CashFlowTable& c = b->er.c;
  // The 30 MM$ of capital raise the overhead by 2 % of 29 MM$ to 0.815, so
  // the net operating income is 3 - 0.8 - 0.815 = 1.385 and the state tax
  // 5 % of it.
  EXPECT_FLOAT_EQ(c.NETOPI[0], 1.385f);
  EXPECT_FLOAT_EQ(c.STATAX[0], 0.06925f);
  EXPECT_FLOAT_EQ(c.TAXCRD[0], 3.0f);
  ASSERT_LT(c.TAXINC[0], 0.0f);
  EXPECT_FLOAT_EQ(c.FEDTAX[0], -3.0f);  // 0 for the loss, then the credit
  ASSERT_LT(c.TAXINC[1], 0.0f);  // the depreciation of the capital
  EXPECT_EQ(c.FEDTAX[1], 0.0f);

  auto o = steady_project(3);
  o->ed.s.FITRAT = 0.46f;
  o->ed.y.TANJM[0] = 30000000;
  o->econ();  // any other option: the loss lowers the tax
  // Taxable: 1.385 less the intangibles (0.5) and a fifth of 30 MM$ (6):
  // -5.115; the tax 46 % of it, -2.3529; after tax 1.385 + 2.3529 - 30.5.
  EXPECT_FLOAT_EQ(o->er.c.TAXINC[0], -5.115f);
  EXPECT_FLOAT_EQ(o->er.c.FEDTAX[0], -2.3529f);
  EXPECT_FLOAT_EQ(o->er.c.ATCF[0], -26.7621f);
}

TEST(EconYearlyPass, NoStateTaxOnALoss) {
  auto b = steady_project(2);
  b->ed.s.SITRAT = 0.05f;
  b->ed.y.OILPM[1] = 5;  // year 2 sells 0.5 MM$ against 0.8 MM$ of costs and 0.16 of overhead
  b->econ();
  const CashFlowTable& c = b->er.c;
  EXPECT_FLOAT_EQ(c.NETOPI[1], -0.46f);
  EXPECT_EQ(c.STATAX[1], 0.0f);  // not 5 % of the loss, -0.023
  EXPECT_FLOAT_EQ(c.STATAX[0], 0.09825f);  // 5 % of 1.965
}

TEST(EconYearlyPass, CumulativeAfterTaxCashFlowStartsFromTheStartupCost) {
  auto b = steady_project(3);
  b->ed.s.STRTUP = 250;  // $1000
  b->econ();
  EXPECT_EQ(b->ed.s.STRTUP, 250.0f);  // the deck's value stays for the next case
  EXPECT_FLOAT_EQ(b->er.c.STRTMM, 0.25f);
  // No taxes: year 1 after tax is 1.965 less the 1.5 MM$ of capital.
  EXPECT_FLOAT_EQ(b->er.c.ATCF[0], 0.465f);
  EXPECT_FLOAT_EQ(b->er.c.CUMATC[0], 0.215f);
  // The case data keep the deck's $1000: a later case that leaves STRTUP out
  // starts from 250, not from 0.25.
  EXPECT_EQ(b->ed.s.STRTUP, 250.0f);
}

TEST(EconYearlyPass, EconomicLifeIsTheEarliestHighestCumulativeCashFlow) {
  auto b = steady_project(10);
  EconYearly& y = b->ed.y;
  // Year 7 has no flows at all (equal cumulative values in years 6 and 7);
  // years 8 to 10 only costs.
  for (int k = 6; k < 10; ++k) {
    y.POILL[k] = y.POILM[k] = y.POILH[k] = 0;
    y.PWTP[k] = y.PWDSP[k] = y.PAIR[k] = y.PKWH[k] = 0;
    y.WKOVR[k] = 0;
    if (k == 6) y.FOPCM[k] = 0;
  }
  b->econ();
  ASSERT_EQ(b->er.c.ATCF[6], 0.0f);
  EXPECT_EQ(b->er.c.CUMATC[5], b->er.c.CUMATC[6]);
  EXPECT_EQ(b->ed.s.NYRS, 6);
  EXPECT_EQ(b->er.r.ECLIFE, 6.0f);
  EXPECT_EQ(b->ed.s.NPRJYR, 10);
  // Totals stop at the economic life; the later lines are kept.
  EXPECT_FLOAT_EQ(b->er.r.TGRSAL, 18.0f);
  EXPECT_LT(b->er.c.ATCF[8], 0.0f);
}

TEST(EconYearlyPass, ANeverPositiveProjectLivesOneYear) {
  auto b = steady_project(5);
  for (int k = 0; k < 5; ++k) b->ed.y.OILPM[k] = 5;
  b->econ();
  EXPECT_EQ(b->ed.s.NYRS, 1);
  EXPECT_EQ(b->er.r.ECLIFE, 1.0f);
}

TEST(EconYearlyPass, StandardDeviationsTakeNoFactors) {
  auto b = steady_project(2);
  b->F2 = 2;
  b->F3 = 3;
  b->econ();
  const ProjectStreams& p = b->er.p;
  EXPECT_FLOAT_EQ(p.SDOIL[0], 20000.0f / 2.65f);
  EXPECT_FLOAT_EQ(p.SDOPRC[0], 12.0f / 2.65f / 1e6f);
  EXPECT_FLOAT_EQ(p.SDFIXC[0], 40000.0f / 2.65f / 1e6f);
  EXPECT_FLOAT_EQ(p.SDTANC[0], 400000.0f / 2.65f / 1e6f);
  EXPECT_FLOAT_EQ(p.TANCAP[0], 2.0f);
  EXPECT_FLOAT_EQ(p.FIXOPC[0], 0.6f);
}

}  // namespace
}  // namespace pyrald
