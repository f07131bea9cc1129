#include "econ_input/sdint.h"
#include "records/extended_precision.h"

namespace pyrald {

float SDINT(const float* X, const float* Y, int32_t N, float XV) {
  if (N < 1) return 0.0f;  // an empty table (a case whose schedule was not run)
  // A table whose first and last abscissae are equal walks as a decreasing one.
  const float S = X[0] < X[N - 1] ? 1.0f : -1.0f;
  const float SXV = (ext)S * XV;
  int32_t J = 0;
  for (; J < N; ++J) {
    const ext D = (ext)S * X[J] - SXV;
    if (D == 0) return Y[J];
    if (D > 0) break;
    // D < 0 (or a NaN abscissa) goes on to the next point.
  }
  if (J == N) return Y[N - 1];  // beyond the last point
  if (J == 0) return Y[0];      // before the first point
  const int32_t K = J - 1;
  const float slope = ((ext)Y[K] - Y[J]) / ((ext)X[K] - X[J]);
  return (ext)Y[J] - (ext)slope * ((ext)X[J] - XV);
}

}  // namespace pyrald
