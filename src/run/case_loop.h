// The case loop: each case copied from the deck to its scratch copy, echoed,
// and run through the stages.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "run/deck_warnings.h"
#include "records/case_identity.h"
#include "records/cost_level_factors.h"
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

// What a case leaves for the next one, from the same reads, checks and
// sizing as run_case, without the schedule, the analysis or their pages: the
// records a later case keeps (CarriedRecords) and whether the plot file is
// open come out as run_case leaves them, but for the results of the case
// (the result scalars, the yearly oil, the economic life), which an economic
// case works out again before it reads them and a case without economics
// does not read. past_pattern_input: set once the reservoir input is read
// (up to there the two write the same report statements).
std::optional<RunEnd> run_case_carried_part(RunState& st, CaseIdentity& id, bool& past_pattern_input);

// Told before and after each case's records are copied from the deck and
// echoed to the report (a runner that formats cases elsewhere keeps the echo
// apart from the rest of the case); it also runs the case.
class CaseCopyHook {
 public:
  virtual ~CaseCopyHook() = default;
  virtual void copying(RunState& st) = 0;
  // Each record of the case as it is read from the deck, the END record too.
  virtual void copied_record(const char (&INREC)[80]) { (void)INREC; }
  // True: the hook keeps the records itself (copied_record), echoes them to
  // the report and has the case read from them, so that the loop writes
  // neither the echo nor the scratch copy; but a case longer than any
  // before it still goes to the scratch file, as one thread writes it, so
  // that a disk too full for it stops the run where one thread stops.
  virtual bool keeps_records() const { return false; }
  // The records kept so far, each its 80 columns and a line end.
  virtual std::string_view kept_records() const { return {}; }
  // whole_case: false when the deck ended before the case's END record.
  virtual void copied(RunState& st, bool whole_case) = 0;
  virtual std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id) { return pyrald::run_case(st, id); }
};

// The two halves of run_case, for runs that keep no pages (a Monte Carlo
// sample): the title, the reservoir input and the pattern with its reports;
// then, for IECON > 0, the economic title, the economic input and the
// analysis (without the economic pages and plots). before_analysis, when
// set, sees the economic data between its input and its analysis (and the
// cost-level factors the input found); analyse_case_economics is that
// analysis alone.
std::optional<RunEnd> run_case_pattern(RunState& st, CaseIdentity& id);
using BeforeAnalysis = std::function<void(RunState&, const CostLevelFactors&)>;
std::optional<RunEnd> run_case_analysis(RunState& st, CaseIdentity& id, const BeforeAnalysis& before_analysis = {});
void analyse_case_economics(RunState& st, const CostLevelFactors& factors);

// The case loop over an opened deck and report (units 5, 6 and 7 open).
// warnings learns of every deck record read, of the records each case's
// reads left unread, of results that hold NaN or Infinity (reals edited into
// the report) and of deck text not run.
void run_cases(RunState& st, DeckWarnings& warnings, const AfterCase& after_case = {},
               const CaseFailed& case_failed = {}, CaseCopyHook* copy_hook = nullptr);

}  // namespace pyrald
