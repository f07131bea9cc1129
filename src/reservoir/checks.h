// Required-value checks, defaults and derived values of the reservoir input.
#pragma once

#include <cstdint>

#include "io/check_log.h"
#include "io/writer.h"
#include "records/reservoir_records.h"

namespace pyrald {

// Reports each missing required value with its message line and substitute,
// fills the defaults and correlations, splits the pay into burn zones and
// derives the gravities, pore volume and oil in place of one burn zone.
// Leaves IERR at 0, or at the code (3 to 9) of the last missing value.
// While a deck is checked, log receives each missing value.
void CHEKR(Writer& w, CaseControl& cc, ReservoirData& res, FluidProperties& fluid, float& HNET,
           CheckLog* log = nullptr);

// The number of burn zones for a pay split by zones of at most hbzmax feet:
// the ratio rounded up, at least 1.
int32_t burn_zone_count(float hburn, float hbzmax);

}  // namespace pyrald
