// The software extended type, for machines whose long double is not the x87
// 80-bit type (ARM64's is a 113-bit quad, Apple's a double): a 64-bit binary
// significand, the x87 exponent range (2^-16382 to 2^16383) and round to
// nearest even, so that + - * / and sqrt give the x87 results bit for bit.
// Boost.Multiprecision's cpp_bin_float holds the value and does *, / and
// sqrt, which it rounds correctly. Addition and subtraction are done here on
// the significands (Boost 1.74 drops the sticky bits of an operand more than
// 64 binary places smaller and rounds toward zero there: 0.3% of seeded sums
// came out one unit low), and so are the conversions to and from float and
// double, so that each is rounded once. What the type does not
// do as x87 does: numbers below 2^-16382 are zero, not subnormal (no formula
// comes within a thousand binary orders of that).
//
// The functions (pow, exp, log, log10, atan, sin, cos, erfc) are settled by
// an interval that holds the exact value: from the platform's quad functions
// where long double is a quad (ARM64: settle_quad below), else,
// and where that does not settle, from an evaluation in a Boost type of 128
// bits. Where both ends of the interval round to the same 64-bit value, that
// value is the correctly rounded result and is returned ("settled").
// Otherwise (about once in 2^30 calls) the nearer value of the 128-bit
// evaluation is returned and the call is counted as unsettled
// (soft_extended_unsettled), so that a run can say how many results rest on
// that choice.
#pragma once
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <boost/multiprecision/cpp_bin_float.hpp>

#ifndef __SIZEOF_INT128__
#error "the software extended type adds on unsigned __int128: build with a 64-bit GCC or Clang"
#endif
// The constants come as long double literals (from_literal): a format of
// fewer bits than 64 would have rounded them already.
static_assert(std::numeric_limits<long double>::digits == 64 || std::numeric_limits<long double>::digits >= 113,
              "the software extended type takes its constants from long double literals: it needs a long double "
              "of 64 or at least 113 significand bits");

namespace pyrald {

namespace soft_extended_detail {
namespace mp = boost::multiprecision;
using Backend = mp::backends::cpp_bin_float<64, mp::backends::digit_base_2, void, std::int16_t, -16382, 16383>;
using Number = mp::number<Backend, mp::et_off>;
// The functions' working precision: 128 bits, an exponent wide enough that
// no intermediate of exp or pow overflows before the result does.
using WideBackend = mp::backends::cpp_bin_float<128, mp::backends::digit_base_2, void, std::int32_t, -262142, 262143>;
using Wide = mp::number<WideBackend, mp::et_off>;

// Counts a function call whose 64-bit result could not be settled
// (soft_extended.cpp: a process-wide atomic tally, like the power tally).
void count_unsettled();

// The arithmetic types a formula mixes with ext: integers, float and double.
// A long double has no place in a formula (its format is the platform's).
template <class T>
concept Mixable = std::is_arithmetic_v<T> && !std::is_same_v<std::remove_cv_t<T>, long double> &&
                  !std::is_same_v<std::remove_cv_t<T>, bool>;
}  // namespace soft_extended_detail

class SoftExtended {
  using Number = soft_extended_detail::Number;
  using Backend = soft_extended_detail::Backend;

 public:
  SoftExtended() = default;
  SoftExtended(float v) : n_(static_cast<double>(v)) {}  // exact
  SoftExtended(double v) : n_(v) {}                      // exact: 53 bits fit in 64
  template <std::integral T>
  SoftExtended(T v) : n_(v) {}  // exact up to 64 bits
  explicit SoftExtended(const Number& n) : n_(n) {}

  // A constant written as a long double literal, rounded once to 64 bits
  // (the compiler rounded the decimal to the platform's long double: x87's
  // 64 bits or a quad's 113, whose rounding to 64 bits is the decimal's
  // unless the decimal lies within 2^-113 of a midpoint, which no constant of
  // the program does: the tests compare them with the x87 literals).
  static SoftExtended from_literal(long double v);
  // The value with the given sign, significand (top bit set) and exponent:
  // (-1)^negative * significand * 2^(exponent - 63). Exact.
  static SoftExtended from_parts(bool negative, uint64_t significand, int exponent);

  explicit SoftExtended(long double) = delete;  // see from_literal

  // Rounded to nearest even, once, with float's subnormals, overflow to
  // infinity and NaN.
  operator float() const { return round_to<float>(); }
  operator double() const { return round_to<double>(); }
  // Toward zero, as a C conversion of long double to an integer.
  template <std::integral T>
  explicit operator T() const {
    return n_.convert_to<T>();
  }

  const Number& number() const { return n_; }
  bool is_nan() const { return n_.backend().exponent() == Backend::exponent_nan; }
  bool is_finite() const {
    const auto e = n_.backend().exponent();
    return e != Backend::exponent_nan && e != Backend::exponent_infinity;
  }
  bool is_zero() const { return n_.backend().exponent() == Backend::exponent_zero; }
  bool negative() const { return n_.backend().sign(); }
  // The significand with its top bit set and the exponent: value =
  // significand * 2^(exponent - 63). For finite nonzero values only.
  uint64_t significand() const { return static_cast<uint64_t>(n_.backend().bits().limbs()[0]); }
  int exponent() const { return n_.backend().exponent(); }

  SoftExtended operator-() const { return SoftExtended(Number(-n_)); }
  SoftExtended operator+() const { return *this; }
  SoftExtended& operator+=(const SoftExtended& o) { return *this = add(*this, o, false); }
  SoftExtended& operator-=(const SoftExtended& o) { return *this = add(*this, o, true); }
  SoftExtended& operator*=(const SoftExtended& o) {
    n_ *= o.n_;
    return *this;
  }
  SoftExtended& operator/=(const SoftExtended& o) {
    n_ /= o.n_;
    return *this;
  }

  friend SoftExtended operator+(const SoftExtended& a, const SoftExtended& b) { return add(a, b, false); }
  friend SoftExtended operator-(const SoftExtended& a, const SoftExtended& b) { return add(a, b, true); }
  friend SoftExtended operator*(const SoftExtended& a, const SoftExtended& b) { return SoftExtended(Number(a.n_ * b.n_)); }
  friend SoftExtended operator/(const SoftExtended& a, const SoftExtended& b) { return SoftExtended(Number(a.n_ / b.n_)); }
  friend bool operator==(const SoftExtended& a, const SoftExtended& b) { return a.n_ == b.n_; }
  friend bool operator!=(const SoftExtended& a, const SoftExtended& b) { return a.n_ != b.n_; }
  friend bool operator<(const SoftExtended& a, const SoftExtended& b) { return a.n_ < b.n_; }
  friend bool operator<=(const SoftExtended& a, const SoftExtended& b) { return a.n_ <= b.n_; }
  friend bool operator>(const SoftExtended& a, const SoftExtended& b) { return a.n_ > b.n_; }
  friend bool operator>=(const SoftExtended& a, const SoftExtended& b) { return a.n_ >= b.n_; }

 private:
  template <class F>
  F round_to() const;
  // a + b, or a - b when subtract, rounded once to nearest even.
  static SoftExtended add(const SoftExtended& a, const SoftExtended& b, bool subtract);

  Number n_;
};

// Mixed with an integer, float or double: the other operand is widened
// exactly first, as for long double.
#define PYRALD_SOFT_EXTENDED_MIXED(op, result)                                                   \
  template <soft_extended_detail::Mixable T>                                                     \
  result operator op(const SoftExtended& a, T b) {                                               \
    return a op SoftExtended(b);                                                                 \
  }                                                                                              \
  template <soft_extended_detail::Mixable T>                                                     \
  result operator op(T a, const SoftExtended& b) {                                               \
    return SoftExtended(a) op b;                                                                 \
  }
PYRALD_SOFT_EXTENDED_MIXED(+, SoftExtended)
PYRALD_SOFT_EXTENDED_MIXED(-, SoftExtended)
PYRALD_SOFT_EXTENDED_MIXED(*, SoftExtended)
PYRALD_SOFT_EXTENDED_MIXED(/, SoftExtended)
PYRALD_SOFT_EXTENDED_MIXED(==, bool)
PYRALD_SOFT_EXTENDED_MIXED(!=, bool)
PYRALD_SOFT_EXTENDED_MIXED(<, bool)
PYRALD_SOFT_EXTENDED_MIXED(<=, bool)
PYRALD_SOFT_EXTENDED_MIXED(>, bool)
PYRALD_SOFT_EXTENDED_MIXED(>=, bool)
#undef PYRALD_SOFT_EXTENDED_MIXED

template <class F>
F SoftExtended::round_to() const {
  constexpr int precision = std::numeric_limits<F>::digits;         // 24 or 53
  constexpr int min_exponent = std::numeric_limits<F>::min_exponent - 1;  // -126 or -1022
  const auto e = n_.backend().exponent();
  const bool minus = negative();
  if (e == Backend::exponent_nan) return std::numeric_limits<F>::quiet_NaN();
  if (e == Backend::exponent_infinity) return minus ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
  if (e == Backend::exponent_zero) return minus ? -F(0) : F(0);
  const uint64_t m = significand();
  // Bits dropped from the 64: more below the smallest normal exponent.
  int drop = 64 - precision;
  if (e < min_exponent) drop += min_exponent - e;
  uint64_t kept;
  if (drop >= 65) {
    kept = 0;  // below half the smallest subnormal
  } else if (drop == 64) {
    kept = m > (uint64_t{1} << 63) ? 1 : 0;  // a tie goes to the even zero
  } else {
    kept = m >> drop;
    const uint64_t rest = m & ((uint64_t{1} << drop) - 1);
    const uint64_t half = uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1u))) ++kept;
  }
  // kept * 2^(e - 63 + drop), exact where representable (kept has at most
  // precision + 1 bits), infinity past the largest value.
  const F magnitude = std::ldexp(static_cast<F>(kept), e - 63 + drop);
  return minus ? -magnitude : magnitude;
}

inline SoftExtended SoftExtended::from_parts(bool negative, uint64_t significand, int exponent) {
  SoftExtended r;
  if (exponent > Backend::max_exponent) {
    r.n_ = std::numeric_limits<Number>::infinity();
  } else if (exponent >= Backend::min_exponent) {
    r.n_.backend().bits() = significand;
    r.n_.backend().exponent() = static_cast<std::int16_t>(exponent);
  }  // else zero: no subnormals
  r.n_.backend().sign() = negative;
  return r;
}

inline SoftExtended SoftExtended::add(const SoftExtended& a, const SoftExtended& b, bool subtract) {
  if (!a.is_finite() || !b.is_finite() || a.is_zero() || b.is_zero())
    return SoftExtended(subtract ? Number(a.n_ - b.n_) : Number(a.n_ + b.n_));
  const bool b_negative = b.negative() != subtract;
  // |x| >= |y|
  const bool a_larger =
      a.exponent() != b.exponent() ? a.exponent() > b.exponent() : a.significand() >= b.significand();
  const SoftExtended& x = a_larger ? a : b;
  const SoftExtended& y = a_larger ? b : a;
  const bool x_negative = a_larger ? a.negative() : b_negative;
  const bool y_negative = a_larger ? b_negative : a.negative();
  using u128 = unsigned __int128;
  // 62 bits below each significand; what falls below them of the smaller
  // operand is kept as a sticky lowest bit (the sum is then odd, never a
  // rounding boundary, and on the same side of every boundary as the exact
  // sum).
  const u128 X = static_cast<u128>(x.significand()) << 62;
  const int apart = x.exponent() - y.exponent();
  u128 Y = static_cast<u128>(y.significand()) << 62;
  if (apart >= 126) {
    Y = 1;
  } else if (apart > 0) {
    const bool lost = (Y & ((static_cast<u128>(1) << apart) - 1)) != 0;
    Y = (Y >> apart) | static_cast<u128>(lost);
  }
  if (x_negative != y_negative && X == Y) return SoftExtended(0);  // an exact zero is +0
  const u128 S = x_negative == y_negative ? X + Y : X - Y;
  const uint64_t high = static_cast<uint64_t>(S >> 64);
  const int top = high ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<uint64_t>(S));
  int exponent = x.exponent() + (top - 125);
  uint64_t m;
  if (top <= 63) {
    m = static_cast<uint64_t>(S) << (63 - top);  // exact: a cancellation
  } else {
    const int drop = top - 63;
    m = static_cast<uint64_t>(S >> drop);
    const u128 rest = S & ((static_cast<u128>(1) << drop) - 1);
    const u128 half = static_cast<u128>(1) << (drop - 1);
    if (rest > half || (rest == half && (m & 1u))) {
      if (++m == 0) {
        m = uint64_t{1} << 63;
        ++exponent;
      }
    }
  }
  return from_parts(x_negative, m, exponent);
}

inline SoftExtended SoftExtended::from_literal(long double v) {
  if (v == 0.0L || !std::isfinite(v)) return SoftExtended(static_cast<double>(v));
  const bool minus = v < 0;
  int e = 0;
  const long double scaled = std::ldexp(std::frexp(std::fabs(v), &e), 64);  // in [2^63, 2^64), exact
  const long double whole = std::trunc(scaled);
  const long double fraction = scaled - whole;  // exact
  uint64_t m = static_cast<uint64_t>(whole);
  if (fraction > 0.5L || (fraction == 0.5L && (m & 1u))) {
    ++m;
    if (m == 0) {
      m = uint64_t{1} << 63;
      ++e;
    }
  }
  return from_parts(minus, m, e - 1);
}

namespace soft_extended_detail {
// The wide evaluation's result rounded to 64 bits, settled when its interval
// (relative half-width 2^-100, far beyond the wide functions' error) rounds
// the same way at both ends.
inline SoftExtended settle(const Wide& r) {
  const Number nearest(r);
  if (isfinite(r) && r != 0) {
    const Wide width = ldexp(abs(r), -100);
    if (Number(Wide(r - width)) != Number(Wide(r + width))) count_unsettled();
  }
  return SoftExtended(nearest);
}
}  // namespace soft_extended_detail

SoftExtended ext_pow(const SoftExtended& x, const SoftExtended& y);
SoftExtended ext_exp(const SoftExtended& x);
SoftExtended ext_log(const SoftExtended& x);
SoftExtended ext_log10(const SoftExtended& x);
SoftExtended ext_atan(const SoftExtended& x);
SoftExtended ext_sin(const SoftExtended& x);
SoftExtended ext_cos(const SoftExtended& x);
SoftExtended ext_erfc(const SoftExtended& x);
inline SoftExtended ext_sqrt(const SoftExtended& x) { return SoftExtended(soft_extended_detail::Number(sqrt(x.number()))); }
inline SoftExtended ext_fabs(const SoftExtended& x) { return SoftExtended(soft_extended_detail::Number(abs(x.number()))); }
inline SoftExtended ext_floor(const SoftExtended& x) { return SoftExtended(soft_extended_detail::Number(floor(x.number()))); }
inline SoftExtended ext_round(const SoftExtended& x) { return SoftExtended(soft_extended_detail::Number(round(x.number()))); }
inline SoftExtended ext_trunc(const SoftExtended& x) { return SoftExtended(soft_extended_detail::Number(trunc(x.number()))); }
inline SoftExtended ext_ceil(const SoftExtended& x) { return SoftExtended(soft_extended_detail::Number(ceil(x.number()))); }
inline SoftExtended ext_ldexp(const SoftExtended& x, int e) { return SoftExtended(soft_extended_detail::Number(ldexp(x.number(), e))); }
inline bool ext_isfinite(const SoftExtended& x) { return x.is_finite(); }
inline bool ext_isnan(const SoftExtended& x) { return x.is_nan(); }

// How many function calls could not be settled since the program started.
uint64_t soft_extended_unsettled();

}  // namespace pyrald

// The fast way to a settled function result where a quad type (113-bit
// significand) and its maths library are at hand: ARM64's long double with
// glibc's powl, expl, ... (within a few units of the quad's last bit). The
// quad result widened by 2^-100 relative, far beyond that error, holds the
// exact value; where both ends round to the same 64-bit value it is the
// correctly rounded result, the one the 128-bit evaluation of
// soft_extended.cpp would settle on, at a fraction of its time. Elsewhere
// (once in about 2^35 calls, and for zero, infinite or NaN results) the
// caller goes on to that evaluation.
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
