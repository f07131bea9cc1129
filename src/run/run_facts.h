// What a run's manifests (run.json) and the HTML page's footer state of the
// run that made them, so that a reviewer can tell two studies apart and
// repeat one: the program, the command line as given, the deck and its
// SHA-256, the seed and the options in force.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "run/run_options.h"

namespace pyrald {

// deck: the deck's name as the run opened it (empty for a merge, which reads
// part files; the parts' own facts are added by the merge); deck_text: the
// deck's bytes when it was given as a text, not read from that file. The
// command line is left out when the run was not started from one (a call
// from Python).
nlohmann::ordered_json run_facts(const RunOptions& opts, const std::string& deck,
                                 std::optional<std::string_view> deck_text = std::nullopt);

// The facts as lines "name: value" for a page's footer (every value on one
// line; the options as they were given).
std::string run_facts_text(const nlohmann::ordered_json& facts);

}  // namespace pyrald
