// The economic input of one case: its banner page, the economic records,
// the cost-level factors, the checks, the economic data report and the
// project schedules (with their reports when asked for).
#pragma once
#include <cstdint>

#include "records/cost_level_factors.h"
#include "records/run_state.h"

namespace pyrald {

// Reads from the case's scratch copy; NPTS is the length of the pattern's
// performance schedule. Returns the cost-level factors for the analysis.
CostLevelFactors INEC(RunState& st, int32_t NPTS);

}  // namespace pyrald
