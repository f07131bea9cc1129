// The run driver: file names, the case loop and the end of the run.
#pragma once
#include <string>
#include <vector>

#include "driver/deck_warnings.h"
#include "records/run_state.h"

namespace pyrald {

// Exit statuses.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitWarning = 1;  // the run ended early; deck records were not run
inline constexpr int kExitFatal = 2;
inline constexpr int kExitInternal = 3;

// The whole program: arguments as given on the command line (without the
// program name). Prompts go to stdout and answers come from stdin; the stop
// message and error reports go to stderr.
int run_program(const std::vector<std::string>& args);

// The case loop over an opened deck and report (units 5, 6 and 7 open).
// warnings learns of every deck record read and of deck text not run.
void run_cases(RunState& st, DeckWarnings& warnings);

}  // namespace pyrald
