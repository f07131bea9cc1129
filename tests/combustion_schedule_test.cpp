// The pattern performance schedule.
#include <gtest/gtest.h>

#include <cmath>

#include "combustion/pattern_sizing.h"
#include "combustion/performance_schedule.h"
#include "support/reservoir_fixture.h"

namespace pyrald {
namespace {

using testing::F;
using testing::make_state;
using testing::set_worked_example;

std::unique_ptr<RunState> worked_example_run() {
  auto st = make_state();
  set_worked_example(*st);
  testing::run_resv(*st);
  return st;
}

TEST(Comb, WorkedExampleFigures) {
  auto st = worked_example_run();
  const PatternScalars& p = st->pat;
  EXPECT_EQ(F(p.AIRREQ, 10, 4), "    0.2460");
  EXPECT_EQ(F(p.PDISCH, 10, 1), "     935.5");
  EXPECT_EQ(F(p.HPCOMP, 10, 1), "     250.1");
  EXPECT_EQ(F(p.OOIPBZ, 10, 1), "    1241.3");
  EXPECT_EQ(p.AFRAT, 70.0f);
  ASSERT_EQ(st->cc.NPTS, 24);
  EXPECT_EQ(st->sched.TIMYRS[23], 10.5f);
  EXPECT_EQ(F(st->sched.RECFRC[23], 10, 3), "     0.331");
  // Entry 23 (10.0 years) is short of Ev, entry 24 past it.
  EXPECT_NEAR(st->sched.FVBURN[22], 0.963 * 0.4, 1e-3);
  EXPECT_NEAR(st->sched.FVBURN[23], 1.013 * 0.4, 1e-3);
}

TEST(Comb, TimesAndAirRampOverTheFirstYear) {
  auto st = worked_example_run();
  const Schedule& s = st->sched;
  const float times[] = {0, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(s.TIMYRS[n], times[n]) << n + 1;
  const float qa = st->pat.AIRRAT;
  const float ramp[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(s.QAIR[n], ramp[n - 1] * qa, 1e-3 * qa) << n + 1;
  // WAR = 1: half of it injected.
  EXPECT_NEAR(s.QWTI[5], 0.5 * qa, 1e-3 * qa);
  // Entry 1 is time zero, all zero.
  for (const float* a : {s.CUMOIL, s.CUMGAS, s.CUMWTP, s.CUMAIR, s.QOIL, s.RECFRC, s.FVBURN})
    EXPECT_EQ(a[0], 0.0f);
}

TEST(Comb, OneTenthAirRateRunsAllEntries) {
  auto sized = worked_example_run();
  auto st = make_state();
  set_worked_example(*st);
  st->res.QAIRIN = sized->pat.AIRRAT / 10;
  testing::run_resv(*st);
  EXPECT_EQ(st->cc.NPTS, 200);
  EXPECT_EQ(st->sched.TIMYRS[199], 98.5f);
  EXPECT_LT(st->sched.FVBURN[199], st->res.EVMAX);
  for (int i = 5; i <= 200; ++i) EXPECT_EQ(st->sched.TIMYRS[i - 1], 1 + 0.5f * (i - 5)) << i;
}

TEST(Comb, StopsWhereTheBurnedFractionReachesEvExactly) {
  // The sized air rate scales with Ev, so the rate is held fixed. A first
  // run that never stops gives the burned fractions; an Ev equal to one of
  // them stops at that entry, one a hair above it at the next.
  const float qa = worked_example_run()->pat.AIRRAT;
  auto probe = make_state();
  set_worked_example(*probe);
  probe->res.QAIRIN = qa;
  probe->res.EVMAX = 100;
  testing::run_resv(*probe);
  ASSERT_EQ(probe->cc.NPTS, 200);
  const float at10 = probe->sched.FVBURN[9];
  for (auto [ev, npts] : {std::pair{at10, 10}, std::pair{std::nextafter(at10, 1.0f), 11}}) {
    auto st = make_state();
    set_worked_example(*st);
    st->res.QAIRIN = qa;
    st->res.EVMAX = ev;
    testing::run_resv(*st);
    EXPECT_EQ(st->cc.NPTS, npts);
    EXPECT_EQ(st->sched.TIMYRS[10], npts == 10 ? 0.0f : 4.0f);  // nothing written past NPTS
  }
}

TEST(Comb, FirstStepCanEndTheSchedule) {
  auto st = make_state();
  set_worked_example(*st);
  st->res.QAIRIN = worked_example_run()->pat.AIRRAT;
  st->res.EVMAX = 0.001f;
  testing::run_resv(*st);
  EXPECT_EQ(st->cc.NPTS, 2);
  EXPECT_EQ(st->sched.TIMYRS[2], 0.0f);
}

TEST(Comb, DryCombustionProducesOnlyConnateAndDisplacedWater) {
  auto st = make_state();
  set_worked_example(*st);
  st->res.WAR = 0;
  testing::run_resv(*st);
  const Schedule& s = st->sched;
  const int npts = st->cc.NPTS;
  ASSERT_GT(npts, 2);
  for (int n = 1; n < npts; ++n) {
    EXPECT_EQ(s.CUMWTI[n], 0.0f);
    const double dVb = (s.CUMAIR[n] - s.CUMAIR[n - 1]) * 1000.0 / st->pat.AIRREQ / 43560;
    EXPECT_NEAR(s.CUMWTP[n] - s.CUMWTP[n - 1], (1 - 0.7) * dVb * 7758 * 0.3 / 1.0 / 1000,
                1e-4 * s.CUMWTP[n]);
  }
}

TEST(Comb, CumulativeGasAndWaterNeverNegative) {
  // A high injection pressure over a porous zone: the gas balance of the
  // step goes negative; the stored cumulative is 0 and its rate follows it.
  auto st = make_state();
  set_worked_example(*st);
  st->res.PINIT = 30000;
  st->res.PORO = 0.4f;
  st->res.WAR = 0;
  testing::run_resv(*st);
  const Schedule& s = st->sched;
  bool any_zero = false;
  for (int n = 1; n < st->cc.NPTS; ++n) {
    EXPECT_GE(s.CUMGAS[n], 0.0f);
    EXPECT_GE(s.CUMWTP[n], 0.0f);
    any_zero |= s.CUMGAS[n] == 0.0f;
    if (s.CUMGAS[n] == 0.0f) {
      EXPECT_LE(s.QGAS[n], 0.0f);
    }
  }
  EXPECT_TRUE(any_zero);
}

TEST(Comb, EarlyOilMayBeNegative) {
  // Much fuel, little displacement: cumulative oil below 0, CUMAOR held at 0.
  auto st = make_state();
  set_worked_example(*st);
  st->res.VISDO = 5000;
  st->res.SOI = 0.05f;
  st->res.WAR = 0;
  testing::run_resv(*st);
  EXPECT_LT(st->sched.CUMOIL[1], 0.0f);
  EXPECT_LT(st->sched.RECFRC[1], 0.0f);
  EXPECT_EQ(st->sched.CUMAOR[1], 0.0f);
}

TEST(Comb, NegativePowerBaseFlowsOnAsNaN) {
  // A burn zone thick enough to make C1 negative.
  auto st = make_state();
  set_worked_example(*st);
  st->res.HBURN = 2000;
  st->res.DEVARE = 160;
  testing::run_resv(*st);
  EXPECT_TRUE(std::isnan(st->sched.CUMOIL[1]));
  EXPECT_GE(st->cc.NPTS, 2);
}

}  // namespace
}  // namespace pyrald
