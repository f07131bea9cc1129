/*
 * Hashes a key and a counter into uniforms, and shapes those into one value per input by an
 * inverse function, Box-Muller or rejection. As no state is kept, independence rests on the
 * counter: variates drawn under one key must use ranges of k that do not overlap. The means and
 * deviations at the end are closed formulas and draw nothing.
 */
#include "studies/monte_carlo_draws.h"

#include <cmath>
#include "records/extended_precision.h"

namespace pyrald {
namespace {

using LD = ext;

PYRALD_EXT_CONSTEXPR LD kPi = PYRALD_EXT_LITERAL(3.141592653589793238462643383279502884);

// A standard normal value from uniforms k and k + 1.
LD standard_normal(const DrawKey& key, uint64_t k) {
  // u0 is above 0, so its logarithm is finite.
  const LD u0 = uniform01(key, k), u1 = uniform01(key, k + 1);
  return ext_sqrt(-ext(2.0) * ext_log(u0)) * ext_cos(ext(2.0) * kPi * u1);
}

// A gamma variate of shape a >= 1 and scale 1 (Marsaglia and Tsang): with
// d = a - 1/3 and c = 1 / sqrt(9 d), take z normal and v = (1 + c z)^3 until
// v > 0 and ln u < z^2 / 2 + d - d v + d ln v; the value is d v. Each try
// takes three uniforms from k on.
LD gamma_variate(LD a, const DrawKey& key, uint64_t k) {
  // A shape of at least 1 keeps d positive for the root: a = 1 gives d = 2/3 and c = 1 / sqrt(6),
  // about 0.408.
  const LD d = a - ext(1.0) / ext(3.0);
  const LD c = ext(1.0) / ext_sqrt(ext(9.0) * d);
  for (;; k += 3) {
    const LD z = standard_normal(key, k);
    const LD t = ext(1.0) + c * z;
    // Rejected before the logarithm of v, which needs v > 0. The step of three still applies, so
    // no try reuses another's uniforms.
    if (t <= ext(0.0)) continue;
    const LD v = t * t * t;
    const LD u = uniform01(key, k + 2);
    if (ext_log(u) < ext(0.5) * z * z + d - d * v + d * ext_log(v)) return d * v;
  }
}

struct PertShape {
  LD alpha, beta;
};
// Divides by the range, so callers first rule out high = low. Low 0, mode 1, high 4 gives shapes 2
// and 4; a mode within the range keeps both at 1 or more, as gamma_variate needs.
PertShape pert_shape(const Distribution& d) {
  const LD range = (LD)d.p3 - d.p1;
  return {ext(1.0) + ext(4.0) * ((LD)d.p2 - d.p1) / range, ext(1.0) + ext(4.0) * ((LD)d.p3 - d.p2) / range};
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
  // Unsigned bytes keep characters above 127 from being sign-extended, which would make the hash
  // depend on the platform's char.
  for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// A full mixing round between the fields makes their order count: with a plain xor, case 1 sample
// 2 would share its numbers with case 2 sample 1.
ext uniform01(const DrawKey& key, uint64_t k) {
  uint64_t h = splitmix64(key.seed);
  h = splitmix64(h ^ key.case_number);
  h = splitmix64(h ^ key.sample);
  h = splitmix64(h ^ key.stream);
  h = splitmix64(h ^ k);
  return ((LD)(h >> 11) + ext(0.5)) / ext(9007199254740992.0);  // 2^53
}

// With low 0, mode 1, high 4, F is 0.25: u = 0.16 gives sqrt(0.64) = 0.8, and u = 0.52 gives 4 -
// sqrt(5.76) = 1.6.
ext triangular_quantile(ext u, ext lo, ext mode, ext hi) {
  const LD range = hi - lo;
  if (!(range > ext(0.0))) return mode;
  const LD F = (mode - lo) / range;
  if (u < F) return lo + ext_sqrt(u * range * (mode - lo));
  return hi - ext_sqrt((ext(1.0) - u) * range * (hi - mode));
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
      // Returns the mean untouched, without the rounding of a trip through logarithm and
      // exponential.
      if (d.p2 == 0.0f) return d.p1;
      const LD sigma2 = ext_log(ext(1.0) + ((LD)d.p2 * d.p2) / ((LD)d.p1 * d.p1));
      const LD mu = ext_log((LD)d.p1) - sigma2 / ext(2.0);
      return ext_exp(mu + ext_sqrt(sigma2) * standard_normal(key, 0));
    }
    case K::Pert: {
      if (!(d.p3 > d.p1)) return d.p2;
      const PertShape s = pert_shape(d);
      const LD X = gamma_variate(s.alpha, key, 0);
      // X takes an unknown number of tries, so Y starts 2^32 further on to keep clear of its
      // uniforms.
      const LD Y = gamma_variate(s.beta, key, uint64_t{1} << 32);
      return (LD)d.p1 + ((LD)d.p3 - d.p1) * (X / (X + Y));
    }
  }
  return d.p1;
}

ext distribution_mean(const Distribution& d) {
  using K = Distribution::Kind;
  switch (d.kind) {
    case K::Uniform: return ((LD)d.p1 + d.p2) / ext(2.0);
    case K::Triangular: return ((LD)d.p1 + d.p2 + d.p3) / ext(3.0);
    case K::Normal:
    case K::Lognormal: return d.p1;
    case K::Pert: return ((LD)d.p1 + ext(4.0) * d.p2 + d.p3) / ext(6.0);
  }
  return ext(0.0);
}

ext distribution_sd(const Distribution& d) {
  using K = Distribution::Kind;
  const LD a = d.p1, b = d.p2, c = d.p3;
  switch (d.kind) {
    case K::Uniform: return ext_fabs(b - a) / ext_sqrt(ext(12.0));
    case K::Triangular: return ext_sqrt((a * a + b * b + c * c - a * b - a * c - b * c) / ext(18.0));
    case K::Normal:
    case K::Lognormal: return b;
    case K::Pert: {
      // The same guard as in draw: a range of zero would divide by zero in pert_shape.
      if (!(c > a)) return ext(0.0);
      const PertShape s = pert_shape(d);
      const LD n = s.alpha + s.beta;
      return (c - a) * ext_sqrt(s.alpha * s.beta / (n * n * (n + ext(1.0))));
    }
  }
  return ext(0.0);
}

}  // namespace pyrald
