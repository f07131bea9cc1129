// Report figures are formed in x87 extended precision and rounded to float
// where they are stored. A long double with another mantissa (a 64-bit double
// on some targets, a 113-bit quad on others) would change the last digit of
// many report figures, so such a build is refused.
#pragma once
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "PYRALD needs long double to be the x87 80-bit extended type (64-bit mantissa): "
              "report figures are computed in it. Build for x86 or x86-64 with GCC or Clang.");
