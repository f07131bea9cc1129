// The command line: the arguments read into the run's options.
#pragma once
#include <string>
#include <vector>

#include "run/run_options.h"

namespace pyrald {

// Fills opts from the arguments (without the program name). Options may come
// before, between or after the file names; "--" ends the options, so that a
// file whose name begins with '-' can still be named. False with a message
// for the user in 'error' when the arguments make no run.
bool parse_options(const std::vector<std::string>& args, RunOptions& opts, std::string& error);

// The --help text.
const char* usage_text();

}  // namespace pyrald
