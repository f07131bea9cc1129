// Cost-level factors: scale overhead, capital and operating costs to the
// price environment of the case.
#pragma once
#include <cstdint>

#include "records/cost_level_factors.h"

namespace pyrald {

// P: the oil-price basis (the most-likely price as read, 30 when none).
CostLevelFactors ECFTR(float P, int32_t ISTATE);

}  // namespace pyrald
