// What a run that replays the cases of a deck without a report needs: the
// records a case finds as the case before it left them, silent files, and
// the figures a replayed case is compared by. The sweep and the Monte Carlo
// run replay every case from the state the plain run had before it.
#pragma once
#include <string>

#include "export/sweep_results.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

// What a case finds as the case before it left it: CarriedRecords, carried()
// and restore() of the case records.

// The files a run without a report needs: the console is never asked
// (the plot file is "open", so no plot prompt), and nothing is kept.
void give_silent_units(RunState& st);

// Where a replayed case starts: the case's scratch copy, one record a line,
// the deck it came from and the case records as the case before it left them.
struct CaseStart {
  std::string records;
  std::string deck_name;
  long first_record = 0;  // deck record number before the case's title
  CarriedRecords before;
};
// The start of the case just run, from its scratch copy.
void keep_case_start(CaseStart& out, ScratchFile& scratch, const CarriedRecords& before);

// The figures of the case just run, as the reports print them.
SweepOutcome outcome_of(const CaseIdentity& id, const RunState& st);

}  // namespace pyrald
