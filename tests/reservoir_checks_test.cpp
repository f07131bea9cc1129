// Required values, substitutes, defaults and derived values of the checks.
#include <gtest/gtest.h>

#include "reservoir/checks.h"
#include "reservoir/correlations.h"
#include "support/reservoir_fixture.h"

namespace pyrald {
namespace {

using testing::F;
using testing::make_state;
using testing::report;
using testing::set_worked_example;

// A complete reservoir as the records would leave it.
std::unique_ptr<RunState> complete_case() {
  // The gravity is set after the example, so it is 20 whatever the example holds. Tests then spoil
  // single fields of this state to reach one check at a time.
  auto st = make_state();
  set_worked_example(*st);
  st->fluid.APIGRV = 20;
  return st;
}

TEST(Chekr, BurnZoneSplits) {
  // The first two fields go in; the rest is what the check leaves behind. With the default maximum
  // of 150, a net of 400 gives 400 / 150 = 2.67, rounded up to 3 zones of 133.33. A maximum of 1.5
  // is above 1 and is kept, so 300 splits into 200 zones.
  struct Case {
    float net, hbzmax;
    int32_t nbz;
    const char* hburn;  // F10.2
    float hbzmax_after;
  } cases[] = {
      {40, 0, 1, "     40.00", 150},    // default maximum, thinner than one zone
      {400, 0, 3, "    133.33", 150},   // rounded up
      {300, 0, 2, "    150.00", 150},   // exactly two zones
      {300, 1, 2, "    150.00", 150},   // 1 or less asks for the default too
      {300, 1.5f, 200, "      1.50", 1.5f},
      {1000, -5, 1, "   1000.00", -5},  // a negative maximum: one zone
  };
  for (const Case& c : cases) {
    // A new state for each row, because the check overwrites both HBURN and HBZMAX.
    auto st = complete_case();
    st->res.HBURN = c.net;
    st->res.HBZMAX = c.hbzmax;
    testing::run_chekr(*st);
    EXPECT_EQ(st->cc.NBZ, c.nbz) << c.net << " / " << c.hbzmax;
    EXPECT_EQ(F(st->res.HBURN, 10, 2), c.hburn) << c.net << " / " << c.hbzmax;
    EXPECT_EQ(st->res.HBZMAX, c.hbzmax_after);
    // HBURN now holds the thickness of one zone, so the net thickness that was put in survives
    // only in HNET.
    EXPECT_EQ(st->HNET, c.net);
    EXPECT_EQ(st->cc.IERR, 0);
  }
}

TEST(Chekr, BurnZoneCountOutOfIntegerRange) {
  // The hardware's answer for a ratio beyond 32 bits, without undefined behaviour.
  EXPECT_EQ(burn_zone_count(1e30f, 2.0f), INT32_MIN);
  // A whole ratio is not rounded up, 4 / 2 = 2, but 4.5 / 2 = 2.25 becomes 3.
  EXPECT_EQ(burn_zone_count(4.0f, 2.0f), 2);
  EXPECT_EQ(burn_zone_count(4.5f, 2.0f), 3);
}

TEST(Chekr, DepthDerivedDefaults) {
  auto st = complete_case();
  st->res.DEPTH = 2000;
  // Zero and negative both count as missing here, and both values are then derived from the depth
  // of 2000.
  st->res.TINIT = 0;
  st->res.PINIT = -1;
  testing::run_chekr(*st);
  EXPECT_EQ(F(st->res.TINIT, 10, 1), "      92.0");
  EXPECT_EQ(F(st->res.PINIT, 10, 1), "     447.7");
}

TEST(Chekr, Saturations) {
  // A missing saturation is 1 less the other one, and gas takes no part: 0.6 oil with 0.1 gas
  // still gives 0.4 water. With both missing, water becomes 1 and oil stays 0. Two given values
  // are kept even when they add up to only 0.7.
  struct Case {
    float soi, sgi, swi;
    float soi_after, swi_after;
  } cases[] = {
      {0.6f, 0.1f, 0, 0.6f, 0.4f},
      {0, 0, 0.3f, 0.7f, 0.3f},
      {0, 0.2f, 0, 0, 1},  // both missing
      {0.5f, 0, 0.2f, 0.5f, 0.2f},
  };
  for (const Case& c : cases) {
    auto st = complete_case();
    st->res.SOI = c.soi;
    st->res.SGI = c.sgi;
    st->res.SWI = c.swi;
    testing::run_chekr(*st);
    EXPECT_FLOAT_EQ(st->res.SOI, c.soi_after);
    EXPECT_FLOAT_EQ(st->res.SWI, c.swi_after);
    EXPECT_EQ(st->res.SGI, 0.0f);
  }
}

// The checks don't stop at the first missing value. They report codes 3, 8 and 9 in turn, each
// overwriting IERR, and put a substitute in place of the missing value.
TEST(Chekr, MissingValuesInStepOrderLastCodeWins) {
  auto st = complete_case();
  st->fluid.APIGRV = 0;
  st->res.DEVARE = 0;
  st->res.WELLS = -2;
  testing::run_chekr(*st);
  EXPECT_EQ(st->cc.IERR, 9);
  EXPECT_EQ(report(*st),
            "\r\n    ***** REQUIRED OIL GRAVITY NOT INPUT *****"
            "\r\n    ***** REQUIRED DEVELOPED AREA NOT INPUT *****"
            "\r\n    ***** REQUIRED NO. OF WELLS NOT INPUT *****");
  EXPECT_EQ(st->fluid.APIGRV, 100000.0f);
  EXPECT_EQ(st->res.DEVARE, 100000.0f);
  EXPECT_EQ(st->res.WELLS, 1.0f);
}

TEST(Chekr, EveryRequiredValue) {
  struct Case {
    const char* what;
    // Spoils one field of a complete state. The lambdas capture nothing, so they convert to this
    // plain function pointer.
    void (*clear)(RunState&);
    int32_t code;
    const char* message;
  } cases[] = {
      {"gravity", [](RunState& s) { s.fluid.APIGRV = 0; }, 3, "OIL GRAVITY"},
      {"depth", [](RunState& s) { s.res.DEPTH = -1; }, 4, "FORMATION DEPTH"},
      {"thickness", [](RunState& s) { s.res.HBURN = 0; }, 5, "NET THICKNESS"},
      {"permeability", [](RunState& s) { s.res.PERM = 0; }, 6, "PERMEABILITY"},
      {"porosity", [](RunState& s) { s.res.PORO = -0.1f; }, 7, "POROSITY"},
      {"area", [](RunState& s) { s.res.DEVARE = 0; }, 8, "DEVELOPED AREA"},
      {"wells", [](RunState& s) { s.res.WELLS = 0; }, 9, "NO. OF WELLS"},
  };
  for (const Case& c : cases) {
    auto st = complete_case();
    c.clear(*st);
    testing::run_chekr(*st);
    EXPECT_EQ(st->cc.IERR, c.code) << c.what;
    // The whole report is compared, so a second message set off by the substitute would fail the
    // test too.
    EXPECT_EQ(report(*st),
              std::string("\r\n    ***** REQUIRED ") + c.message + " NOT INPUT *****")
        << c.what;
  }
}

// For these two only an exact zero means missing, unlike depth or porosity, where a negative value
// is reported.
TEST(Chekr, NegativeGravityAndPermeabilityPass) {
  auto st = complete_case();
  st->fluid.APIGRV = -5;
  st->res.PERM = -100;
  testing::run_chekr(*st);
  EXPECT_EQ(st->cc.IERR, 0);
  EXPECT_EQ(st->fluid.APIGRV, -5.0f);
  EXPECT_EQ(st->res.PERM, -100.0f);
  EXPECT_EQ(report(*st), "");
}

TEST(Chekr, ViscosityAndVolumeFactorsFromCorrelations) {
  auto st = complete_case();
  st->res.TINIT = 50;  // the viscosity sees 50, the volume factors 60
  st->res.VISDO = 0;
  st->res.BOI = 0;
  st->res.BWI = -1;
  testing::run_chekr(*st);
  // A copy, so that calling VISC again leaves the state under test alone. It is taken after the
  // run, when the fluid data are filled in.
  FluidProperties f = st->fluid;
  // The temperature has to be given as 50 again, since the run has already raised TINIT to 60.
  float T = 50, mu = 0;
  VISC(f, T, mu);
  EXPECT_EQ(st->res.VISDO, mu);
  EXPECT_EQ(st->res.TINIT, 60.0f);
  // At 60 degrees the temperature terms vanish. What remains is 1 + 0.0004677 * 100 = 1.04677 for
  // oil and 1 - 0.00000333 * 500 = 0.998335 for water.
  EXPECT_EQ(st->res.BOI, (float)(1.0L + (long double)0.0004677f * 100));
  EXPECT_EQ(st->res.BWI, (float)(1.0L - (long double)0.00000333f * 500));
  EXPECT_EQ(st->fluid.RSOL, 100.0f);
  EXPECT_EQ(st->fluid.SGGAS, 0.8f);
  EXPECT_EQ(st->fluid.SGWAT, 1.0f);
  EXPECT_FLOAT_EQ(st->fluid.SGOIL, 141.5f / 151.5f);
}

TEST(Chekr, GivenViscosityAndFactorsAreKept) {
  auto st = complete_case();
  testing::run_chekr(*st);
  EXPECT_EQ(st->res.VISDO, 100.0f);
  EXPECT_EQ(st->res.BOI, 1.05f);
  EXPECT_EQ(st->res.BWI, 1.0f);
}

TEST(Chekr, PoreVolumeAndOilInPlaceOfOneBurnZone) {
  auto st = complete_case();
  st->res.HBURN = 400;  // three zones of 133.33 ft
  testing::run_chekr(*st);
  const double hburn = 400.0 / 3;
  // Acres times 43560 square feet, thickness and porosity, over 5.614 cubic feet a barrel, in
  // millions: about 49.66 for one zone. The oil in place is then 49.66 * 0.7 / 1.05, about 33.11.
  const double pv = 160 * 43560 * hburn * 0.3 / 5.614 / 1e6;
  EXPECT_NEAR(st->res.PVBZ, pv, 1e-5 * pv);
  EXPECT_NEAR(st->res.OOIPTZ, pv * 0.7 / 1.05, 1e-5 * pv);
}

}  // namespace
}  // namespace pyrald
