// Report figures are formed in extended precision, a 64-bit significand with
// the exponent range of the x87 80-bit type, rounded to nearest even, and
// rounded to float where they are stored. `ext` is that type: the hardware's
// long double where it is the x87 type (x86 and x86-64), else a software type
// with the same significand, range and rounding (records/soft_extended.h).
// A long double with another significand (a 64-bit double on some targets, a
// 113-bit quad on others) would change the last digit of many figures, so it
// is never used for the formulas.
//
// The formulas write `ext` for their working values, the functions below for
// the library's powl, expl, logl, ..., ext(1.0) for a constant that a double
// holds exactly, and PYRALD_EXT_LITERAL(0.1) for one that it does not (0.1L on
// x87). Building with PYRALD_SOFT_EXTENDED defined takes the software type on
// x86 too, which is how its exactness is checked against the hardware.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#define PYRALD_HAVE_X87 1
#endif

#if defined(PYRALD_HAVE_X87) && !defined(PYRALD_SOFT_EXTENDED)
static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "on x86 the formulas use long double, which must be the x87 80-bit extended type");

namespace pyrald {
using ext = long double;
inline ext ext_pow(ext x, ext y) { return powl(x, y); }
inline ext ext_exp(ext x) { return expl(x); }
inline ext ext_log(ext x) { return logl(x); }
inline ext ext_log10(ext x) { return log10l(x); }
inline ext ext_sqrt(ext x) { return sqrtl(x); }
inline ext ext_atan(ext x) { return atanl(x); }
inline ext ext_sin(ext x) { return sinl(x); }
inline ext ext_cos(ext x) { return cosl(x); }
inline ext ext_fabs(ext x) { return fabsl(x); }
inline ext ext_floor(ext x) { return floorl(x); }
inline ext ext_round(ext x) { return roundl(x); }
inline ext ext_trunc(ext x) { return truncl(x); }
inline ext ext_ceil(ext x) { return ceill(x); }
inline ext ext_ldexp(ext x, int e) { return ldexpl(x, e); }
inline ext ext_erfc(ext x) { return erfcl(x); }
inline bool ext_isfinite(ext x) { return std::isfinite(x); }
inline bool ext_isnan(ext x) { return std::isnan(x); }
}  // namespace pyrald
#define PYRALD_EXT_LITERAL(v) v##L
#define PYRALD_EXT_CONSTEXPR constexpr
#else
#include "records/soft_extended.h"
namespace pyrald {
using ext = SoftExtended;
}  // namespace pyrald
#define PYRALD_EXT_LITERAL(v) (::pyrald::SoftExtended::from_literal(v##L))
#define PYRALD_EXT_CONSTEXPR const
#endif

namespace pyrald {

// x to a whole-number power, as the yearly escalation and discounting
// formulas use it (never a real power): repeated multiplication in extended
// precision, so that (1 + rate)**(i - 1) rounds the same way for every year,
// then the reciprocal for a negative power. Very long powers (only a loan
// repayment period of absurd length gets there) switch to repeated squaring
// so that the time stays bounded.
inline ext integer_power(ext x, int32_t n) {
  const bool negative = n < 0;
  uint32_t m = negative ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  ext y = ext(1.0);
  if (m <= 1000u) {
    for (uint32_t k = 0; k < m; ++k) y *= x;
  } else {
    ext b = x;
    for (; m != 0; m >>= 1) {
      if (m & 1u) y *= b;
      b *= b;
    }
  }
  return negative ? ext(1.0) / y : y;
}

}  // namespace pyrald
