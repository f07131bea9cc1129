// The inputs of a sensitivity sweep as the command line gives them:
// --vary NAME=FROM:TO:N, NAME a real deck input or an entry NAME(k) of an
// input array, and N values evenly spaced from FROM to TO.
#pragma once
#include <string>
#include <vector>

#include "studies/sweepable_inputs.h"

namespace pyrald {

struct SweptInput {
  std::string label;  // NAME or NAME(k), upper case, as the results name it
  const DeckInput* input = nullptr;
  int entry = 0;  // k for an array entry; 0 for a single value
  std::vector<float> values;  // FROM first, TO last, each rounded to float as a deck value is
  // FROM% and TO% (NAME=-20%:+20%:N): the values are the percentages, each
  // case varies the input about the value its base run used.
  bool relative = false;
};

// The values of a relative input for a case whose base run used 'base': base
// times (1 + p / 100) for each percentage p, rounded to float.
std::vector<float> values_about(const SweptInput& input, float base);

// Parses one --vary text. False with a message for the user in 'error' when
// NAME is not a real deck input or the range does not parse.
bool parse_vary(const std::string& text, SweptInput& out, std::string& error);

// NAME or NAME(k) alone, checked as parse_vary checks it (label, input and
// entry are set); and one real read as the deck reads it. For other options
// that name deck inputs.
bool parse_input_name(const std::string& text, SweptInput& out, std::string& error);
bool parse_deck_number(const std::string& text, float& out);

// All of them; an input varied twice is an error too.
bool parse_sweep_plan(const std::vector<std::string>& texts, std::vector<SweptInput>& plan,
                      std::string& error);

}  // namespace pyrald
