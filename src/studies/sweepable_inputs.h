// The deck inputs by their names, for a sensitivity sweep: which record
// holds each one and where its value lives in the run's records. Derived
// from the deck record declarations.
#pragma once
#include <span>
#include <string_view>

#include "records/deck_records.h"

namespace pyrald {

struct DeckInput {
  enum class Kind {
    Real,       // one real value
    RealArray,  // an array of reals, named by entry: NAME(k)
    Integer,    // a control or a count: not sweepable
  };
  std::string_view name;  // the field's name, or its alias
  const FieldDecl* field;
  Kind kind;
  DeckRecord record;
  int last_entry;  // RealArray: the highest k the deck can give (entries 1 to last_entry)
};

// Every deck input, in deck order (the bash completion lists the sweepable ones).
std::span<const DeckInput> deck_inputs();

// The input named NAME on the deck (upper case), or null when there is none.
const DeckInput* find_deck_input(std::string_view name);

// Where the value of NAME (entry k for an array, from 1) lives in rec.
float* deck_input_field(const DeckInput& input, int entry, CaseRecords& rec);

}  // namespace pyrald
