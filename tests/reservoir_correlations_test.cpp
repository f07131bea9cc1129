// Dead-oil viscosities, reservoir oil viscosity and formation volume factors.
#include <gtest/gtest.h>

#include <cmath>

#include "io/writer.h"
#include "reservoir/correlations.h"

namespace pyrald {
namespace {

FluidProperties fluid_at(float gravity) {
  FluidProperties f;
  f.APIGRV = gravity;
  f.RSOL = 100;
  f.SGGAS = 0.8f;
  dead_oil_viscosities(f);
  return f;
}

TEST(DeadOilViscosity, GravityTwentyFromThePolynomialSets) {
  FluidProperties f = fluid_at(20);
  EXPECT_EQ(edit_real(f.VIS100, 8, 1), "   110.2");
  EXPECT_EQ(edit_real(f.VIS210, 8, 2), "    9.88");
}

TEST(DeadOilViscosity, BranchesMeetAtGravityTen) {
  // 10 itself is on the polynomial side; just below it the log-linear line
  // takes over, and both give about 40300 cp.
  FluidProperties at10 = fluid_at(10);
  FluidProperties below = fluid_at(std::nextafter(10.0f, 0.0f));
  EXPECT_NEAR(at10.VIS100, 40300, 50);
  EXPECT_NEAR(below.VIS100, 40300, 50);
  EXPECT_NE(at10.VIS100, below.VIS100);  // different formulas
  EXPECT_NEAR(below.VIS100, std::pow(10.0, 8.35928 - 0.37539 * 10), 0.01);
  EXPECT_NEAR(fluid_at(5).VIS210, std::pow(10.0, 3.15424 - 0.11862 * 5), 1e-2);
}

TEST(Visc, GravityTwentyAt150DegF) {
  FluidProperties f = fluid_at(20);
  float T = 150, mu = 0;
  VISC(f, T, mu);
  EXPECT_EQ(edit_real(mu, 8, 1), "    16.7");
  EXPECT_EQ(T, 150.0f);
  // The Rs = 100 band: A about 0.819, B about 0.890.
  EXPECT_NEAR(vcoef_termwise(3, 100), 0.819, 5e-4);
  EXPECT_NEAR(vcoef_termwise(5, 100), 0.890, 5e-4);
}

TEST(Visc, FloorOfPointTwoCentipoise) {
  FluidProperties f = fluid_at(80);  // a very light oil
  float T = 400, mu = 0;
  VISC(f, T, mu);
  EXPECT_EQ(mu, 0.2f);
  EXPECT_EQ(edit_real(mu, 10, 2), "      0.20");
}

TEST(Visc, NonPositiveTemperatureLeavesTheViscosityAlone) {
  FluidProperties f = fluid_at(20);
  float T = 0, mu = -3;
  VISC(f, T, mu);
  EXPECT_EQ(mu, -3.0f);
}

TEST(Visc, WithoutDeadOilViscosityOnlyTheFloorApplies) {
  FluidProperties f;
  f.RSOL = 100;
  float T = 100, mu = 0;
  VISC(f, T, mu);
  EXPECT_EQ(mu, 0.2f);
  mu = 7;
  VISC(f, T, mu);
  EXPECT_EQ(mu, 7.0f);
}

TEST(Visc, LowSolutionGasBands) {
  // The banded factors join the linear forms at Rs = 20.
  EXPECT_NEAR(vcoef_nested(2, 20), 0.950, 5e-4);
  EXPECT_NEAR(vcoef_termwise(4, 20), 0.965, 5e-4);
  FluidProperties f = fluid_at(20);
  float T = 150;
  float mu_low = 0, mu_band = 0;
  f.RSOL = 19.999f;  // linear forms
  VISC(f, T, mu_low);
  f.RSOL = 20;  // sets 3 and 5
  VISC(f, T, mu_band);
  EXPECT_NEAR(mu_low, mu_band, 0.01f * mu_band);
}

TEST(Fvf, CoefficientSetsByGravity) {
  struct Case {
    float gravity;
    float C1, C2, C3;
  } cases[] = {
      {30.0f, 0.0004677f, 0.00001751f, -0.00000001811f},
      {30.5f, 0.000467f, 0.000011f, 0.000000001337f},
  };
  for (const Case& c : cases) {
    FluidProperties f = fluid_at(c.gravity);
    float T = 150, P = 1000, Bo = 0, Bw = 0;
    FVF(f, T, P, Bo, Bw);
    const double expect =
        1 + c.C1 * 100.0 + (c.C2 + c.C3 * 100.0) * (150 - 60) * (c.gravity / 0.8);
    EXPECT_NEAR(Bo, expect, 1e-6) << c.gravity;
    EXPECT_NEAR(Bw, 1 + 0.00012 * 90 + 0.000001 * 8100 - 0.00000333 * 1000, 1e-6);
  }
}

TEST(Fvf, SixtyDegreesAndBelow) {
  FluidProperties f = fluid_at(20);
  float T = 50, P = 1000, Bo = 0, Bw = 0;
  FVF(f, T, P, Bo, Bw);
  EXPECT_EQ(T, 60.0f);  // raised in the caller's variable
  EXPECT_EQ(Bo, (float)(1.0L + (long double)0.0004677f * 100));
  EXPECT_EQ(Bw, (float)(1.0L - (long double)0.00000333f * 1000));
}

}  // namespace
}  // namespace pyrald
