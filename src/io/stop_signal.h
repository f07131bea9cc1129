// SIGINT, SIGTERM and SIGHUP stop a run at the next record boundary, so that
// every file gets each complete record written so far and no temporary file
// is left behind. The handler only notes the signal (the one process-wide
// state of the program); the run looks at it between records and throws
// StopRequest, which the driver reports with exit status 128 + the signal.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/stop_requests.h"

namespace pyrald {

// Installs the handlers (without SA_RESTART, so that a read blocked at a
// prompt ends). A second signal of the same kind ends the program at once.
void install_stop_handlers();

// The signal that asked the run to stop, 0 when none has.
int stop_signal();

// A stop asked for from within the process, as if signal sig had come in:
// the Python module's Ctrl-C (seen by the interpreter, not by a handler of
// ours) and the tests that stop a run at a chosen point. clear_stop_request
// ends it, so that an embedding process can run again after a stop.
void request_stop(int sig);
void clear_stop_request();

// "SIGINT", "SIGTERM", "SIGHUP", or "signal N".
std::string signal_name(int sig);

// Thrown at a record boundary once a stop signal has come in. what() is the
// line for the error stream.
class StopRequest : public std::runtime_error {
 public:
  StopRequest(int sig, const std::string& report) : std::runtime_error(report), signal_(sig) {}
  int signal() const { return signal_; }
  int exit_status() const { return 128 + signal_; }

 private:
  int signal_;
};

// While one lives, the calling thread takes none of the stop signals, and a
// thread it starts meanwhile never does. Worker threads are started so: the
// signals go to the thread that reads the deck and the console, where a
// read blocked at a prompt ends (a signal taken by another thread would
// leave it blocked).
using StopSignalsHeldOff = platform::StopsHeldOff;

// Throws StopRequest when a stop signal has come in: the report reads
// "pyrald: stopped by SIGINT " + where (or "pyrald: " + head + ": stopped by
// SIGINT " + where, when head is given: a file and record).
void stop_if_signalled(std::string_view where, std::string_view head = {});

}  // namespace pyrald
