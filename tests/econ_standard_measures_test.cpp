// The decision measures beside the report's: NPV, real NPV, IRR, the
// profitability index and the payouts, on cash flows worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "econ_analysis/standard_measures.h"

namespace pyrald {
namespace {

MeasureFlows flows(double startup, std::vector<double> atcf, double inflation = 0) {
  MeasureFlows f;
  f.startup = startup;
  f.atcf = atcf;
  f.capital.assign(atcf.size(), 0);
  f.inflation = inflation;
  return f;
}

// 100 at time 0, then 50, 60 and 40. At 10 % end-of-year:
// 50/1.1 + 60/1.21 + 40/1.331 - 100 = 45.4545 + 49.5868 + 30.0526 - 100.
const MeasureFlows kWorked = flows(100, {50, 60, 40});

TEST(StandardMeasures, NpvOfTheWorkedFlowAtThreeRatesAndBothTimings) {
  struct Case {
    double rate;
    FlowTiming timing;
    double npv;
  } cases[] = {
      {0.0, FlowTiming::end, 50.0},
      {0.1, FlowTiming::end, 25.093914350112684},
      {0.2, FlowTiming::end, 6.481481481481495},
      {0.0, FlowTiming::mid, 50.0},
      // Half a year earlier: the flows' PV times 1.1^0.5 = 1.0488.
      {0.1, FlowTiming::mid, 31.199604222637277},
      {0.2, FlowTiming::mid, 16.644618727952064},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(net_present_value(kWorked, c.rate, c.timing), c.npv, 1e-9) << c.rate << timing_name(c.timing);
}

TEST(StandardMeasures, IrrPayoutAndIndexOfTheWorkedFlow) {
  MeasureSettings s;
  StandardMeasures m = standard_measures(kWorked, s);
  ASSERT_EQ(m.irr_nominal.outcome, IrrOutcome::rate);
  EXPECT_NEAR(m.irr_nominal.rate, 0.24222161586731972, 1e-9);
  EXPECT_FALSE(m.irr_nominal.multiple_roots);
  EXPECT_EQ(m.sign_changes, 1);
  EXPECT_NEAR(m.npv10_nominal, 25.093914350112684, 1e-9);
  // Cumulative -100, -50, +10: paid out 50/60 into year 2.
  ASSERT_TRUE(m.payout_undiscounted.paid_out);
  EXPECT_NEAR(m.payout_undiscounted.years, 1 + 50.0 / 60, 1e-12);
  // Discounted at 10 %: -100, -54.545, -4.959, +25.094.
  ASSERT_TRUE(m.payout_discounted.paid_out);
  EXPECT_NEAR(m.payout_discounted.years, 2.165, 1e-9);
  // No yearly capital: the startup cost is all of it.
  ASSERT_TRUE(m.has_profitability_index);
  EXPECT_NEAR(m.profitability_index, 0.25093914350112684, 1e-9);

  s.timing = FlowTiming::mid;
  m = standard_measures(kWorked, s);
  EXPECT_NEAR(m.irr_nominal.rate, 0.35187200948981456, 1e-9);
}

TEST(StandardMeasures, RealFiguresAreTheNominalOnesNetOfInflation) {
  const MeasureFlows f = flows(100, {50, 60, 40}, 0.05);
  for (FlowTiming t : {FlowTiming::end, FlowTiming::mid}) {
    EXPECT_NEAR(net_present_value(f, 0.05, t, true), net_present_value(f, 1.05 * 1.05 - 1, t), 1e-9);
    const Irr nominal = internal_rate_of_return(f, t), real = internal_rate_of_return(f, t, true);
    EXPECT_NEAR(1 + real.rate, (1 + nominal.rate) / 1.05, 1e-10);
  }
  // With no inflation real and nominal are the same.
  EXPECT_EQ(net_present_value(kWorked, 0.1, FlowTiming::end, true), net_present_value(kWorked, 0.1, FlowTiming::end));
}

TEST(StandardMeasures, AProjectThatNeverPaysOutHasANegativeIrr) {
  const StandardMeasures m = standard_measures(flows(10, {2, 2, 2}), MeasureSettings{});
  EXPECT_FALSE(m.payout_undiscounted.paid_out);
  EXPECT_FALSE(m.payout_discounted.paid_out);
  ASSERT_EQ(m.irr_nominal.outcome, IrrOutcome::rate);
  EXPECT_NEAR(m.irr_nominal.rate, -0.21762721730740914, 1e-9);
  EXPECT_LT(m.npv10_nominal, 0);
}

TEST(StandardMeasures, TwoSignChangesWithTwoRootsTakeTheOneNearestTheHeadline) {
  // -100 + 230 x - 132 x^2 = 0 at x = 1/1.1 and x = 1/1.2.
  const Irr irr = internal_rate_of_return(flows(100, {230, -132}), FlowTiming::end);
  ASSERT_EQ(irr.outcome, IrrOutcome::rate);
  EXPECT_TRUE(irr.multiple_roots);
  EXPECT_NEAR(irr.rate, 0.10, 1e-9);
  EXPECT_EQ(sign_changes(flows(100, {230, -132})), 2);
  // Roots 0 and 50 %: 0 is the nearer to 10 % in the growth factor.
  EXPECT_NEAR(internal_rate_of_return(flows(100, {250, -150}), FlowTiming::end).rate, 0.0, 1e-9);
}

TEST(StandardMeasures, FlowsWithoutAnIrrGetTheirCodes) {
  struct Case {
    MeasureFlows f;
    IrrOutcome outcome;
    const char* code;
  } cases[] = {
      {flows(0, {1, 2}), IrrOutcome::never_negative, "never_negative"},
      {flows(5, {-1, -1}), IrrOutcome::never_positive, "never_positive"},
      {flows(0, {0, 0}), IrrOutcome::never_positive, "never_positive"},
      // -1 + 3x - 3x^2 has no real root: two sign changes, no IRR.
      {flows(1, {3, -3}), IrrOutcome::no_root, "no_root_in_range"},
      // Overflowed flows (a deck's price of 1e30) give no NPV to bracket.
      {flows(1, {INFINITY, -1}), IrrOutcome::no_root, "no_root_in_range"},
      {flows(1, {NAN, 2}), IrrOutcome::no_root, "no_root_in_range"},
  };
  for (const Case& c : cases) {
    const Irr irr = internal_rate_of_return(c.f, FlowTiming::end);
    EXPECT_EQ(irr.outcome, c.outcome) << c.code;
    EXPECT_EQ(irr_code(irr.outcome), c.code);
  }
}

TEST(StandardMeasures, PayoutEdges) {
  // Never below zero: paid out at once.
  Payout p = payout(flows(0, {1, 1}), false, 0, FlowTiming::end);
  EXPECT_TRUE(p.paid_out);
  EXPECT_EQ(p.years, 0);
  // A loss year first, from nothing: paid out in year 2 (-4, then +4 of 8).
  p = payout(flows(0, {-4, 8}), false, 0, FlowTiming::end);
  EXPECT_TRUE(p.paid_out);
  EXPECT_DOUBLE_EQ(p.years, 1.5);
  // Exactly back to zero at the end of the life counts as paid out.
  p = payout(flows(3, {1, 2}), false, 0, FlowTiming::end);
  EXPECT_TRUE(p.paid_out);
  EXPECT_DOUBLE_EQ(p.years, 2);
  // No capital at all: no index.
  MeasureFlows f = flows(0, {1, 1});
  EXPECT_FALSE(standard_measures(f, MeasureSettings{}).has_profitability_index);
  // Yearly capital counts at the flow's time: 10 at year 1 at 10 % is 10/1.1.
  f.capital = {10, 0};
  EXPECT_NEAR(standard_measures(f, MeasureSettings{}).pv10_capital, 10 / 1.1, 1e-12);
}

TEST(StandardMeasures, RateLabels) {
  EXPECT_EQ(rate_label(10), "10");
  EXPECT_EQ(rate_label(7.5), "7p5");
  EXPECT_EQ(rate_label(0), "0");
}

}  // namespace
}  // namespace pyrald
