// How the calls of the embedding interface (a run, a sweep, a Monte Carlo
// run, a merge) turn the exception that stops them into the outcome's error,
// as the command line reports it, and what becomes of their files then.
#pragma once
#include <new>
#include <stdexcept>
#include <string>

#include "embed/embedded_outcome.h"
#include "run/exit_status.h"
#include "io/fatal.h"
#include "io/output_files.h"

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

// After a failure: what the call wrote is kept once its run had begun, a
// refusal leaves nothing; a file that cannot get its name is told after the
// error.
inline void end_outputs_after_failure(OutputFiles& files, EmbeddedOutcome& out) {
  try {
    files.finish_or_abandon();
  } catch (const FatalError& e) {
    out.error += e.what();
  }
}

}  // namespace pyrald
