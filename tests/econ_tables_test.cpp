// Table lookup, state codes, well costs and cost-level factors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "econ_input/cost_factors.h"
#include "econ_input/sdint.h"
#include "econ_input/state_codes.h"
#include "econ_input/well_costs.h"
#include "io/writer.h"

namespace pyrald {
namespace {

TEST(Sdint, IncreasingTableInsideAtAndBeyondItsEnds) {
  const float X[] = {0, 0.25f, 0.5f, 1.0f}, Y[] = {0, 1, 2, 4};
  EXPECT_FLOAT_EQ(SDINT(X, Y, 4, 0.75f), 3.0f);
  EXPECT_EQ(SDINT(X, Y, 4, 1.0f), 4.0f);  // exact hit
  EXPECT_EQ(SDINT(X, Y, 4, 0.25f), 1.0f);
  EXPECT_EQ(SDINT(X, Y, 4, 2.0f), 4.0f);
  EXPECT_EQ(SDINT(X, Y, 4, -1.0f), 0.0f);
}

TEST(Sdint, DecreasingGravityTable) {
  const float X[] = {40, 30, 20, 10, -16}, Y[] = {1.0f, 0.9383f, 0.8383f, 0.605f, 0.0f};
  EXPECT_NEAR(SDINT(X, Y, 5, 25.0f), 0.8883f, 1e-6f);
  EXPECT_EQ(SDINT(X, Y, 5, 45.0f), 1.0f);
  EXPECT_EQ(SDINT(X, Y, 5, 40.0f), 1.0f);
  EXPECT_EQ(SDINT(X, Y, 5, -16.0f), 0.0f);
  EXPECT_EQ(SDINT(X, Y, 5, -20.0f), 0.0f);
}

TEST(Sdint, OnePointEqualEndsAndEmptyTable) {
  const float X1[] = {5}, Y1[] = {7};
  for (float xv : {-10.0f, 5.0f, 10.0f}) EXPECT_EQ(SDINT(X1, Y1, 1, xv), 7.0f);
  // First and last abscissae equal: walked as decreasing; an exact hit returns the first.
  const float X2[] = {2, 2}, Y2[] = {3, 9};
  EXPECT_EQ(SDINT(X2, Y2, 2, 2.0f), 3.0f);
  EXPECT_EQ(SDINT(X2, Y2, 0, 2.0f), 0.0f);  // a case whose schedule was never run
}

TEST(StateCodes, CodeToTextAndTextToCode) {
  struct Case { int32_t code; const char* text; };
  for (Case c : {Case{1, "  AL"}, Case{4, "  CA"}, Case{42, "  TX"}, Case{52, "  PO"},
                 Case{53, "NONE"}}) {
    char t[4] = {'x', 'x', 'x', 'x'};
    int32_t code = c.code;
    STCDE(t, code);
    EXPECT_EQ(std::string(t, 4), c.text) << c.code;
    EXPECT_EQ(code, c.code);
  }
  char tx[4] = {' ', ' ', 'T', 'X'};
  int32_t code = 0;
  STCDE(tx, code);
  EXPECT_EQ(code, 42);
  EXPECT_EQ(std::string(tx, 4), "  TX");
  char none[4] = {'N', 'O', 'N', 'E'};
  code = -3;
  STCDE(none, code);  // "NONE" is not searched
  EXPECT_EQ(code, 0);
  char blank[4] = {' ', ' ', ' ', ' '};
  code = 0;
  STCDE(blank, code);
  EXPECT_EQ(code, 0);
}

TEST(WellCosts, CodeSixAtAThousandFeet) {
  // To the first decimal.
  const WellCosts w = CIND(6, 0, 1000.0f, 0);
  EXPECT_EQ(edit_real(w.CWDRL, 8, 1), " 34935.1");
  EXPECT_EQ(edit_real(w.CPREQ, 8, 1), " 30336.8");
  EXPECT_EQ(edit_real(w.CUPSEC, 8, 1), " 33367.0");
  EXPECT_EQ(edit_real(w.CCONV, 8, 1), " 11939.0");
  EXPECT_EQ(edit_real(w.CUPOPS, 8, 1), " 18249.5");
}

TEST(WellCosts, AtZeroDepthOnlyConstantTermsRemain) {
  const WellCosts w = CIND(52, 0, 0.0f, 0);  // equation 7, set 7
  EXPECT_EQ(w.CWDRL, 458492.0f);
  EXPECT_EQ(w.CPREQ, 0.0f);
  EXPECT_EQ(w.CUPSEC, 650000.0f);
  EXPECT_EQ(w.CCONV, 171366.0f);
  EXPECT_EQ(w.CUPOPS, 0.0f);
  const WellCosts s1 = CIND(9, 0, 0.0f, 0);
  EXPECT_EQ(s1.CWDRL, 0.0f);
  EXPECT_EQ(s1.CUPSEC, 12460.0f);
  EXPECT_EQ(s1.CCONV, 6280.0f);
  EXPECT_EQ(s1.CUPOPS, 16816.0f);
}

// The region of a state and district shows as the drilling cost at 1000 ft
// (one value per equation) and the producer equipment cost at 0 ft (the
// constant term of each set).
TEST(WellCosts, RegionsAndDistrictRules) {
  const float drilling[8] = {0, 36832.64f, 34935.05f, 37026.31f, 81815.75f, 82070.75f, 42090.45f,
                             432594.9f};
  const float equipment[8] = {0, 12585, 15145, 11455, 17635, 15615, 11755, 0};
  struct Case { int32_t state, district, eq, set; };
  const Case cases[] = {
      {1, 0, 1, 3},   {39, 0, 1, 3},  {9, 0, 1, 1},    {17, 2, 1, 1},  {17, 3, 1, 3},
      {6, 0, 2, 3},   {48, 0, 2, 3},  {15, 0, 3, 3},   {35, 0, 3, 3},  {4, 0, 4, 4},
      {50, 0, 4, 4},  {2, 0, 5, 5},   {49, 0, 5, 5},   {52, 0, 7, 7},  {42, 8, 1, 6},
      {42, 40, 1, 6}, {42, 41, 1, 3}, {42, 55, 1, 3},  {42, 69, 1, 3}, {42, 70, 6, 2},
      {42, 75, 6, 2}, {42, 90, 6, 3}, {42, 100, 3, 3}, {30, 1, 6, 5},  {30, 2, 6, 2},
      {30, 100, 3, 3}, {53, 0, 6, 2}, {53, 100, 3, 3}, {0, 1, 6, 2},   {-5, 90, 6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + " district " + std::to_string(c.district));
    EXPECT_NEAR(CIND(c.state, c.district, 1000.0f, 0).CWDRL, drilling[c.eq], 0.1f);
    EXPECT_EQ(CIND(c.state, c.district, 0.0f, 0).CPREQ, equipment[c.set]);
  }
}

// Every coefficient of every set, at 4000 ft (and, for set 7, two
// converted producers): producer equipment, upgrading to secondary,
// converting a producer to an injector, upgrading to secondary operations.
// Set 1 worked by hand: 21.0825 x 4000 + 12585 = 96915; 24.234 x 4000 +
// 12460 = 109396; 5.95 x 4000 + 6280 = 30080; 8.0871e-9 x 6.4e10 -
// 0.00037218 x 1.6e7 + 5.7947 x 4000 + 16816 = 517.5744 - 5954.88 + 23178.8
// + 16816 = 34557.4944; the others alike.
TEST(WellCosts, EachSetsCoefficientsAtFourThousandFeet) {
  struct Case { int32_t state, district, set; double preq, upsec, conv, upops; };
  const Case cases[] = {
      {9, 0, 1, 96915, 109396, 30080, 34557.4944},    {53, 0, 2, 87397.8, 104774, 29379, 20243.848},
      {1, 0, 3, 86982.2, 99478, 29603, 23622.6624},   {4, 0, 4, 134005, 151348, 31128, 42631.884288},
      {2, 0, 5, 88582.2, 103379, 30676, 27669.8368},  {42, 8, 6, 89642.2, 102257, 29363, 31131.5664},
      {52, 0, 7, 0, 230000 * 2 + 650000 - 2800 * 4, 21.825 * 4000 + 171366, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set));
    const WellCosts w = CIND(c.state, c.district, 4000.0f, 2);
    EXPECT_NEAR(w.CPREQ, c.preq, 1e-6 * c.preq + 1e-3);
    EXPECT_NEAR(w.CUPSEC, c.upsec, 1e-6 * c.upsec);
    EXPECT_NEAR(w.CCONV, c.conv, 1e-6 * c.conv);
    EXPECT_NEAR(w.CUPOPS, c.upops, 1e-6 * c.upops + 1e-3);
  }
}

TEST(CostLevelFactors, ByPriceAndNoState) {
  struct Case { float P; int32_t state; float F1, F2, F3; };
  for (Case c : {Case{30, 42, 1, 1, 1}, Case{60, 42, 1.4f, 1.3f, 1.2f},
                 Case{15, 42, 0.8f, 0.85f, 0.9f}, Case{60, 53, 1, 1, 1}, Case{15, 53, 1, 1, 1}}) {
    const CostLevelFactors f = ECFTR(c.P, c.state);
    EXPECT_EQ(f.F1, c.F1) << c.P;
    EXPECT_EQ(f.F2, c.F2) << c.P;
    EXPECT_EQ(f.F3, c.F3) << c.P;
  }
}

}  // namespace
}  // namespace pyrald
