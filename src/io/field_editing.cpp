// Iw, Fw.d and Aw editing of single values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/writer.h"

namespace pyrald {
namespace {

using u128 = unsigned __int128;

std::string right_justify(std::string_view s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(w, '*');
  std::string out(w, ' ');
  out.replace(w - s.size(), s.size(), s);
  return out;
}

std::string decimal(u128 v) {
  if (v == 0) return "0";
  char buf[48];
  int n = 0;
  while (v > UINT64_MAX) {  // least significant digits first
    buf[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  // 64-bit division is several times cheaper than 128-bit
  for (uint64_t u = static_cast<uint64_t>(v); u; u /= 10) buf[n++] = static_cast<char>('0' + u % 10);
  std::string s(n, '0');
  for (int k = 0; k < n; ++k) s[k] = buf[n - 1 - k];
  return s;
}

// Digits of magnitude * 10^d rounded to a whole number; an exact half is
// dropped, so ties round toward zero.
std::string scaled_digits(float magnitude, int d) {
  int exp2 = 0;
  float frac = std::frexp(magnitude, &exp2);  // magnitude = frac * 2^exp2, frac in [0.5, 1)
  // magnitude = M * 2^E with M a 24-bit integer
  u128 M = static_cast<u128>(std::ldexp(frac, 24));
  int E = exp2 - 24;
  if (magnitude == 0) return "0";
  if (d <= 31) {
    u128 p10 = 1;
    for (int k = 0; k < d; ++k) p10 *= 10;
    if (E >= 0) return decimal(M << E).append(d, '0');  // an integer: nothing to round
    u128 num = M * p10;  // < 2^24 * 10^31 < 2^128
    int k = -E;
    u128 q, rem;
    if (k >= 128) {
      q = 0;
      rem = num;
    } else {
      q = num >> k;
      rem = num - (q << k);
    }
    // compare rem with half = 2^(k-1)
    bool above_half;
    if (k - 1 >= 128) above_half = false;
    else above_half = rem > (static_cast<u128>(1) << (k - 1));
    if (above_half) ++q;
    return decimal(q);
  }
  // Wider fractions than any report uses: round the exact expansion by hand.
  // A float's expansion ends within 149 places after the point; the places
  // asked for beyond the 160 printed are zeros.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.160f", static_cast<double>(magnitude));
  std::string s(buf);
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

std::string edit_non_finite(float value, int w) {
  if (std::isnan(value)) return w >= 3 ? right_justify("NaN", w) : std::string(w, '*');
  if (value > 0) {
    if (w >= 8) return right_justify("Infinity", w);
    return w >= 3 ? right_justify("Inf", w) : std::string(w, '*');
  }
  if (w >= 9) return right_justify("-Infinity", w);
  return w >= 4 ? right_justify("-Inf", w) : std::string(w, '*');
}

}  // namespace

std::string edit_integer(int32_t value, int w) { return right_justify(std::to_string(value), w); }

std::string edit_real(float value, int w, int d) {
  if (!std::isfinite(value)) return edit_non_finite(value, w);
  const bool negative = value < 0;  // -0.0 edits as zero
  const std::string n = scaled_digits(std::fabs(value), d);
  const bool all_zero = n == "0";
  const std::size_t nd = n.size(), fd = static_cast<std::size_t>(d);
  std::size_t int_digits = nd > fd ? nd - fd : 0;
  if (all_zero) int_digits = 0;
  // A leading 0 only where it fits beside a column kept for the sign.
  const bool leading_zero = int_digits == 0 && w >= d + 2 + (negative ? 1 : 0);
  const bool sign = negative && !all_zero;
  const std::size_t len = sign + leading_zero + int_digits + 1 + fd;
  if (len > static_cast<std::size_t>(w)) return std::string(w, '*');
  std::string out(w, ' ');
  char* p = out.data() + (w - len);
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
  return out;
}

std::string edit_text(std::string_view s, int w) {
  if (w < 0) return std::string(s);
  if (static_cast<std::size_t>(w) <= s.size()) return std::string(s.substr(0, w));
  return right_justify(s, w);
}

}  // namespace pyrald
