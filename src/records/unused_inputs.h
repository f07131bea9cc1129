// Inputs a case reads but whose value has no effect on its results, because
// another input or record overrides it: declared here beside the records, one
// rule per input, with what overrides it. The deck listing and the deck check
// name them as notes (no status changes), and a sweep leaves such an input
// out of its charts.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/deck_records.h"

namespace pyrald {

// What a rule looks at: the case's values as its records were read (before
// the checks replace any), by label ("TANPM(1)", "ISECDF"); none for a value
// of a record the case does not hold. And the burn zones the sizing found.
struct ReadValues {
  std::function<std::optional<float>(std::string_view label)> value;
  int32_t burn_zones = 0;
};

struct UnusedRule {
  DeckRecord record;
  const char* field;   // the label of the input without effect
  const char* reason;  // why, as the note says it ("the tangible capital schedule gives pattern year 1")
  bool (*applies)(const ReadValues&);
  // Noted only when the deck gives it (not 0): a value always replaced is no
  // news while left at 0, but a value given to it is lost.
  bool when_given = false;
};

std::span<const UnusedRule> unused_rules();

// The inputs without effect in a case, each with its reason; set_values: the
// values a sweep would set (every rule counts, given or not).
struct UnusedInput {
  const UnusedRule* rule;
  std::string note() const;  // "CAPWEL has no effect: ..."
};
std::vector<UnusedInput> unused_inputs(const ReadValues& values, bool set_values = false);

}  // namespace pyrald
