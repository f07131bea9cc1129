// A real power x**y for the hot formulas (the schedule's recovery, the
// discount and constant-dollar factors, the rate-of-return iteration, the
// pre-project decline) at the speed of the C library's double pow, giving
// every stored float exactly as the extended-precision expression with powl
// gives it.
//
// How the float stays the same, by construction: pow((double)x, y) is within
// a known relative distance of the exact x**y, and so is powl(x, y). Widened
// by both distances it gives an interval [lo, hi] that holds powl's result.
// The caller's formula (the whole expression from the power to the stored
// float) is evaluated at both ends; it is monotone in the power, so when both
// ends round to the same float, so does powl's value in between, and that
// float is the result. Otherwise (about once in ten million calls, and for
// every argument outside the ranges below) the formula is evaluated with
// powl itself.
//
// Bounds relied on, each with a margin of at least four:
// - double pow: glibc's pow (2.28 on) has a worst error of 0.52 ULP as its
//   authors state it (the manual's table says 1 ULP); taken as 4 ULP, 2^-50
//   relative, for a normal result;
// - powl: glibc's x86-64 powl is within 1 ULP of long double (the worst seen
//   is 0.9 ULP); taken as 4 ULP, 2^-61 relative;
// - the argument: x rounded to double moves x by at most 2^-53 relative, so
//   x**y by at most |y| 2^-53 (1 + 2^-20) for |y| <= 2^20; taken as
//   |y| 2^-52, and 0 when x is a double already;
// - the widening itself is computed in extended precision (2^-64 relative
//   each step), well inside the margins above.
// Where the formulas use the software extended type (records/soft_extended.h:
// no x87), ext_pow stands for powl: its settled result is the correctly
// rounded power, inside the same interval; glibc's powl may be one unit of
// its last bit away from it, which can change the float only when that float
// is undecided at both ends (the fallback) and a float boundary falls
// between the two (about once in 10^12 calls).
// The ranges: x positive and finite, y a double, |y| <= 2^20, x and pow's
// result normal doubles between 2^-1000 and 2^1000 (no underflow, no
// overflow); anything else goes to powl.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "records/extended_precision.h"

#ifdef PYRALD_POWER_TALLY
#include "records/power_tally.h"
#endif

namespace pyrald {

class CheckedPower {
 public:
  CheckedPower(ext x, ext y) : x_(x), y_(y) {
    ok_ = false;
    if (!(x > ext(0.0)) || !(x >= ext(0x1p-1000) && x <= ext(0x1p1000))) return;
    const double yd = static_cast<double>(y);
    if (static_cast<ext>(yd) != y || !(std::fabs(yd) <= 0x1p20)) return;
    const double xd = static_cast<double>(x);
    const double r = std::pow(xd, yd);
    if (!(r >= 0x1p-1000 && r <= 0x1p1000)) return;
    ext e = ext(0x1p-50) + ext(0x1p-61);
    if (static_cast<ext>(xd) != x) e += ext_fabs(static_cast<ext>(yd)) * ext(0x1p-52);
    lo_ = r - r * e;
    hi_ = r + r * e;
    ok_ = true;
  }

  // formula(P) is the float stored from the power P; it must be monotone in
  // P (either way). Returns what formula(powl(x, y)) returns.
  template <class Formula>
  float apply(Formula formula) {
#ifdef PYRALD_POWER_TALLY
    power_tally_call();
#endif
    if (ok_) {
      const float a = formula(lo_);
      const float b = formula(hi_);
      if (a == a && std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b)) return a;
    }
    ++fallbacks_;
#ifdef PYRALD_POWER_TALLY
    power_tally_fallback();
#endif
    if (!have_exact_) {
      exact_ = ext_pow(x_, y_);
      have_exact_ = true;
    }
    return formula(exact_);
  }

  // How many apply calls had to use powl (for the tests and the tally).
  int fallbacks() const { return fallbacks_; }
  // The interval that holds powl(x, y), when the arguments are in range.
  bool has_interval() const { return ok_; }
  ext interval_low() const { return lo_; }
  ext interval_high() const { return hi_; }

 private:
  ext x_, y_;
  ext lo_ = 0, hi_ = 0, exact_ = 0;
  bool ok_ = false, have_exact_ = false;
  int fallbacks_ = 0;
};

}  // namespace pyrald
