// The records of one case: plain data and nothing else. They are all zero
// at the start of a run; the per-case reset clears some of them (one
// assignment per cleared part, in clear_case_state) and the rest carry from
// case to case. A sweep copies them whole to start a case from the state a
// plain run had before it.
#pragma once

#include "records/byte_comparable.h"
#include "records/econ_data.h"
#include "records/econ_input_carry.h"
#include "records/econ_results.h"
#include "records/reservoir_records.h"
#include "records/schedule_record.h"

namespace pyrald {

struct CaseRecords {
  CaseControl cc;         // kept across cases, but NPTS and IERR
  ReservoirData res;      // kept across cases: a null value keeps the last one
  FluidProperties fluid;  // kept across cases
  float HNET = 0;         // kept across cases: formation net thickness as read, ft
  PatternScalars pat;     // cleared per case
  Schedule sched;         // cleared per case
  EconData econ;          // econ.y cleared per case; see EconData
  EconResults er;         // er.p and er.c cleared per case; er.r kept
  EconInputCarry ecin;    // kept across cases
};

// The per-case reset: what the driver clears before each case's title read.
void clear_case_state(CaseRecords& rec);
// Its parts, for a routine that reads the case in steps and clears each part
// no later than it is first used (the schedule, the largest part, is all the
// rest): the case control's counts and the pattern; the economic tables and
// streams (of which the title, the case's first record, is part).
void clear_pattern_part(CaseRecords& rec);
void clear_economic_part(CaseRecords& rec);

// What a case finds as the previous case left it: every part of the case
// records that clear_case_state leaves alone, and nothing else (a sweep keeps
// one of these per case, so the cleared tables stay out).
struct CarriedRecords {
  CaseControl cc;
  ReservoirData res;
  FluidProperties fluid;
  float HNET = 0;
  EconScalars econ_s;
  Yearly RELOIL = {}, SECOIL = {}, PATZON = {};
  ResultScalars er_r;
  EconInputCarry ecin;
};

// A parallel run compares two of these as bytes (same_carried_input): each
// part and the whole are fields from end to end. carried() and restore()
// copy each member; one added here goes into both and into the sum below.
static_assert(every_byte_in_a_field<CarriedRecords>());
static_assert(sizeof(CarriedRecords) == sizeof(CaseControl) + sizeof(ReservoirData) + sizeof(FluidProperties) +
                                            sizeof(float) + sizeof(EconScalars) + 3 * sizeof(Yearly) +
                                            sizeof(ResultScalars) + sizeof(EconInputCarry));

CarriedRecords carried(const CaseRecords& rec);
// Puts back what carried() took; the parts the reset clears are left as they are.
void restore(CaseRecords& rec, const CarriedRecords& c);

}  // namespace pyrald
