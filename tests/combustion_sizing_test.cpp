// Pattern sizing, defaults of WAR and Ev, air rate and injection pressure.
#include <gtest/gtest.h>

#include <cmath>

#include "combustion/pattern_sizing.h"
#include "support/reservoir_fixture.h"

namespace pyrald {
namespace {

using testing::F;
using testing::make_state;
using testing::set_worked_example;

TEST(Coef1, WorkedExample) {
  auto st = make_state();
  set_worked_example(*st);
  // COEF1 takes the inputs from res and leaves its results in pat, but it also writes WAR and
  // EVMAX back into res, which is why both are checked there.
  COEF1(st->res, st->pat);
  EXPECT_EQ(st->pat.NPATS, 4.0f);
  EXPECT_EQ(st->pat.PATARE, 40.0f);
  EXPECT_EQ(st->res.WAR, 1.0f);
  EXPECT_EQ(st->res.EVMAX, 0.4f);
  EXPECT_EQ(F(st->pat.AIRRAT, 10, 1), "     939.5");
  EXPECT_EQ(F(st->pat.PINJ, 10, 1), "     777.0");
}

TEST(Coef1, MinimumVolumeOfTwoHundredAcreFeet) {
  struct Case {
    float wells, area, h;
    // Eight wells start as 4 patterns and three as 1.5. When a pattern's area times h is under 200
    // acre-ft, the area becomes 200 / h and the pattern count the total area over that: 10 / 8 =
    // 1.25 in the last case.
    float npats, patare;
  } cases[] = {
      {8, 20, 10, 1, 20},    // 50 acre-ft raised to 200
      {8, 40, 10, 2, 20},    // 100 acre-ft: half as many patterns
      {8, 80, 10, 4, 20},    // exactly 200: left alone
      {8, 160, 20, 4, 40},   // above the minimum
      {3, 10, 25, 1.25f, 8},  // 6.67 acres x 25 ft = 167 -> 200 / 25 = 8 acres
  };
  for (const Case& c : cases) {
    // A fresh state for each case, since COEF1 changes res as well as pat.
    auto st = make_state();
    set_worked_example(*st);
    st->res.WELLS = c.wells;
    st->res.DEVARE = c.area;
    st->res.HBURN = c.h;
    COEF1(st->res, st->pat);
    EXPECT_FLOAT_EQ(st->pat.NPATS, c.npats) << c.wells << " " << c.area << " " << c.h;
    EXPECT_FLOAT_EQ(st->pat.PATARE, c.patare) << c.wells << " " << c.area << " " << c.h;
  }
}

// Only a WAR below 0 asks for the default: 1 when the viscosity is at least 10 and the
// permeability at least 100, otherwise 0. A WAR of 0 counts as given and stays 0, even with
// figures that would default to 1.
TEST(Coef1, WaterAirRatioDefault) {
  struct Case {
    float war_in, mu, k, war;
  } cases[] = {
      {-1, 10, 100, 1},    {-1, 9.99f, 100, 0}, {-1, 10, 99.9f, 0},
      {-0.5f, 500, 5000, 1}, {0, 100, 500, 0},   {2.5f, 1, 1, 2.5f},
  };
  for (const Case& c : cases) {
    auto st = make_state();
    set_worked_example(*st);
    st->res.WAR = c.war_in;
    st->res.VISDO = c.mu;
    st->res.PERM = c.k;
    COEF1(st->res, st->pat);
    EXPECT_EQ(st->res.WAR, c.war) << c.war_in << " " << c.mu << " " << c.k;
  }
}

TEST(Coef1, VolumeSweptDefaultByPatternArea) {
  struct Case {
    float area, ev_in, ev;
  } cases[] = {
      {80, 0, 0.4f},      // 20 acres
      {79.6f, 0, 0.5f},   // 19.9 acres
      {20, -1, 0.5f},     // 5 acres
      {19.6f, 0, 0.6f},   // 4.9 acres
      {19.6f, 0.7f, 0.7f},  // given: kept
  };
  for (const Case& c : cases) {
    auto st = make_state();
    set_worked_example(*st);
    st->res.DEVARE = c.area;
    // The smallest pattern here is 4.9 acres, and 4.9 x 50 = 245.
    st->res.HBURN = 50;  // keeps every pattern above 200 acre-ft
    st->res.EVMAX = c.ev_in;
    COEF1(st->res, st->pat);
    EXPECT_FLOAT_EQ(st->pat.PATARE, c.area / 4) << c.area;
    EXPECT_EQ(st->res.EVMAX, c.ev) << c.area;
  }
}

TEST(Coef1, PressureBelowInitialIsRaisedBy200) {
  // A slightly negative air requirement (thin oil, much water) makes the
  // square-root argument a little less than Pi^2.
  auto st = make_state();
  set_worked_example(*st);
  st->res.VISDO = 0.2f;
  st->res.WAR = 1.5f;
  st->res.PERM = 1e6f;
  COEF1(st->res, st->pat);
  // Makes sure the inputs still reach the case meant; with a positive air rate the pressure would
  // not come out below the initial one.
  ASSERT_LT(st->pat.AIRRAT, 0.0f);
  EXPECT_EQ(st->pat.PINJ, 700.0f);
}

TEST(Coef1, NegativeSquareRootArgumentGivesNaN) {
  auto st = make_state();
  set_worked_example(*st);
  st->res.VISDO = 0.2f;
  st->res.WAR = 3;
  COEF1(st->res, st->pat);
  // NaN equals nothing, itself included, so it needs isnan rather than EXPECT_EQ.
  EXPECT_TRUE(std::isnan(st->pat.PINJ));
  EXPECT_EQ(F(st->pat.PINJ, 10, 1), "       NaN");
}

TEST(Resv, InputAirRateReplacesTheSizedRateButNotItsPressure) {
  auto sized = make_state();
  set_worked_example(*sized);
  testing::run_resv(*sized);
  // 0 and -5 count as not given and keep the sized rate; the other two replace it, one below the
  // sized rate and one above. The pressure stays that of the sized rate in all four.
  for (float qin : {0.0f, -5.0f, 93.95f, 5000.0f}) {
    auto st = make_state();
    set_worked_example(*st);
    st->res.QAIRIN = qin;
    testing::run_resv(*st);
    EXPECT_EQ(st->pat.AIRRAT, qin > 0 ? qin : sized->pat.AIRRAT) << qin;
    EXPECT_EQ(st->pat.PINJ, sized->pat.PINJ) << qin;
  }
}

}  // namespace
}  // namespace pyrald
