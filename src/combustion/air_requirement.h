// Air needed to burn one cubic foot of burn zone, MSCF/ft3: more for viscous
// oil (more fuel laid down), less with water injected (wet combustion).
#pragma once
#include <cmath>

namespace pyrald {

inline float air_requirement(float VISDO, float WAR) {
  return (long double)0.073f * log10l(VISDO) + 0.2f - (long double)0.1f * WAR;
}

}  // namespace pyrald
