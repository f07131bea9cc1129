// Year counts and powers shared by the economic analysis steps.
#pragma once
#include <cstdint>

#include "records/econ_data.h"
#include "records/extended_precision.h"

namespace pyrald {

// A year count as a loop bound over the 50-entry yearly tables: a count
// outside 0 to 50 (the economic input does not bound NPRJYR) runs the
// entries that exist.
inline int year_count(int32_t n) { return n < 0 ? 0 : n > kYears ? kYears : n; }

// x to a whole-number power, as the yearly escalation and discounting
// formulas use it: repeated multiplication in extended precision, then the
// reciprocal for a negative power. Very long powers (only a loan repayment
// period of absurd length gets there) switch to repeated squaring so that
// the time stays bounded.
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
