// Iw, Fw.d and Aw editing of single values, composed in place.
#include "io/field_editing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "io/powers_of_ten.h"

namespace pyrald {
namespace {

using u128 = unsigned __int128;

// s right-justified in w blank columns, or w asterisks when it does not fit.
void right_justify_into(char* out, std::string_view s, std::size_t width) {
  if (s.size() > width) {
    std::memset(out, '*', width);
    return;
  }
  std::memcpy(out + (width - s.size()), s.data(), s.size());
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of v written so that they end just before end; returns their
// first character. v = 0 gives one digit 0.
char* digits_before(char* end, uint64_t v) {
  while (v >= 100) {
    const auto pair = static_cast<unsigned>(v % 100);
    v /= 100;
    end -= 2;
    std::memcpy(end, kPairs + 2 * pair, 2);
  }
  if (v >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * v, 2);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

char* digits_before(char* end, u128 v) {
  while (v > UINT64_MAX) {  // 64-bit division is several times cheaper than 128-bit
    *--end = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  return digits_before(end, static_cast<uint64_t>(v));
}

// The digits of magnitude * 10^d rounded to a whole number (an exact half is
// dropped, so ties round toward zero), without leading zeros ("0" for zero),
// for the d of 31 or less that a 128-bit integer holds; the magnitude is
// M * 2^E with M an integer below 2^24. They are written so that they end at
// end; returns their first character.
char* scaled_digits_before(char* end, uint32_t M, int E, int d) {
  if (M == 0) return digits_before(end, uint64_t{0});
  if (E >= 0) {  // an integer: nothing to round, zeros after it
    char* zeros = end - d;
    std::memset(zeros, '0', static_cast<std::size_t>(d));
    return E <= 39 ? digits_before(zeros, static_cast<uint64_t>(M) << E)
                   : digits_before(zeros, static_cast<u128>(M) << E);
  }
  const int k = -E;
  u128 p10 = 1;
  for (int j = 0; j < d; ++j) p10 *= 10;
  const u128 num = M * p10;  // < 2^24 * 10^31 < 2^128
  u128 q = 0;
  if (k < 128) {
    q = num >> k;
    const u128 rem = num - (q << k);
    if (rem > (static_cast<u128>(1) << (k - 1))) ++q;
  }
  return digits_before(end, q);
}

// The same for wider fractions than any report uses: the exact expansion
// rounded by hand. A float's expansion ends within 149 places after the
// point; the places asked for beyond the 160 printed are zeros.
std::string wide_scaled_digits(float magnitude, int d) {
  char text[400];
  std::snprintf(text, sizeof text, "%.160f", static_cast<double>(magnitude));
  std::string s(text);
  std::size_t point = s.find('.');
  if (s.size() - point - 1 < static_cast<std::size_t>(d)) s.append(point + 1 + d - s.size(), '0');
  std::string digits = s.substr(0, point) + s.substr(point + 1, d);
  std::string dropped = s.substr(point + 1 + d);
  bool above_half = false;
  if (!dropped.empty() && dropped[0] > '5') above_half = true;
  else if (!dropped.empty() && dropped[0] == '5')
    above_half = dropped.find_first_not_of('0', 1) != std::string::npos;
  if (above_half) {
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[k] == '9') digits[k--] = '0';
    if (k < 0) digits.insert(digits.begin(), '1');
    else ++digits[k];
  }
  std::size_t nz = digits.find_first_not_of('0');
  return nz == std::string::npos ? "0" : digits.substr(nz);
}

// Lays out the digits n of the value times 10^d in w blank columns.
void compose_real(char* out, std::string_view n, bool negative, int w, int d) {
  const bool all_zero = n.size() == 1 && n[0] == '0';
  const std::size_t nd = n.size(), fd = static_cast<std::size_t>(d);
  const std::size_t int_digits = all_zero || nd <= fd ? 0 : nd - fd;
  // A leading 0 only where it fits beside a column kept for the sign.
  const bool leading_zero = int_digits == 0 && w >= d + 2 + (negative ? 1 : 0);
  const bool sign = negative && !all_zero;
  const std::size_t len = sign + leading_zero + int_digits + 1 + fd;
  const std::size_t width = static_cast<std::size_t>(w);
  if (len > width) {
    std::memset(out, '*', width);
    return;
  }
  char* p = out + (width - len);
  if (sign) *p++ = '-';
  if (leading_zero) *p++ = '0';
  p = std::copy_n(n.data(), int_digits, p);
  *p++ = '.';
  if (nd >= fd) {
    std::copy_n(n.data() + (nd - fd), fd, p);
  } else {  // fewer digits than decimals: zeros after the point first
    p = std::fill_n(p, fd - nd, '0');
    std::copy_n(n.data(), nd, p);
  }
}

void edit_non_finite_into(char* out, float value, std::size_t w) {
  if (std::isnan(value)) return w >= 3 ? right_justify_into(out, "NaN", w) : right_justify_into(out, "****", w);
  if (value > 0) {
    if (w >= 8) return right_justify_into(out, "Infinity", w);
    return right_justify_into(out, w >= 3 ? "Inf" : "****", w);
  }
  if (w >= 9) return right_justify_into(out, "-Infinity", w);
  return right_justify_into(out, w >= 4 ? "-Inf" : "****", w);
}

}  // namespace

void edit_integer_into(char* out, int32_t value, int w) {
  char buf[12];
  char* end = buf + sizeof buf;
  const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* first = digits_before(end, uint64_t{magnitude});
  if (value < 0) *--first = '-';
  if (w > 0) right_justify_into(out, std::string_view(first, static_cast<std::size_t>(end - first)), static_cast<std::size_t>(w));
}

// Values below 2^24 with at most 11 decimals (of a record's fields, those
// that the word-at-a-time editing leaves): the rounded value times 10^d fits
// 64 bits. Its digits go straight into the field, right
// to left, the decimals first; what is left of them is the whole part, which
// either fits the columns left of the point or turns the field into asterisks.
void edit_small_real_into(char* out, uint32_t M, int E, bool negative, int w, int d) {
  if (d >= w) {  // not even the point and the decimals fit
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  const uint64_t num = M * kPow10[d];  // < 2^24 * 10^11 < 2^64
  const int k = -E;                    // value = num / 2^k / 10^d, k >= 1
  uint64_t q = 0;
  if (k < 64) {
    q = num >> k;
    const uint64_t rem = num & ((uint64_t{1} << k) - 1);
    if (rem > (uint64_t{1} << (k - 1))) ++q;  // an exact half is dropped
  }  // else num < 2^(k-1): less than half, q stays 0
  const bool sign = negative && q > 0;
  const int room = w - d - 1 - sign;  // columns for the whole part
  char* p = out + w;
  uint64_t v = q;
  int j = d;
  for (; j >= 2; j -= 2) {
    const auto pair = static_cast<unsigned>(v % 100);
    v /= 100;
    p -= 2;
    std::memcpy(p, kPairs + 2 * pair, 2);
  }
  if (j) {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  *--p = '.';
  const uint64_t whole = v;
  if (room < 0 || (whole > 0 && room < 20 && whole >= kPow10[room])) {
    std::memset(out, '*', static_cast<std::size_t>(w));
    return;
  }
  if (whole > 0) p = digits_before(p, whole);
  else if (w >= d + 2 + (negative ? 1 : 0)) *--p = '0';  // a leading 0 only beside a column for the sign
  if (sign) *--p = '-';
}

// Values from 2^24 up, and more than 11 decimals: kept apart, so that the
// usual case stays lean.
[[gnu::noinline]] void edit_large_real_into(char* out, float magnitude, uint32_t M, int E, bool negative,
                                            int w, int d) {
  if (d > 31) return compose_real(out, wide_scaled_digits(magnitude, d), negative, w, d);
  char buf[80];  // up to 39 digits of a 128-bit integer and 31 zeros
  char* end = buf + sizeof buf;
  const char* first = scaled_digits_before(end, M, E, d);
  compose_real(out, std::string_view(first, static_cast<std::size_t>(end - first)), negative, w, d);
}

void edit_real_into(char* out, float value, int w, int d) {
  if (w <= 0 || d < 0) return;  // no such field: the parser refuses it
  if (!std::isfinite(value)) return edit_non_finite_into(out, value, static_cast<std::size_t>(w));
  const bool negative = value < 0;  // -0.0 edits as zero
  const float magnitude = std::fabs(value);
  const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
  const int biased = static_cast<int>(bits >> 23);
  const uint32_t M = biased ? (bits & 0x7fffff) | 0x800000 : bits;
  const int E = biased ? biased - 150 : -149;  // magnitude = M * 2^E
  if (E < 0 && d <= 11) return edit_small_real_into(out, M, E, negative, w, d);
  edit_large_real_into(out, magnitude, M, E, negative, w, d);
}

void edit_text_into(char* out, std::string_view s, int w) {
  if (w <= 0) return;
  const std::size_t width = static_cast<std::size_t>(w);
  if (width <= s.size()) {
    std::memcpy(out, s.data(), width);
    return;
  }
  std::memcpy(out + (width - s.size()), s.data(), s.size());
}

std::string edit_integer(int32_t value, int w) {
  std::string out(static_cast<std::size_t>(std::max(w, 0)), ' ');
  edit_integer_into(out.data(), value, w);
  return out;
}

std::string edit_text(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  std::string out(static_cast<std::size_t>(w), ' ');
  edit_text_into(out.data(), s, w);
  return out;
}

}  // namespace pyrald
