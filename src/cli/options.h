// The command line: the arguments read into the run's options, by the one
// table of options (cli/option_table.h).
#pragma once
#include <string>
#include <vector>

#include "run/run_options.h"

namespace pyrald {

// Fills opts from the arguments (without the program name). Options may come
// before, between or after the file names; "--" ends the options, so that a
// file whose name begins with '-' can still be named. False with a message
// for the user in 'error' when the arguments make no run: an unknown option,
// a value missing or out of its limits, two modes, an option the mode does
// not go with, or what the mode needs missing. The user's text in a message
// is shown with its control characters escaped.
bool parse_options(const std::vector<std::string>& args, RunOptions& opts, std::string& error);

}  // namespace pyrald
