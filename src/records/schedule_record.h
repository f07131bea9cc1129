// Performance schedule of one combustion pattern and one burn zone, and the
// pattern scalars that the performance model writes.
#pragma once
#include <cstdint>

namespace pyrald {

inline constexpr int kScheduleSize = 200;

// Entry i (1-based, index i-1 here) is the state at the end of step i-1;
// entry 1 is time zero. Entries above NPTS stay zero.
struct Schedule {
  float CUMOIL[kScheduleSize] = {};  // cumulative oil, MSTB
  float CUMGAS[kScheduleSize] = {};  // cumulative waste gas, MMSCF
  float CUMWTP[kScheduleSize] = {};  // cumulative water produced, MSTB
  float CUMFUL[kScheduleSize] = {};  // cumulative fuel burned, MSTB
  float CUMAIR[kScheduleSize] = {};  // cumulative air injected, MMSCF
  float CUMWTI[kScheduleSize] = {};  // cumulative water injected, MSTB
  float CUMINJ[kScheduleSize] = {};  // CUMAIR + CUMWTI as plain numbers
  float CUMAOR[kScheduleSize] = {};  // cumulative air/oil ratio, MSCF/STB
  float OILAIR[kScheduleSize] = {};  // oil/air ratio of the step, STB/MSCF
  float QOIL[kScheduleSize] = {};    // oil rate, STB/D
  float QGAS[kScheduleSize] = {};    // waste gas rate, MSCF/D
  float QWTP[kScheduleSize] = {};    // water production rate, STB/D
  float QAIR[kScheduleSize] = {};    // air injection rate, MSCF/D
  float QWTI[kScheduleSize] = {};    // water injection rate, STB/D
  float TIMYRS[kScheduleSize] = {};  // time since start of injection, years
  float FVBURN[kScheduleSize] = {};  // fraction of the burn-zone volume burned
  float RECFRC[kScheduleSize] = {};  // CUMOIL / OOIPBZ
};

// The recovery fraction at the schedule's last entry, npts of them; 0 when
// there is none.
inline float final_recovery(const Schedule& sched, int32_t npts) {
  return npts >= 1 && npts <= kScheduleSize ? sched.RECFRC[npts - 1] : 0.0f;
}

// Pattern-level results of the sizing and the schedule. Cleared per case, so
// that an incomplete case reports zeros rather than an earlier case's pattern.
struct PatternScalars {
  float AIRRAT = 0;  // pattern air rate used, MSCF/D
  float PINJ = 0;    // injection pressure, psia
  float NPATS = 0;   // patterns in the developed area
  float HPCOMP = 0;  // compressor horsepower of one pattern, HP
  float PDISCH = 0;  // compressor discharge pressure, psia
  float PATARE = 0;  // area of one pattern, acres
  float AFRAT = 0;   // air/fuel ratio, MSCF/STB
  float AIRREQ = 0;  // air to burn one cubic foot of burn zone, MSCF/ft3
  float OOIPBZ = 0;  // oil in place of one pattern's burn zone, MSTB
};

}  // namespace pyrald
