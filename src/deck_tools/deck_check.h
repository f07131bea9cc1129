// --check DECK: the deck read as a run would read it, without a report, and
// every problem found listed at once.
#pragma once
#include <cstdio>
#include <string>

namespace pyrald {

// Lists on 'out', in deck order, one line per problem ("FILE record N:
// problem (record), 'text'"), then a line with their count: malformed values,
// missing required values, economic values out of range (also those given
// below 0 that a default replaces), records with text beyond column 80, cases
// that end early, and the records a run would leave unrun. A malformed value
// is read as a null value so that the reading goes on; a case that cannot go
// on (it ends inside its records, an economic value out of range) is left
// there and the next case is checked. Returns the exit status: 0 when nothing
// is wrong, 2 otherwise (an error that stops the check, such as a deck that
// cannot be opened, goes to stderr).
// text, when given, is the deck itself, named deck_path in messages.
int check_deck(const std::string& deck_path, std::FILE* out, const std::string* text = nullptr);

}  // namespace pyrald
