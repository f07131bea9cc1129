// The case loop: each case copied from the deck to its scratch copy, echoed,
// and run through the stages.
#pragma once
#include <functional>
#include <optional>

#include "driver/deck_warnings.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

// Called after each case's steps (the exports, the progress line).
using AfterCase = std::function<void(const CaseIdentity&, const RunState&)>;

// A fatal error inside a case: true when it was noted and the loop is to go
// on with the next case (a deck check), false to stop the run.
class FatalError;
using CaseFailed = std::function<bool(const FatalError&, const CaseIdentity&, const RunState&)>;

// Runs one case from its scratch copy (unit LUSCR), after clearing the
// per-case records. A missing title record ends the run, and so does a
// missing economic title: then the result says which.
std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id);

// The case loop over an opened deck and report (units 5, 6 and 7 open).
// warnings learns of every deck record read and of deck text not run.
void run_cases(RunState& st, DeckWarnings& warnings, const AfterCase& after_case = {},
               const CaseFailed& case_failed = {});

}  // namespace pyrald
