// Discount factors, totals, payout and the uncertainty of the mean DCF.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "econ_analysis/discounting.h"
#include "econ_analysis/uncertainty.h"
#include "support/econ_fixture.h"

namespace pyrald {
namespace {

using testing::steady_project;

TEST(DiscountFactor, EndOfYearAndMidYearConventions) {
  const float end_of_year[] = {1.0f, 0.9090909f, 0.8264463f, 0.7513148f};
  const float mid_year[] = {1.0f, 0.9534626f, 0.8667842f, 0.7879856f};  // 1, 1.1^-0.5, 1.1^-1.5, 1.1^-2.5
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FLOAT_EQ(discount_factor(0.1f, i, 0), end_of_year[i - 1]) << i;
    EXPECT_FLOAT_EQ(discount_factor(0.1f, i, 1), mid_year[i - 1]) << i;
  }
  EXPECT_EQ(discount_factor(0.0f, 7, 1), 1.0f);
}

TEST(DiscountingPass, MidYearFactorsAndPresentValues) {
  auto b = steady_project(4);
  b->ed.s.IDISCM = 1;
  b->econ();
  const CashFlowTable& c = b->er.c;
  EXPECT_EQ(c.PVFACT[0], 1.0f);
  EXPECT_NEAR(c.PVFACT[1], 0.9535f, 5e-5);
  EXPECT_NEAR(c.PVFACT[2], 0.8668f, 5e-5);
  EXPECT_NEAR(c.PVFACT[3], 0.7880f, 5e-5);
  EXPECT_NEAR(b->er.r.PVGRSS, 3.0f * (1 + c.PVFACT[1] + c.PVFACT[2] + c.PVFACT[3]), 1e-5);
}

TEST(DiscountingPass, WithoutDiscountNorInflationEveryFactorIsOne) {
  auto b = steady_project(5);
  b->ed.s.DISCNT = 0;
  b->ed.s.STRTUP = 300;
  b->econ();
  const CashFlowTable& c = b->er.c;
  const ResultScalars& r = b->er.r;
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(c.PVFACT[k], 1.0f);
    EXPECT_EQ(c.CUMBTD[k], c.CUMBTK[k]);
  }
  EXPECT_FLOAT_EQ(r.DCFAT, r.TATCF - 0.3f);
  EXPECT_FLOAT_EQ(r.DCFAT, c.CUMATD[4]);
  EXPECT_FLOAT_EQ(r.TOTOIL, 500.0f);
  EXPECT_FLOAT_EQ(r.PRJAOR, 10.0f);  // 5000 MMSCF over 500 MBBL
  EXPECT_FLOAT_EQ(r.TNETOL, 500.0f);
}

TEST(DiscountingPass, ConstantDollarsUseInflationAlone) {
  auto b = steady_project(3);
  b->ed.s.FINFL = 0.05f;
  b->econ();
  EXPECT_FLOAT_EQ(b->er.r.DISCMN, 0.155f);
  EXPECT_FLOAT_EQ(b->er.c.CUMATK[1] - b->er.c.CUMATK[0], 1.9428571f);  // year 2's 2.04 MM$ over 1.05
  EXPECT_FLOAT_EQ(b->er.c.PVFACT[1], 1 / 1.155f);
}

struct PayoutCase {
  const char* name;
  int NYRS, NPRJYR;
  std::vector<float> cumatd;
  float want;
};

TEST(Payout, InterpolatesTheCrossingOfZero) {
  const PayoutCase cases[] = {
      {"turns positive during year 4", 6, 10, {-9, -6, -3, 1, 5, 9}, 3.75f},
      {"never positive in an 8-year life of 20", 8, 20, {-8, -7, -6, -5, -4, -3, -2, -1}, 9.0f},
      {"crossing during the last project year", 5, 5, {-4, -3, -2, -1, 1}, 4.5f},
      {"not paid out within the project years", 5, 5, {-4, -3, -2, -1, -0.5f}, 999.99f},
      {"positive from year 1 on", 3, 10, {1, 2, 3}, 0.0f},
      {"no change to interpolate on", 3, 10, {0, 0, 0}, 4.0f},
      {"a 50-year life reads no entry 51", 50, 50, std::vector<float>(50, -1.0f), 999.99f},
  };
  for (const PayoutCase& t : cases) {
    SCOPED_TRACE(t.name);
    CashFlowTable c;
    for (std::size_t k = 0; k < t.cumatd.size(); ++k) c.CUMATD[k] = t.cumatd[k];
    if (t.NYRS < kYears) c.CUMATD[t.NYRS] = 123.0f;  // after the life: counts as 0
    EXPECT_FLOAT_EQ(payout_years(c, t.NYRS, t.NPRJYR), t.want);
  }
}

TEST(Uncertainty, TaxShieldCoefficientOfStraightLineDepreciation) {
  UncertaintySums u;
  u.S6 = 1.0f;
  EconScalars s;
  s.FITRAT = 0.46f;
  s.DEPYRS = 5;
  ResultScalars r;
  r.DISCMN = 0.1f;
  r.PVTANC = 1.0f;
  combine_uncertainty(u, s, r);
  EXPECT_NEAR(r.DCFSD, 0.6512f, 5e-5);  // K = 1 - 0.46 x 0.61051 / (0.1 x 1.61051 x 5)
  r.PVTANC = 0.0f;
  combine_uncertainty(u, s, r);
  EXPECT_EQ(r.DCFSD, 0.0f);  // no tangible capital: K = 0
  u.S5 = 2.0f;
  combine_uncertainty(u, s, r);
  EXPECT_FLOAT_EQ(r.DCFSD, std::sqrt(0.54f * 4.0f));  // (1 - FITRAT) once, not squared
}

TEST(Uncertainty, RaisesAZeroMonetaryRate) {
  UncertaintySums u;
  u.S6 = 1.0f;
  EconScalars s;
  s.FITRAT = 0.5f;
  s.DEPYRS = 5;
  ResultScalars r;
  r.PVTANC = 1.0f;
  combine_uncertainty(u, s, r);
  EXPECT_FLOAT_EQ(r.DISCMN, 0.000001f);
  // The shield returns nearly the whole tax; A = 1.000005 stored as a float
  // keeps K a little off 0.5.
  EXPECT_NEAR(r.DCFSD, 0.5f, 1e-3);
}

TEST(Uncertainty, LowEqualToHighGivesNoSpread) {
  auto b = steady_project(5);
  EconYearly& y = b->ed.y;
  for (int k = 0; k < 5; ++k) {
    y.POILL[k] = y.POILH[k] = y.POILM[k];
    y.OILPL[k] = y.OILPH[k] = y.OILPM[k];
    y.GASPL[k] = y.GASPH[k] = y.GASPM[k];
    y.FOPCL[k] = y.FOPCH[k] = y.FOPCM[k];
    y.VOPCL[k] = y.VOPCH[k] = y.VOPCM[k];
    y.ELECL[k] = y.ELECH[k] = y.ELECM[k];
    y.TANJL[k] = y.TANJH[k] = y.TANJM[k];
    y.ITNJL[k] = y.ITNJH[k] = y.ITNJM[k];
  }
  b->econ();
  EXPECT_EQ(b->er.r.DCFSD, 0.0f);
  EXPECT_EQ(confidence_90(b->er.r), b->er.r.DCFAT);
  EXPECT_EQ(confidence_10(b->er.r), b->er.r.DCFAT);
}

TEST(Uncertainty, SpreadOfTheSteadyProject) {
  auto b = steady_project(1);
  b->ed.s.FITRAT = 0.0f;
  b->econ();
  // Year 1 only, d = 1, each spread (high - low) / 2.65:
  //   oil margin: sd of the oil 20000 / 2.65 = 7547.17 bbl at a cost of 3e-6
  //   and a price of 30e-6 MM$/bbl: 7547.17^2 x (9e-12 + 9e-10) = 0.0517764;
  //   100000 bbl at spreads of 1e-6 / 2.65 and 12e-6 / 2.65 MM$/bbl:
  //   1e10 x (1.42399e-13 + 2.05055e-11) = 0.2064792; S1 = sqrt(0.2582556) = 0.5081886;
  //   fixed cost 0.04 / 2.65 = 0.0150943; driver cost 1e6 MSCF x 0.04e-6 / 2.65
  //   = 0.0150943; intangibles 0.2 / 2.65 = 0.0754717; tangibles 0.4 / 2.65
  //   = 0.1509434, with K = 1 (no federal tax).
  //   sqrt(0.0227839 + 0.0002278 + 0.0056960 + 0.0002278 + 0.2582556) = 0.5359022.
  EXPECT_NEAR(b->er.r.DCFSD, 0.5359022f, 2e-6);
  // The mean DCF is year 1's 0.465 MM$, undiscounted: 0.465 - 1.22 x 0.5359022 and 0.465 + 1.43 x 0.5359022.
  EXPECT_NEAR(confidence_90(b->er.r), -0.1888007f, 2e-6);
  EXPECT_NEAR(confidence_10(b->er.r), 1.2313402f, 3e-6);
}

}  // namespace
}  // namespace pyrald
