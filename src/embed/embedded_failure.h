// How every call of the embedding interface (a run, a sweep, a Monte Carlo
// run, a merge) ends: the exception that stops it turned into the outcome's
// error, as the command line reports it, what becomes of its files then, and
// the warnings and status of a call that ran its deck to the end. A stop
// asked for (the Python module's Ctrl-C) ends a call as a stop signal ends
// the command line: status 128 + the signal, the files as it leaves them.
#pragma once
#include <new>
#include <stdexcept>
#include <string>

#include "embed/embedded_outcome.h"
#include "run/deck_warnings.h"
#include "run/exit_status.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "io/stop_signal.h"

namespace pyrald {

// Runs body; an exception that stops it becomes the outcome's error. after(fatal)
// runs first, to close files and to say whether the warnings stand before the
// error.
template <typename Body, typename After>
void embedded_reporting(EmbeddedOutcome& out, Body&& body, After&& after) {
  try {
    body();
    return;
  } catch (const FatalError& e) {
    after(true);
    out.status = kExitFatal;
    out.error = e.what();
    out.problem = e.parts();
  } catch (const StopRequest& e) {
    after(true);
    out.status = e.exit_status();
    out.error = e.what();
  } catch (const std::logic_error& e) {
    after(false);
    out.status = kExitInternal;
    out.error = std::string("pyrald: internal error: ") + e.what() + "\n";
  } catch (const std::bad_alloc&) {
    after(false);
    out.status = kExitFatal;
    out.error = "pyrald: out of memory\n";
  }
}

// After a failure: the report keeps what was written, the exports do not
// get their names (old ones stay), a refusal leaves nothing; a file that
// cannot get its name is told after the error.
inline void end_outputs_after_failure(OutputFiles& files, EmbeddedOutcome& out) {
  try {
    files.finish_or_abandon();
  } catch (const FatalError& e) {
    out.error += e.what();
  }
}

// Runs body as embedded_reporting does; after a failure, the files as
// end_outputs_after_failure leaves them.
template <typename Body, typename After>
void embedded_call(EmbeddedOutcome& out, OutputFiles& files, Body&& body, After&& after) {
  embedded_reporting(out, body, after);
  if (out.status != kExitNormal) end_outputs_after_failure(files, out);
  else out.manifests = files.manifests();
}

// A call that read its deck and did not fail: the deck's warnings, and status
// 1 when there are any, as the command line ends.
inline void end_with_warnings(EmbeddedOutcome& out, const DeckWarnings& warnings, const std::string& deck) {
  if (out.status != kExitNormal) return;
  out.warnings = warnings.text(deck);
  out.status = warnings.any() ? kExitWarning : kExitNormal;
}

// A call refused before anything runs: a plan that does not read.
inline EmbeddedOutcome refused(const std::string& error) {
  EmbeddedOutcome out;
  out.status = kExitFatal;
  out.error = "pyrald: " + error + "\n";
  return out;
}

}  // namespace pyrald
