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

// The part of INEC that a later case finds in the records it keeps (the
// economic scalars and the carried input counts), from the same reads and
// checks, without the project years, the reports or the cost-level factors.
// The analysis and the printing of the case are left to another run of it.
void carry_econ_input(RunState& st);

}  // namespace pyrald
