// x**n for a whole exponent: repeated multiplication in extended precision
// (never a real power), so that (1 + rate)**(i - 1) rounds the same way for
// every year.
#pragma once
#include <cstdint>

namespace pyrald {

inline long double int_power(long double x, int32_t n) {
  long double r = 1.0L;
  for (int32_t k = 0; k < n; ++k) r *= x;
  for (int32_t k = 0; k > n; --k) r /= x;
  return r;
}

}  // namespace pyrald
