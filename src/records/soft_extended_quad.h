// The fast way to a settled function result where a quad type (113-bit
// significand) and its maths library are at hand: ARM64's long double with
// glibc's powl, expl, ... (within a few units of the quad's last bit). The
// quad result widened by 2^-100 relative, far beyond that error, holds the
// exact value; where both ends round to the same 64-bit value it is the
// correctly rounded result, the one the 128-bit evaluation of
// soft_extended.cpp would settle on, at a fraction of its time. Elsewhere
// (once in about 2^35 calls, and for zero, infinite or NaN results) the
// caller goes on to that evaluation.
#pragma once
#include <cstdint>

#include "records/soft_extended.h"

namespace pyrald::soft_extended_detail {

// Q the quad type; Maths gives its ldexp, frexp and trunc.
template <class Q, class Maths>
Q to_quad(const SoftExtended& x) {
  if (x.is_zero()) return x.negative() ? -Q(0) : Q(0);
  const Q m = Maths::ldexp(static_cast<Q>(x.significand()), x.exponent() - 63);  // exact: 64 of 113 bits
  return x.negative() ? -m : m;
}

// v (finite, nonzero) rounded once to 64 bits, to nearest even.
template <class Q, class Maths>
SoftExtended round_quad(Q v) {
  const bool minus = v < 0;
  int e = 0;
  const Q scaled = Maths::ldexp(Maths::frexp(minus ? -v : v, &e), 64);  // in [2^63, 2^64), exact
  const Q whole = Maths::trunc(scaled);
  const Q fraction = scaled - whole;  // exact
  uint64_t m = static_cast<uint64_t>(whole);
  if (fraction > Q(0.5) || (fraction == Q(0.5) && (m & 1u))) {
    if (++m == 0) {
      m = uint64_t{1} << 63;
      ++e;
    }
  }
  return SoftExtended::from_parts(minus, m, e - 1);
}

// True, with the settled result in out, when the quad result r settles.
template <class Q, class Maths>
bool settle_quad(Q r, SoftExtended& out) {
  if (!(r == r) || r == 0 || r - r != 0) return false;  // NaN, zero or infinite
  const Q width = Maths::ldexp(r < 0 ? -r : r, -100);
  const SoftExtended lo = round_quad<Q, Maths>(r - width), hi = round_quad<Q, Maths>(r + width);
  if (lo != hi || !lo.is_finite() || lo.is_zero()) return false;
  out = lo;
  return true;
}

}  // namespace pyrald::soft_extended_detail
