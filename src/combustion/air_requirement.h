// Air needed to burn one cubic foot of burn zone, MSCF/ft3: more for viscous
// oil (more fuel laid down), less with water injected (wet combustion).
#pragma once
#include <cmath>
#include "records/extended_precision.h"

namespace pyrald {

inline float air_requirement(float VISDO, float WAR) {
  return (ext)0.073f * ext_log10(VISDO) + 0.2f - (ext)0.1f * WAR;
}

}  // namespace pyrald
