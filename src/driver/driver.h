// The run driver: options, file names and the end of the run.
#pragma once
#include <string>
#include <vector>

#include "driver/exit_status.h"

namespace pyrald {

// The whole program: arguments as given on the command line (without the
// program name). Prompts go to stdout and answers come from stdin; the stop
// message and error reports go to stderr.
int run_program(const std::vector<std::string>& args);

}  // namespace pyrald
