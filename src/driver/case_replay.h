// What a run that replays the cases of a deck without a report needs: the
// records a case finds as the case before it left them, silent files, and
// the figures a replayed case is compared by. The sweep and the Monte Carlo
// run replay every case from the state the plain run had before it.
#pragma once
#include "export/sweep_results.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

// What a case finds as the case before it left it: CarriedRecords, carried()
// and restore() of the case records.

// The files a run without a report needs: the console is never asked
// (the plot file is "open", so no plot prompt), and nothing is kept.
void give_silent_units(RunState& st);

// The figures of the case just run, as the reports print them.
SweepOutcome outcome_of(const CaseIdentity& id, const RunState& st);

}  // namespace pyrald
