// --explain DECK: every value record of every case, field by field, as read
// and as used after the checks, with the rule that replaced a value.
#pragma once
#include <cstdio>
#include <string>

namespace pyrald {

// Writes the listing on 'out' (80 columns, one block per record read) and,
// when csv_dir is not empty, the same as csv_dir/inputs.csv. The deck is read
// as the deck check reads it: a malformed value is taken as a null value and
// a case that cannot go on is left for the next one. Returns the exit
// status of --check on the same deck.
// With force, an inputs.csv already there is replaced (as --force replaces).
int explain_deck(const std::string& deck_path, const std::string& csv_dir, bool force, std::FILE* out);

}  // namespace pyrald
