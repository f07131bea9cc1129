// Sizing of one combustion pattern (number, area, air rate, injection
// pressure) and the run step of the performance calculation.
#pragma once

#include "records/schedule_record.h"
#include "records/reservoir_records.h"

namespace pyrald {

// Sizes the pattern from the checked reservoir data into NPATS, PATARE,
// AIRRAT and PINJ; writes the defaults of WAR and EVMAX back into res.
void COEF1(ReservoirData& res, PatternScalars& pat);

// Sizes the pattern, lets an input air rate (QAIRIN > 0) replace the sized
// one, and computes the performance schedule.
void RESV(CaseControl& cc, ReservoirData& res, PatternScalars& pat, Schedule& sched);

}  // namespace pyrald
