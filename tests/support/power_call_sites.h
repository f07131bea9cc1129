// The formulas that use the checked power, each beside its extended-precision
// form with powl, and a seeded sampler of its arguments over (and beyond) the
// ranges decks give them. Shared by the unit test (a modest sample) and the
// offline tool tools/checked_power_sample (as many as asked).
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "records/checked_power.h"

namespace pyrald::power_sites {

struct Tally {
  long long calls = 0, differences = 0, fallbacks = 0;
  std::string first_difference;
};

using Rng = std::mt19937_64;

// A float spread evenly over the magnitudes from lo to hi.
inline float log_uniform(Rng& g, double lo, double hi) {
  std::uniform_real_distribution<double> u(std::log(lo), std::log(hi));
  return static_cast<float>(std::exp(u(g)));
}
inline float signed_log_uniform(Rng& g, double lo, double hi) {
  const float v = log_uniform(g, lo, hi);
  return (g() & 1u) ? -v : v;
}
inline int uniform_int(Rng& g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }

template <class Formula>
void compare(Tally& t, long double x, long double y, Formula formula) {
  CheckedPower p(x, y);
  const float fast = p.apply(formula);
  const float exact = formula(powl(x, y));
  ++t.calls;
  t.fallbacks += p.fallbacks();
  if (std::bit_cast<uint32_t>(fast) != std::bit_cast<uint32_t>(exact)) {
    if (t.differences++ == 0)
      t.first_difference = "x=" + std::to_string((double)x) + " y=" + std::to_string((double)y);
  }
}

// The schedule's recovered oil: atan(0.581 (CUMINJ CF 1000)**0.82) OILMAX - CUMFUL.
inline void schedule_recovery(Tally& t, Rng& g) {
  const float CUMINJ = log_uniform(g, 1e-3, 1e7);
  const float CF = log_uniform(g, 1e-10, 1e-1);
  const float OILMAX = log_uniform(g, 1e-2, 1e6);
  const float CUMFUL = log_uniform(g, 1e-6, 1.0) * CUMINJ / 70.0f;
  compare(t, (long double)CUMINJ * CF * 1000.0f, (long double)0.82f,
          [&](long double P) -> float { return atanl(0.581f * P) * OILMAX - CUMFUL; });
}

// Mid-year discount and constant-dollar factors: 1 / (1 + rate)**(i - 1.5).
inline void discount_factor(Tally& t, Rng& g) {
  const float rate = (g() % 8 == 0) ? std::uniform_real_distribution<float>(-0.9f, 0.0f)(g)
                                    : log_uniform(g, 1e-7, 5.0);
  const int i = uniform_int(g, 1, 50);
  compare(t, 1.0L + rate, (long double)i - 1.5f, [](long double P) -> float { return 1.0L / P; });
}

// The rate-of-return step's half year: F / X**0.5 and G X**0.5.
inline void half_year(Tally& t, Rng& g) {
  const float X = (g() % 4 == 0) ? 1.0f + log_uniform(g, 1e-8, 1e-2) : log_uniform(g, 1.0, 20.0);
  const float F = signed_log_uniform(g, 1e-4, 1e6);
  const float G = signed_log_uniform(g, 1e-4, 1e8);
  compare(t, (long double)X, (long double)0.5f, [F](long double P) -> float { return (long double)F / P; });
  compare(t, (long double)X, (long double)0.5f, [G](long double P) -> float { return (long double)G * P; });
}

// The investment efficiency's present values: flow / (1 + DISCNT)**(j - 0.5).
inline void investment_efficiency(Tally& t, Rng& g) {
  const float DISCNT = (g() % 8 == 0) ? 0.0f : log_uniform(g, 1e-6, 2.0);
  const int j = uniform_int(g, 1, 50);
  const float flow = signed_log_uniform(g, 1e-6, 1e5);
  compare(t, 1.0L + DISCNT, (long double)j - 0.5f,
          [flow](long double P) -> float { return (long double)flow / P; });
}

// The pre-project decline: SECRT0 (1 - SECDCL)**(i - 0.5), and SECBAS
// (1 - SECDCL)**(STRTDT - 1979).
inline void pre_project_decline(Tally& t, Rng& g) {
  const float percent = (g() % 8 == 0) ? 15.0f : log_uniform(g, 1e-4, 99.9);
  const float SECDCL = (long double)percent / 100.0f;
  const long double base = 1.0L - SECDCL;
  const float amount = log_uniform(g, 1e-3, 1e6);
  if (g() % 4 == 0) {
    const float STRTDT = (g() & 1u) ? (float)uniform_int(g, 1900, 2100) : log_uniform(g, 1900.0, 2100.0);
    compare(t, base, (long double)STRTDT - 1979.0f, [amount](long double P) -> float { return P * amount; });
  } else {
    compare(t, base, (long double)uniform_int(g, 1, 50) - 0.5f,
            [amount](long double P) -> float { return P * amount; });
  }
}

struct Site {
  const char* name;
  void (*sample)(Tally&, Rng&);
};

inline const std::vector<Site>& sites() {
  static const std::vector<Site> all = {
      {"schedule recovery", schedule_recovery},
      {"discount factor", discount_factor},
      {"rate-of-return half year", half_year},
      {"investment efficiency", investment_efficiency},
      {"pre-project decline", pre_project_decline},
  };
  return all;
}

inline Tally run_site(const Site& s, uint64_t seed, long long count) {
  Tally t;
  Rng g(seed);
  for (long long k = 0; k < count; ++k) s.sample(t, g);
  return t;
}

}  // namespace pyrald::power_sites
