// The reservoir input summary: the case controls and the reservoir description
// as the rest of the case uses them (after defaults and substitutes).
#pragma once

#include "io/writer.h"
#include "records/reservoir_records.h"

namespace pyrald {

// HNET is the net thickness as read, before the split into burn zones.
void OUT1(Writer& w, const CaseControl& cc, const ReservoirData& res, const FluidProperties& fluid,
          float HNET);

}  // namespace pyrald
