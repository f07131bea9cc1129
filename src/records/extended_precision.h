// Report figures are formed in x87 extended precision and rounded to float
// where they are stored. A long double with another mantissa (a 64-bit double
// on some targets, a 113-bit quad on others) would change the last digit of
// many report figures, so such a build is refused.
#pragma once
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "PYRALD needs long double to be the x87 80-bit extended type (64-bit mantissa): "
              "report figures are computed in it. Build for x86 or x86-64 with GCC or Clang.");

namespace pyrald {

// x to a whole-number power, as the yearly escalation and discounting
// formulas use it (never a real power): repeated multiplication in extended
// precision, so that (1 + rate)**(i - 1) rounds the same way for every year,
// then the reciprocal for a negative power. Very long powers (only a loan
// repayment period of absurd length gets there) switch to repeated squaring
// so that the time stays bounded.
inline long double integer_power(long double x, int32_t n) {
  const bool negative = n < 0;
  uint32_t m = negative ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  long double y = 1.0L;
  if (m <= 1000u) {
    for (uint32_t k = 0; k < m; ++k) y *= x;
  } else {
    long double b = x;
    for (; m != 0; m >>= 1) {
      if (m & 1u) y *= b;
      b *= b;
    }
  }
  return negative ? 1.0L / y : y;
}

}  // namespace pyrald
