// The run driver: options, file names and the end of the run.
#pragma once
#include <string>
#include <vector>

#include "run/exit_status.h"
#include "run/progress.h"

namespace pyrald {

// The whole program: arguments as given on the command line (without the
// program name). Prompts go to stdout and answers come from stdin; the stop
// message and error reports go to stderr. The progress line takes its time
// from clock.
int run_program(const std::vector<std::string>& args,
                const ProgressClock& clock = std::chrono::steady_clock::now);

}  // namespace pyrald
