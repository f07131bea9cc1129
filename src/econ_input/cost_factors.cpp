/*
 * Raises or lowers three cost factors linearly with the oil price around 30: with a state given, P
 * = 45 makes them 1.2, 1.15 and 1.1.
 */
#include "econ_input/cost_factors.h"

#include "econ_input/state_codes.h"
#include "records/extended_precision.h"

namespace pyrald {

CostLevelFactors ECFTR(float P, int32_t ISTATE) {
  float f = ((ext)P - 30.0f) / 30.0f;
  if (ISTATE == kNoStateCode) f = 0.0f;  // no state: the reference cost level
  CostLevelFactors out;
  out.F1 = 1.0f + (ext)0.4f * f;
  out.F2 = 1.0f + (ext)0.3f * f;
  out.F3 = 1.0f + (ext)0.2f * f;
  return out;
}

}  // namespace pyrald
