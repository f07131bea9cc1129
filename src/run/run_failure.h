// How a run, a deck check and a sweep report the exceptions that stop them,
// and how the worker threads of a sweep or a Monte Carlo run hand them over.
#pragma once
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>

#include "run/exit_status.h"
#include "io/fatal.h"
#include "io/stop_signal.h"

namespace pyrald {

// Runs body, which returns an exit status. An exception that stops the run is
// reported on standard error instead and its exit status returned: a fatal
// error (kExitFatal), an internal error (kExitInternal), running out of
// memory (kExitFatal) or a stop signal (128 + its number). before_report
// (fatal_error) comes first, to close files or to put out the deck's
// warnings, which stand before a fatal error (or a stop) only.
template <typename Body, typename BeforeReport>
int run_reporting_failure(Body&& body, BeforeReport&& before_report) {
  try {
    return body();
  } catch (const FatalError& e) {
    before_report(true);
    std::fputs(e.what(), stderr);
    return kExitFatal;
  } catch (const StopRequest& e) {
    before_report(true);
    std::fputs(e.what(), stderr);
    return e.exit_status();
  } catch (const std::logic_error& e) {
    before_report(false);
    std::fprintf(stderr, "pyrald: internal error: %s\n", e.what());
    return kExitInternal;
  } catch (const std::bad_alloc&) {
    before_report(false);
    std::fputs("pyrald: out of memory\n", stderr);
    return kExitFatal;
  }
}

// Runs body on a worker thread and gives back the exception that stopped it
// when it is one run_reporting_failure reports but a stop signal (a fatal
// error, an internal error, running out of memory), for the calling thread to
// rethrow; null when body ran to its end. Other exceptions end the program,
// as they would on the calling thread.
template <typename Body>
std::exception_ptr worker_failure(Body&& body) {
  try {
    body();
  } catch (const FatalError&) {
    return std::current_exception();
  } catch (const std::logic_error&) {
    return std::current_exception();
  } catch (const std::bad_alloc&) {
    return std::current_exception();
  }
  return nullptr;
}

// Whether the exception is running out of memory (std::bad_alloc).
inline bool is_out_of_memory(const std::exception_ptr& e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace pyrald
