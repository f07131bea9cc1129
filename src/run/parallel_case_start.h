// What a case of a parallel run starts from, and how a start learned ahead
// is held to the one the case before it left.
#pragma once
#include <string>

#include "records/case_records.h"
#include "records/run_state.h"

namespace pyrald {

// The records the case before left (all that clear_case_state leaves alone)
// and, as what it is open, the plot file's name.
struct ParallelCaseStart {
  CarriedRecords records;
  std::string PLTNAM;
};

void keep(const RunState& st, ParallelCaseStart& c);
void restore(const ParallelCaseStart& c, RunState& st);

// Whether two starts agree, bit for bit, on all that the carried part of a
// case (run_case_carried_part) works out: everything but the results of the
// case before (see take_results) and the counts the reset clears anyway. The
// plot file's name is the calling thread's own, never guessed.
bool same_carried_input(const CarriedRecords& a, const CarriedRecords& b);

// The results a case leaves (the result scalars, the yearly oil and burn
// zones, the economic life in NYRS) taken from 'from': a case without
// economics passes on those of the case before it.
void take_results(CarriedRecords& to, const CarriedRecords& from);

}  // namespace pyrald
