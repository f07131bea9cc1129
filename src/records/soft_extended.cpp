/*
 * Evaluates power, exponential, logarithm, trigonometric and error functions on the 64-bit
 * software type. Each function answers its special operands first, so that only finite ones reach
 * the evaluation. It then tries the platform's quad function where there is one, and falls back on
 * the wide type, whose result settle rounds to 64 bits. The functions share nothing but an atomic
 * tally, which settle raises through count_unsettled.
 */
#include "records/soft_extended.h"

#include <atomic>
#include <cfloat>
#include <cmath>

#include <boost/math/special_functions/erf.hpp>


namespace pyrald {
namespace soft_extended_detail {
namespace {

// A diagnostic count, never part of a result: how many function calls
// returned a value that the wide evaluation could not settle.
std::atomic<uint64_t> unsettled_calls{0};

// Exact, as the wide type has more significand bits and a wider exponent range.
Wide wide(const SoftExtended& x) { return Wide(x.number()); }
SoftExtended not_a_number() { return SoftExtended(std::numeric_limits<double>::quiet_NaN()); }
SoftExtended infinity(bool negative) {
  return SoftExtended(negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity());
}
#if LDBL_MANT_DIG >= 113
// The platform's long double is a quad (ARM64): its functions come first.
struct LongDoubleMaths {
  static long double ldexp(long double x, int e) { return ldexpl(x, e); }
  static long double frexp(long double x, int* e) { return frexpl(x, e); }
  static long double trunc(long double x) { return truncl(x); }
};
// Returns from the enclosing function when the quad result settles, else falls through to the wide
// evaluation. The args carry their own parentheses, so that "call args" reads as a call.
#define PYRALD_QUAD_FIRST(call, args)                                                     \
  do {                                                                                     \
    SoftExtended settled;                                                                  \
    if (soft_extended_detail::settle_quad<long double, soft_extended_detail::LongDoubleMaths>(call args, settled)) \
      return settled;                                                                      \
  } while (false)
long double q(const SoftExtended& x) { return to_quad<long double, LongDoubleMaths>(x); }
#else
// Drops its arguments unexpanded, so q need not exist in this build.
#define PYRALD_QUAD_FIRST(call, args) \
  do {                                \
  } while (false)
#endif

bool is_integer(const SoftExtended& y) { return ext_trunc(y) == y; }
// Halving leaves a fraction only for an odd number: 3 gives 1.5, cut to 1, doubled to 2, not 3.
bool is_odd_integer(const SoftExtended& y) { return is_integer(y) && ext_trunc(y / 2) * 2 != y; }

}  // namespace

// Relaxed order is enough: only the total matters, and no other data hangs on it.
void count_unsettled() { unsettled_calls.fetch_add(1, std::memory_order_relaxed); }

}  // namespace soft_extended_detail

using soft_extended_detail::infinity;
using soft_extended_detail::is_integer;
using soft_extended_detail::is_odd_integer;
using soft_extended_detail::not_a_number;
using soft_extended_detail::settle;
using soft_extended_detail::wide;
#if LDBL_MANT_DIG >= 113
using soft_extended_detail::q;
#endif

uint64_t soft_extended_unsettled() { return soft_extended_detail::unsettled_calls.load(std::memory_order_relaxed); }

// The special values as C's powl gives them; the rest exp(y log x) in the
// wide type (Boost's pow multiplies for a whole y).
SoftExtended ext_pow(const SoftExtended& x, const SoftExtended& y) {
  // Stays ahead of the NaN test: NaN**0 and 1**NaN are both 1.
  if (y.is_zero() || x == 1) return SoftExtended(1);
  if (x.is_nan() || y.is_nan()) return not_a_number();
  if (!y.is_finite()) {
    const SoftExtended a = ext_fabs(x);
    if (a == 1) return SoftExtended(1);
    // Infinity when |x| > 1 meets +inf or |x| < 1 meets -inf: 0.5**-inf grows without bound,
    // 0.5**inf is 0.
    return (a > 1) == !y.negative() ? infinity(false) : SoftExtended(0);
  }
  if (x.is_zero() || !x.is_finite()) {
    // 0**y and inf**y: zero or infinity, with x's sign for an odd whole y
    const bool big = x.is_zero() == y.negative();
    // So (-inf)**3 is -inf, (-inf)**2 is +inf and (-inf)**-3 is -0.
    const bool minus = x.negative() && is_odd_integer(y);
    return big ? infinity(minus) : SoftExtended(minus ? -0.0 : 0.0);
  }
  // Recurses once, on the positive magnitude, and puts the sign back: (-2)**3 is -(2**3) = -8.
  // Negating loses nothing, since rounding to nearest is symmetric.
  if (x.negative()) {
    if (!is_integer(y)) return not_a_number();
    const SoftExtended r = ext_pow(-x, y);
    return is_odd_integer(y) ? -r : r;
  }
  PYRALD_QUAD_FIRST(powl, (q(x), q(y)));
  return settle(soft_extended_detail::Wide(pow(wide(x), wide(y))));
}

SoftExtended ext_exp(const SoftExtended& x) {
  if (x.is_nan()) return x;
  if (!x.is_finite()) return x.negative() ? SoftExtended(0) : x;
  // The type's range ends near exp(11356), so these cut-offs change no result; closer overflows
  // and underflows come out of the final rounding.
  if (x > 12000) return infinity(false);
  if (x < -12000) return SoftExtended(0);
  PYRALD_QUAD_FIRST(expl, (q(x)));
  return settle(soft_extended_detail::Wide(exp(wide(x))));
}

SoftExtended ext_log(const SoftExtended& x) {
  if (x.is_nan()) return x;
  // Tested before the sign, so that -0 also gives -inf rather than NaN.
  if (x.is_zero()) return infinity(true);
  if (x.negative()) return not_a_number();
  // Only +inf gets here; -inf has already left as negative.
  if (!x.is_finite()) return x;
  PYRALD_QUAD_FIRST(logl, (q(x)));
  return settle(soft_extended_detail::Wide(log(wide(x))));
}

SoftExtended ext_log10(const SoftExtended& x) {
  if (x.is_nan()) return x;
  if (x.is_zero()) return infinity(true);
  if (x.negative()) return not_a_number();
  if (!x.is_finite()) return x;
  PYRALD_QUAD_FIRST(log10l, (q(x)));
  return settle(soft_extended_detail::Wide(log10(wide(x))));
}

SoftExtended ext_atan(const SoftExtended& x) {
  if (x.is_nan()) return x;
  if (!x.is_finite()) {
    // The limit is taken in the wide type and rounded by settle like any other result.
    const soft_extended_detail::Wide half_pi = boost::math::constants::half_pi<soft_extended_detail::Wide>();
    return settle(x.negative() ? soft_extended_detail::Wide(-half_pi) : half_pi);
  }
  PYRALD_QUAD_FIRST(atanl, (q(x)));
  return settle(soft_extended_detail::Wide(atan(wide(x))));
}

SoftExtended ext_sin(const SoftExtended& x) {
  // Catches NaN as well as both infinities.
  if (!x.is_finite()) return not_a_number();
  PYRALD_QUAD_FIRST(sinl, (q(x)));
  return settle(soft_extended_detail::Wide(sin(wide(x))));
}

SoftExtended ext_cos(const SoftExtended& x) {
  if (!x.is_finite()) return not_a_number();
  PYRALD_QUAD_FIRST(cosl, (q(x)));
  return settle(soft_extended_detail::Wide(cos(wide(x))));
}

SoftExtended ext_erfc(const SoftExtended& x) {
  if (x.is_nan()) return x;
  // The limits of erfc at -inf and +inf.
  if (!x.is_finite()) return SoftExtended(x.negative() ? 2 : 0);
  PYRALD_QUAD_FIRST(erfcl, (q(x)));
  return settle(soft_extended_detail::Wide(boost::math::erfc(wide(x))));
}

}  // namespace pyrald
