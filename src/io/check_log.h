// What a deck check gathers while the deck is read as a run would read it:
// the malformed values (each taken as a null value so that the reading goes
// on) and where each read began, so that a missing value can be named by its
// record.
#pragma once
#include <string>
#include <vector>

#include "io/fatal.h"

namespace pyrald {

struct CheckLog {
  struct Read {
    std::string what;  // "depth record"
    long record = 0;   // its first deck record
    std::string text;  // that record's text
  };
  std::vector<Problem> problems;
  std::vector<Read> reads;
};

}  // namespace pyrald
