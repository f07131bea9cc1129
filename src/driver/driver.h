// The run driver: file names, the case loop and the end of the run.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/deck_warnings.h"
#include "driver/progress.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

// Exit statuses.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitWarning = 1;  // the run ended early; deck records were not run
inline constexpr int kExitFatal = 2;
inline constexpr int kExitInternal = 3;

// The whole program: arguments as given on the command line (without the
// program name). Prompts go to stdout and answers come from stdin; the stop
// message and error reports go to stderr. The progress line takes its time
// from clock.
int run_program(const std::vector<std::string>& args,
                const ProgressClock& clock = std::chrono::steady_clock::now);

// Called after each case's steps (the exports, the progress line).
using AfterCase = std::function<void(const CaseIdentity&, const RunState&)>;

// A fatal error inside a case: true when it was noted and the loop is to go
// on with the next case (a deck check), false to stop the run.
class FatalError;
using CaseFailed = std::function<bool(const FatalError&, const CaseIdentity&, const RunState&)>;

// Runs one case from its scratch copy (unit LUSCR), after clearing the
// per-case records. A missing title record ends the run, and so does a
// missing economic title: then the result says which.
// With CaseWork::CarriedState a case without economics skips what leaves
// nothing for later cases (its performance schedule and pattern report): a
// run that formats its cases elsewhere learns the next case's start so.
enum class CaseWork { Whole, CarriedState };
std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id, CaseWork work = CaseWork::Whole);

// Told before and after each case's records are copied from the deck and
// echoed to the report (a runner that formats cases elsewhere keeps the echo
// apart from the rest of the case).
class CaseCopyHook {
 public:
  virtual ~CaseCopyHook() = default;
  virtual void copying(RunState& st) = 0;
  // whole_case: false when the deck ended before the case's END record.
  virtual void copied(RunState& st, bool whole_case) = 0;
};

// The case loop over an opened deck and report (units 5, 6 and 7 open).
// warnings learns of every deck record read and of deck text not run.
void run_cases(RunState& st, DeckWarnings& warnings, const AfterCase& after_case = {},
               const CaseFailed& case_failed = {}, CaseCopyHook* copy_hook = nullptr,
               CaseWork work = CaseWork::Whole);

}  // namespace pyrald
