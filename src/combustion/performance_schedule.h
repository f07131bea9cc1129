// The performance schedule of one combustion pattern and one burn zone.
#pragma once

#include <cstdint>

#include "records/reservoir_records.h"
#include "records/schedule_record.h"

namespace pyrald {

// Computes the compressor figures and pattern constants, then steps through
// time from entry 2 until the burned fraction reaches EVMAX (or entry 200),
// and sets NPTS. Expects the schedule cleared and the pattern sized.
void COMB(const ReservoirData& res, PatternScalars& pat, Schedule& s, int32_t& NPTS);

}  // namespace pyrald
