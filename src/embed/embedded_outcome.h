// What a call of the embedding interface hands back: how it ended, as the
// command line would tell it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "io/fatal.h"

namespace pyrald {

// How a run ended, as the command line would tell it.
struct EmbeddedOutcome {
  int status = 0;        // the exit status of the command line
  std::string warnings;  // the warning lines (each ended by a newline)
  std::string error;     // the error report, status 2 or 3
  Problem problem;       // its parts (file and record), a fatal error only
  std::string message;   // what the command line prints on standard output
  // The run.json files written, (path, JSON text): one per export directory.
  std::vector<std::pair<std::string, std::string>> manifests;
};

}  // namespace pyrald
