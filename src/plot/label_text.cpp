#include "plot/label_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include "records/extended_precision.h"

namespace pyrald {

namespace {

template <int N>
int32_t used_length(const char (&text)[N]) {
  int32_t last = 0;
  for (int32_t i = 1; i <= N; ++i)
    if (text[i - 1] != ' ') last = i;
  return last;
}

// The field ADDIT appends, as its length and its characters. Only the first
// `limit` characters are materialised: a huge MINW or NDEC would otherwise
// build a string that the 8 columns drop anyway.
struct Field {
  int64_t length = 0;
  std::string head;  // the first min(length, limit) characters
};

Field addit_field(int32_t n, int32_t minw, int32_t ndec, int64_t limit) {
  const std::string digits = n < 0 ? std::string() : std::to_string(n);
  const int64_t lead = std::max<int64_t>(0, int64_t{minw} - static_cast<int64_t>(digits.size()));
  const int64_t body = lead + static_cast<int64_t>(digits.size());
  const int64_t length = (ndec != 0 && body < ndec) ? int64_t{ndec} : body;
  Field f;
  f.length = length;
  for (int64_t i = 0; i < std::min(length, limit); ++i) {
    const bool is_digit = i >= lead && i < body;
    f.head.push_back(is_digit ? digits[static_cast<std::size_t>(i - lead)] : '0');
  }
  return f;
}

int64_t power_of_ten(int32_t n) {
  int64_t p = 1;
  for (int32_t i = 0; i < n; ++i) p *= 10;
  return p;
}

// Magnitude split into its whole part and four decimals, rounded half away
// from zero exactly: x - floor(x) is exact in double and its product with 10000
// needs at most 63 bits, so the long double product holds it without error.
struct FourDecimals {
  double whole;  // a whole number, possibly beyond any integer type
  int32_t frac;  // 0 to 9999
};

FourDecimals round_to_four_decimals(double magnitude) {
  double whole = std::floor(magnitude);
  const ext scaled = static_cast<ext>(magnitude - whole) * ext(10000.0);
  ext kept = ext_floor(scaled);
  if (scaled - kept >= ext(0.5)) kept += ext(1.0);
  int32_t frac = static_cast<int32_t>(kept);  // 0 to 10000
  if (frac == 10000) {
    whole += 1.0;
    frac = 0;
  }
  return {whole, frac};
}

// No label needs more than 8 digits before the point.
constexpr double kLargestWholePart = 99999999.0;

}  // namespace

int32_t LENGTH8(const char (&TEXT)[kLabelWidth]) { return used_length(TEXT); }
int32_t LENGTH35(const char (&TEXT)[kTitleWidth]) { return used_length(TEXT); }

bool VALVAR(int32_t N, int32_t K) {
  if (K < 0 || K > 62) return false;
  // Remainders as the integer MOD gives them (sign of N), in 64 bits so that
  // 2^(K+1) never overflows.
  const int64_t r = int64_t{N} % (int64_t{1} << (K + 1));
  return r - r % (int64_t{1} << K) != 0;
}

void ADDIT(int32_t N, int32_t MINW, int32_t NDEC, char (&TEXT)[kLabelWidth]) {
  const int32_t start = LENGTH8(TEXT);
  const Field f = addit_field(N, MINW, NDEC, kLabelWidth - start);
  std::memcpy(TEXT + start, f.head.data(), f.head.size());
}

void CONVERT(char (&TEXT)[kLabelWidth], double X, int32_t NDEC) {
  std::memset(TEXT, ' ', kLabelWidth);
  const auto overflow = [&TEXT] { std::memset(TEXT, '*', kLabelWidth); };
  if (!std::isfinite(X)) return overflow();
  const int32_t ndec = std::max(NDEC, 0);
  if (ndec > kLabelWidth) return overflow();

  FourDecimals r = round_to_four_decimals(std::fabs(X));
  int32_t d = ndec;
  int32_t f = r.frac;
  if (f != 0) {
    d = 4;
    while (f % 10 == 0) {
      f /= 10;
      --d;
    }
    if (ndec != 0 && d > ndec) {
      const int64_t unit = power_of_ten(d - ndec);
      f = static_cast<int32_t>((f + unit / 2) / unit);
      d = ndec;
      if (f == power_of_ten(ndec)) {
        r.whole += 1.0;
        f = 0;
      }
    }
  }
  if (r.whole > kLargestWholePart) return overflow();

  // A negative number's whole part is negative unless it rounds to 0, and a
  // negative N gets no digits from ADDIT.
  const int32_t ip = static_cast<int32_t>(X < 0 ? -r.whole : r.whole);
  const int64_t whole_len = addit_field(ip, 0, 0, 0).length;
  const int64_t frac_len = d != 0 ? 1 + addit_field(f, d, ndec, 0).length : 0;
  if (whole_len + frac_len > kLabelWidth) return overflow();

  ADDIT(ip, 0, 0, TEXT);
  if (d != 0) {
    TEXT[LENGTH8(TEXT)] = '.';
    ADDIT(f, d, ndec, TEXT);
  }
}

}  // namespace pyrald
