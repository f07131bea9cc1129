// Economic checks and defaults: price adjustments, defaults, the default
// pattern capital, the pre-project oil decline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "econ_input/econ_checks.h"
#include "econ_input/well_costs.h"
#include "records/byte_comparable.h"
#include "io/writer.h"

namespace pyrald {
namespace {

struct Checked {
  EconData e;
  CashFlowTable c;
  ResultScalars r;
  void run(float depth = 1000, float api = 25, float area = 20) { CHEKE(e, c, r, depth, api, area); }
};

TEST(EconChecks, GravityTwentyFiveInTexasWithoutPriceRecords) {
  Checked k;
  k.e.s.ISTATE = 42;
  k.e.s.NPRJYR = 10;
  k.run();
  EXPECT_EQ(edit_real(k.e.y.OILPM[0], 10, 3), "    26.649");
  EXPECT_EQ(edit_real(k.e.y.OILPL[0], 10, 4), "   21.3192");
  EXPECT_EQ(edit_real(k.e.y.OILPH[0], 10, 4), "   31.9788");
  EXPECT_FLOAT_EQ(k.e.y.GASPL[0], 4);
  EXPECT_FLOAT_EQ(k.e.y.GASPM[0], 5);
  EXPECT_FLOAT_EQ(k.e.y.GASPH[0], 6);
  EXPECT_EQ(k.e.s.NYRS, 10);
  // Every default of a case that gives nothing.
  EXPECT_EQ(k.e.y.VOPCM[0], 3.0f);
  EXPECT_EQ(k.e.y.ELECM[0], 0.07f);
  EXPECT_EQ(k.e.y.FOPCL[0], 18000.0f);
  EXPECT_EQ(k.e.s.CAPCMP, 1000.0f);
  EXPECT_EQ(k.e.s.CAPSUR, 26500.0f);
  EXPECT_EQ(k.e.s.CAPWEL, 100.0f);
  EXPECT_EQ(k.e.s.STRTDT, 1985.0f);
  EXPECT_EQ(k.e.s.WPTPHO, 1991.0f);
  EXPECT_EQ(k.e.s.WPTEND, 1993.0f);
  EXPECT_EQ(k.e.s.OILUNC, 0.001f);
  EXPECT_EQ(k.e.s.PCTBOR, 20.0f);
  EXPECT_EQ(k.e.s.RATDBT, 15.0f);
  EXPECT_EQ(k.e.s.IRPAY1, 1);
  EXPECT_EQ(k.e.s.IRPAY2, 5);
  EXPECT_EQ(k.e.s.IDEPRM, 1);
  EXPECT_EQ(k.e.s.DEPYRS, 5.0f);
  EXPECT_FLOAT_EQ(k.e.s.WPTBAS, 23.07f);  // no inflation: 23.07 x 1^2
  EXPECT_EQ(k.e.y.WPTBY[0], k.e.s.WPTBAS);
  EXPECT_EQ(k.c.YEARS[0], 1985.0f);
  EXPECT_EQ(k.e.y.WKOVR[0], k.e.s.WKOPAT);
}

TEST(EconChecks, StateAdjustments) {
  {  // state 50 takes 9 off after the gravity factor; gas from the price as read
    Checked k;
    k.e.s.ISTATE = 50;
    k.e.y.OILPM[0] = 30;
    k.run(1000, 40);
    EXPECT_EQ(edit_real(k.e.y.OILPM[0], 10, 2), "     21.00");
    EXPECT_FLOAT_EQ(k.e.y.GASPM[0], 5);
  }
  {  // no state: no gravity factor
    Checked k;
    k.e.s.ISTATE = 53;
    k.run(1000, 10);
    EXPECT_EQ(k.e.y.OILPM[0], 30.0f);
  }
  struct Case { int32_t state; float api, factor; };
  for (Case c : {Case{42, 45, 1.0f}, Case{42, -20, 0.0f}, Case{4, 45, 0.875f}, Case{4, -40, 0.0f},
                 Case{4, 34, 0.855f}, Case{0, 30, 0.9383f}, Case{-2, 10, 0.605f}}) {
    Checked k;
    k.e.s.ISTATE = c.state;
    k.run(1000, c.api);
    EXPECT_FLOAT_EQ(k.e.y.OILPM[0], 30 * c.factor) << c.state << " " << c.api;
  }
}

TEST(EconChecks, DepreciationChoice) {
  Checked k;
  k.e.s.DEPYRS = 7;
  k.run();
  EXPECT_EQ(k.e.s.IDEPRM, 0);
  EXPECT_EQ(k.e.s.DEPYRS, 7.0f);
}

TEST(EconChecks, InflationEscalationAndWindfallBase) {
  Checked k;
  k.e.s.FINFL = -0.01f;  // the windfall base escalation takes the inflation before its clamp
  k.run();
  EXPECT_FLOAT_EQ(k.e.s.ESCWPB, 0.01f);
  EXPECT_EQ(k.e.s.FINFL, 0.0f);
  Checked w;
  w.e.s.FINFL = 0.05f;
  w.run();
  EXPECT_FLOAT_EQ(w.e.s.WPTBAS, 23.07f * 1.05f * 1.05f);
}

// The default capital of one pattern: footage at CAPWEL, well work from the
// correlations (60 percent intangible), escalated from 1983 to the start.
TEST(EconChecks, DefaultPatternCapital) {
  Checked k;
  k.e.s.ISTATE = 6;
  k.e.s.WPP1 = 1;
  k.e.s.WPP2 = 2;
  k.e.s.WPP3 = 0;
  k.e.s.WPP4 = 0;  // no conversions: no upgrading cost either
  k.e.s.ESCINT = 0.05f;  // the tangible part takes the same base when ESCTAN is 0
  k.run(1000, 25, 20);
  EXPECT_EQ(k.r.CUPOPS, 0.0f);
  // State 6 at 1000 ft: a well drilled costs 1000 x (33.522 + 1.175 +
  // 1.502e-8 x 1000^2.4) = 34935.051, producer equipment 18.8818 x 1000 +
  // 11455 = 30336.8. One injector and two producers: 2 x 65271.851 +
  // 34935.051 = 165478.753, of which 60 % intangible (99287.252), escalated
  // from 1983 to 1985 at 5 %: 109464.195. The tangible part is the footage
  // cost 1000 x 100 x 3 less the intangibles, 200712.748 x 1.1025 =
  // 221285.805, plus 20 acres at 26500 $: 751285.805.
  EXPECT_NEAR(k.e.y.ITNPM[0], 109464.195, 0.05);
  EXPECT_NEAR(k.e.y.ITNPL[0], 87571.356, 0.05);
  EXPECT_NEAR(k.e.y.TANPM[0], 751285.805, 0.1);
  EXPECT_NEAR(k.e.y.TANPH[0], 901542.966, 0.1);
  EXPECT_NEAR(k.c.CAPOV3, 0.0258225, 1e-7);  // 3 % of 860750 $, in MM$
  EXPECT_FLOAT_EQ(k.e.s.WKOPAT, 2984.75f);   // a quarter of the conversion cost 5.888 x 1000 + 6051
}

TEST(EconChecks, NegativeWellWorkLeavesNoIntangibles) {
  Checked k;
  k.e.s.ISTATE = 6;
  k.e.s.WPP3 = -1;
  k.run();
  EXPECT_EQ(k.e.y.ITNPM[0], 0.0f);
  EXPECT_EQ(k.e.y.TANPM[0], 20.0f * 26500.0f);  // the footage is 0 without new wells
}

TEST(EconChecks, PreProjectOilDecline) {
  Checked k;
  k.e.s.NPRJYR = 3;
  k.e.s.SECBAS = 100;
  k.run();
  EXPECT_FLOAT_EQ(k.e.s.SECDCL, 0.15f);
  // 15 % a year over six years before the start, then by the middle of
  // each project year: 100 x 0.85^6 = 37.71495, x 0.85^0.5 = 34.77147, x 0.85^2.5 = 25.12239.
  EXPECT_NEAR(k.e.s.SECRT0, 37.71495, 1e-4);
  EXPECT_NEAR(k.e.SECOIL[0], 34.77147, 1e-4);
  EXPECT_NEAR(k.e.SECOIL[2], 25.12239, 1e-4);
  EXPECT_EQ(k.e.SECOIL[3], 0.0f);
}

TEST(EconChecks, DeclineOfAHundredPercentOrMoreLeavesNoPreProjectOil) {
  for (float decline : {100.0f, 250.0f}) {
    Checked k;
    k.e.s.NPRJYR = 4;
    k.e.s.SECBAS = 100;
    k.e.s.SECDCL = decline;
    k.run();
    EXPECT_EQ(k.e.s.SECRT0, 0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(k.e.SECOIL[i], 0.0f) << decline;
  }
  Checked given;  // a rate given at the start declines to nothing too
  given.e.s.NPRJYR = 2;
  given.e.s.SECBAS = 100;
  given.e.s.SECRT0 = 50;
  given.e.s.SECDCL = 120;
  given.run();
  EXPECT_EQ(given.e.s.SECRT0, 50.0f);
  EXPECT_EQ(given.e.SECOIL[0], 0.0f);
}

TEST(EconChecks, PreProjectOilReadByYearIsKept) {
  Checked k;
  k.e.s.NPRJYR = 2;
  k.e.s.ISECDF = 1;
  k.e.s.SECDCL = 20;
  k.e.SECOIL[0] = 7;
  k.run();
  EXPECT_EQ(k.e.s.SECDCL, 20.0f);
  EXPECT_EQ(k.e.SECOIL[0], 7.0f);
}

// While a deck is checked, the checks name every value given below 0 that they
// replace (a value of 0 asks for the default and is not named), and compute
// exactly what they compute without the log.
TEST(EconChecks, NoteTheNegativeValuesTheyReplace) {
  auto given = [](Checked& k) {
    k.e.s.NPRJYR = 10;
    k.e.s.DISCNT = -0.1f;
    k.e.s.ROYRAT = -0.2f;
    k.e.s.SEVRAT = 0.0f;
    k.e.s.FINFL = -0.03f;
    k.e.s.IRPAY1 = -2;
    k.e.s.SECBAS = 100.0f;
    k.e.s.SECDCL = -5.0f;
    k.e.y.OILPM[0] = -1.0f;
    k.e.y.TANPM[0] = -5.0f;
  };
  auto plain = std::make_unique<Checked>();
  auto logged = std::make_unique<Checked>();
  given(*plain);
  given(*logged);
  plain->run();
  CheckLog log;
  CHEKE(logged->e, logged->c, logged->r, 1000, 25, 20, &log);
  static_assert(every_byte_in_a_field<EconData>() && every_byte_in_a_field<CashFlowTable>() &&
                every_byte_in_a_field<ResultScalars>());
  EXPECT_EQ(std::memcmp(&plain->e, &logged->e, sizeof(EconData)), 0);
  EXPECT_EQ(std::memcmp(&plain->c, &logged->c, sizeof(CashFlowTable)), 0);
  EXPECT_EQ(std::memcmp(&plain->r, &logged->r, sizeof(ResultScalars)), 0);
  std::vector<std::string> noted;
  for (const CheckLog::Replaced& r : log.replaced) noted.push_back(r.problem);
  EXPECT_EQ(noted, (std::vector<std::string>{
                       "OILPM(1) below 0, replaced by the default 30",
                       "FINFL below 0, taken as 0",
                       "TANPM(1) below 0, the tangible capital of pattern year 1 comes from the surface and well costs",
                       "DISCNT below 0, replaced by the default 0.1",
                       "ROYRAT below 0, taken as 0",
                       "IRPAY1 below 0, replaced by the default 1",
                       "SECDCL below 0, replaced by the default 15",
                   }));
  ASSERT_EQ(log.replaced.size(), 7u);
  EXPECT_EQ(log.replaced[0].variable, &logged->e.y.OILPM[0]);
  EXPECT_EQ(log.replaced[3].variable, &logged->e.s.DISCNT);
  EXPECT_EQ(log.replaced[5].variable, &logged->e.s.IRPAY1);
}

}  // namespace
}  // namespace pyrald
