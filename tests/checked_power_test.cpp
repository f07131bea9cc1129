#include "records/checked_power.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "support/power_call_sites.h"

namespace pyrald {
namespace {

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// Every call site's formula over a seeded sample of its arguments: the
// checked power gives the float powl gives, every time.
TEST(CheckedPower, EveryCallSiteGivesTheFloatsOfPowl) {
  for (const power_sites::Site& site : power_sites::sites()) {
    const power_sites::Tally t = power_sites::run_site(site, 20261220, 20000);
    EXPECT_EQ(t.differences, 0) << site.name << ": first at " << t.first_difference;
    EXPECT_LT(t.fallbacks, t.calls / 1000) << site.name;
    std::printf("%-26s %lld calls, %lld fallbacks\n", site.name, t.calls, t.fallbacks);
  }
}

// The interval holds powl's result and is narrow enough to decide nearly
// every float.
TEST(CheckedPower, IntervalHoldsPowl) {
  power_sites::Rng g(7);
  for (int k = 0; k < 20000; ++k) {
    const long double x = (long double)power_sites::log_uniform(g, 1e-30, 1e30) * (1.0L + 0x1p-40L * (k % 7));
    const long double y = (k % 3 == 0) ? (long double)power_sites::signed_log_uniform(g, 1e-3, 60.0)
                                       : (long double)power_sites::uniform_int(g, -60, 60) - 0.5L;
    CheckedPower p(x, y);
    if (!p.has_interval()) continue;
    const long double exact = powl(x, y);
    ASSERT_LE(p.interval_low(), exact) << (double)x << " " << (double)y;
    ASSERT_GE(p.interval_high(), exact) << (double)x << " " << (double)y;
    EXPECT_LT(p.interval_high() / p.interval_low() - 1.0L, 0x1p-40L);
  }
}

// A formula whose float cannot be decided inside the interval (a value
// midway between two floats) is evaluated with powl: 1 + 2^-24 is a tie,
// rounded to even.
TEST(CheckedPower, UndecidedFloatFallsBackToPowl) {
  CheckedPower p(1.0L + 0x1p-24L, 1.0L);
  ASSERT_TRUE(p.has_interval());
  EXPECT_EQ(p.apply([](long double P) -> float { return P; }), 1.0f);
  EXPECT_EQ(p.fallbacks(), 1);
  EXPECT_EQ(p.apply([](long double P) -> float { return 2.0L * P; }), 2.0f);
  EXPECT_EQ(p.fallbacks(), 2);
}

// Arguments outside the ranges of the double pow go to powl and give its
// results, infinities and NaNs included.
TEST(CheckedPower, ArgumentsOutOfRangeGiveWhatPowlGives) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    long double x, y;
  };
  const Case cases[] = {{0.0L, 0.82L},   {-2.0L, 0.5L},   {-2.0L, 3.0L},  {nan, 0.5L},        {2.0L, nan},
                        {inf, 0.82L},    {2.0L, inf},     {1e4000L, 0.5L}, {1e-4000L, 0.5L},  {10.0L, 400.0L},
                        {10.0L, -400.0L}, {2.0L, 1.0L / 3}, {1.5L, 0x1p21L}, {1.0L + 0x1p-60L, 49.5L}};
  for (const Case& c : cases) {
    CheckedPower p(c.x, c.y);
    const auto to_float = [](long double P) -> float { return P; };
    const float got = p.apply(to_float);
    const float want = powl(c.x, c.y);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << (double)c.x << " " << (double)c.y;
    } else {
      EXPECT_EQ(bits(got), bits(want)) << (double)c.x << " " << (double)c.y;
    }
  }
}

}  // namespace
}  // namespace pyrald
