// What a deck check gathers while the deck is read as a run would read it:
// the malformed values (each taken as a null value so that the reading goes
// on), where each read began, so that a missing value can be named by its
// record, where each variable last got its value from, and the given values
// that the input checks replaced because they were out of range.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "io/fatal.h"

namespace pyrald {

struct CheckLog {
  struct Read {
    std::string what;  // "depth record"
    long record = 0;   // its first deck record
    std::string text;  // that record's text
  };
  struct Value {
    long record = 0;   // the deck record that held it
    std::size_t column = 0;  // where its text ends there
    std::string text;  // its text there ("-0.1", "3*-1")
    std::string what;  // the read ("rates record")
  };
  struct Replaced {
    const void* variable;
    std::string problem;  // "DISCNT below 0, replaced by the default 0.1"
  };
  std::vector<Problem> problems;
  // What is worth knowing but harms nothing: a record that holds fewer values
  // than its read asks for (the read goes on to the next record), or more
  // (the rest are ignored).
  std::vector<Problem> notes;
  // The variables whose value was malformed (and so read as null).
  std::vector<const void*> malformed;
  std::vector<Read> reads;
  // By the variable's address: one entry per variable, however long the deck.
  std::unordered_map<const void*, Value> values;
  std::vector<Replaced> replaced;
  // The required variables found missing (0 or less, where the deck must
  // give them), in the order the checks met them.
  std::vector<const void*> missing;

  // A value read into a stand-in was copied to its variable.
  void moved(const void* from, const void* to) {
    auto v = values.extract(from);
    if (!v.empty()) values.insert_or_assign(to, std::move(v.mapped()));
  }
};

}  // namespace pyrald
