// Table lookup by linear interpolation between the two bracketing points,
// holding the end values outside the table.
#pragma once
#include <cstdint>

namespace pyrald {

// X: N abscissae, increasing or decreasing; Y: N ordinates. An exact hit
// returns the first point equal to XV. N < 1 gives 0.
float SDINT(const float* X, const float* Y, int32_t N, float XV);

}  // namespace pyrald
