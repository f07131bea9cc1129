#include "studies/monte_carlo_draws.h"

#include <cmath>

namespace pyrald {
namespace {

using LD = long double;

constexpr LD kPi = 3.141592653589793238462643383279502884L;

// A standard normal value from uniforms k and k + 1.
LD standard_normal(const DrawKey& key, uint64_t k) {
  const LD u0 = uniform01(key, k), u1 = uniform01(key, k + 1);
  return sqrtl(-2.0L * logl(u0)) * cosl(2.0L * kPi * u1);
}

// A gamma variate of shape a >= 1 and scale 1 (Marsaglia and Tsang): with
// d = a - 1/3 and c = 1 / sqrt(9 d), take z normal and v = (1 + c z)^3 until
// v > 0 and ln u < z^2 / 2 + d - d v + d ln v; the value is d v. Each try
// takes three uniforms from k on.
LD gamma_variate(LD a, const DrawKey& key, uint64_t k) {
  const LD d = a - 1.0L / 3.0L;
  const LD c = 1.0L / sqrtl(9.0L * d);
  for (;; k += 3) {
    const LD z = standard_normal(key, k);
    const LD t = 1.0L + c * z;
    if (t <= 0.0L) continue;
    const LD v = t * t * t;
    const LD u = uniform01(key, k + 2);
    if (logl(u) < 0.5L * z * z + d - d * v + d * logl(v)) return d * v;
  }
}

struct PertShape {
  LD alpha, beta;
};
PertShape pert_shape(const Distribution& d) {
  const LD range = (LD)d.p3 - d.p1;
  return {1.0L + 4.0L * ((LD)d.p2 - d.p1) / range, 1.0L + 4.0L * ((LD)d.p3 - d.p2) / range};
}

}  // namespace

uint64_t splitmix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

uint64_t stream_of(std::string_view name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

long double uniform01(const DrawKey& key, uint64_t k) {
  uint64_t h = splitmix64(key.seed);
  h = splitmix64(h ^ key.case_number);
  h = splitmix64(h ^ key.sample);
  h = splitmix64(h ^ key.stream);
  h = splitmix64(h ^ k);
  return ((LD)(h >> 11) + 0.5L) / 9007199254740992.0L;  // 2^53
}

long double triangular_quantile(long double u, long double lo, long double mode, long double hi) {
  const LD range = hi - lo;
  if (!(range > 0.0L)) return mode;
  const LD F = (mode - lo) / range;
  if (u < F) return lo + sqrtl(u * range * (mode - lo));
  return hi - sqrtl((1.0L - u) * range * (hi - mode));
}

float draw(const Distribution& d, const DrawKey& key) {
  using K = Distribution::Kind;
  switch (d.kind) {
    case K::Uniform:
      return (LD)d.p1 + ((LD)d.p2 - d.p1) * uniform01(key, 0);
    case K::Triangular:
      return triangular_quantile(uniform01(key, 0), d.p1, d.p2, d.p3);
    case K::Normal:
      if (d.p2 == 0.0f) return d.p1;
      return (LD)d.p1 + (LD)d.p2 * standard_normal(key, 0);
    case K::Lognormal: {
      if (d.p2 == 0.0f) return d.p1;
      const LD sigma2 = logl(1.0L + ((LD)d.p2 * d.p2) / ((LD)d.p1 * d.p1));
      const LD mu = logl((LD)d.p1) - sigma2 / 2.0L;
      return expl(mu + sqrtl(sigma2) * standard_normal(key, 0));
    }
    case K::Pert: {
      if (!(d.p3 > d.p1)) return d.p2;
      const PertShape s = pert_shape(d);
      const LD X = gamma_variate(s.alpha, key, 0);
      const LD Y = gamma_variate(s.beta, key, uint64_t{1} << 32);
      return (LD)d.p1 + ((LD)d.p3 - d.p1) * (X / (X + Y));
    }
  }
  return d.p1;
}

long double distribution_mean(const Distribution& d) {
  using K = Distribution::Kind;
  switch (d.kind) {
    case K::Uniform: return ((LD)d.p1 + d.p2) / 2.0L;
    case K::Triangular: return ((LD)d.p1 + d.p2 + d.p3) / 3.0L;
    case K::Normal:
    case K::Lognormal: return d.p1;
    case K::Pert: return ((LD)d.p1 + 4.0L * d.p2 + d.p3) / 6.0L;
  }
  return 0.0L;
}

long double distribution_sd(const Distribution& d) {
  using K = Distribution::Kind;
  const LD a = d.p1, b = d.p2, c = d.p3;
  switch (d.kind) {
    case K::Uniform: return fabsl(b - a) / sqrtl(12.0L);
    case K::Triangular: return sqrtl((a * a + b * b + c * c - a * b - a * c - b * c) / 18.0L);
    case K::Normal:
    case K::Lognormal: return b;
    case K::Pert: {
      if (!(c > a)) return 0.0L;
      const PertShape s = pert_shape(d);
      const LD n = s.alpha + s.beta;
      return (c - a) * sqrtl(s.alpha * s.beta / (n * n * (n + 1.0L)));
    }
  }
  return 0.0L;
}

}  // namespace pyrald
