// The random numbers of a Monte Carlo run and the distributions drawn from
// them. Every number is a pure function of (seed, case, sample, stream, k):
// no generator state is carried from draw to draw, so a sample gives the same
// values whichever thread runs it, in whatever order, on any machine. The
// distributions are computed here, by the formulas written beside each, in
// long double and rounded to float when stored, never by a library's
// distribution objects (whose algorithms differ between versions).
#pragma once
#include <cstdint>
#include <string_view>
#include "records/extended_precision.h"

namespace pyrald {

// The SplitMix64 output function: x + 0x9E3779B97F4A7C15, then two
// xor-shift-multiply rounds. A bijection of 64-bit words with full avalanche.
uint64_t splitmix64(uint64_t x);

// The stream of an input: the 64-bit FNV-1a hash of its name, so that adding
// or removing one input leaves every other input's draws as they were.
uint64_t stream_of(std::string_view name);

// Where a draw comes from. k numbers the uniforms one input takes in one
// sample (0, 1, ...; a normal takes two, a PERT value as many as its
// rejection steps need).
struct DrawKey {
  uint64_t seed = 0;
  uint64_t case_number = 0;
  uint64_t sample = 0;
  uint64_t stream = 0;
};

// h = splitmix64(seed); h = splitmix64(h ^ case); h = splitmix64(h ^ sample);
// h = splitmix64(h ^ stream); h = splitmix64(h ^ k); u = (top 53 bits of h
// + 0.5) / 2^53: strictly between 0 and 1.
ext uniform01(const DrawKey& key, uint64_t k);

struct Distribution {
  enum class Kind { Triangular, Uniform, Normal, Lognormal, Pert };
  Kind kind = Kind::Uniform;
  // Triangular and PERT: low, mode, high. Uniform: a, b. Normal and
  // lognormal: mean, standard deviation (of the value itself).
  float p1 = 0, p2 = 0, p3 = 0;
};

// The inverse of the triangular distribution function over lo <= mode <= hi:
// with F = (mode - lo) / (hi - lo), u < F gives lo + sqrt(u (hi - lo)(mode - lo)),
// otherwise hi - sqrt((1 - u)(hi - lo)(hi - mode)); hi = lo gives mode exactly.
ext triangular_quantile(ext u, ext lo, ext mode, ext hi);

// One value of d for the sample of key:
// - uniform(a, b): a + (b - a) u;
// - triangular: triangular_quantile(u);
// - normal(m, s): m + s z, z = sqrt(-2 ln u0) cos(2 pi u1) (Box-Muller, first
//   value only);
// - lognormal(m, s): exp(mu + sigma z), sigma^2 = ln(1 + s^2 / m^2),
//   mu = ln m - sigma^2 / 2 (so that its mean is m and its deviation s);
// - pert(lo, mode, hi): lo + (hi - lo) X / (X + Y), X and Y gamma variates of
//   shapes 1 + 4 (mode - lo) / (hi - lo) and 1 + 4 (hi - mode) / (hi - lo)
//   (Marsaglia and Tsang's method, X on uniforms k = 0, 1, ..., Y on
//   k = 2^32, 2^32 + 1, ...); hi = lo gives mode exactly.
float draw(const Distribution& d, const DrawKey& key);

// The formulas' mean and standard deviation of d (what a large sample's mean
// and deviation approach).
ext distribution_mean(const Distribution& d);
ext distribution_sd(const Distribution& d);

}  // namespace pyrald
