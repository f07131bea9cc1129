// The yearly volumes of one pattern: its cumulative performance schedule cut
// into whole pattern years.
#pragma once
#include <cstdint>

#include "records/econ_data.h"
#include "records/schedule_record.h"

namespace pyrald {

// Fills PTOIL, PTGAS, PTWTP, PTAIR, PTWTI and PTKWH for pattern years 1 to
// NPRJYR from the first NPTS entries of the schedule.
void pattern_year_volumes(const Schedule& sched, int32_t NPTS, float HPCOMP, int32_t NPRJYR,
                          EconYearly& y);

}  // namespace pyrald
