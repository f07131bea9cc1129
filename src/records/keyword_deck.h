// The keyword form of a deck (TOML): a [[case]] table per case, in it the
// case's titles and a table per record named as the deck reference names the
// record ("depth", "facility_unit_costs"), each value by its field name
// (PERM = 500.0). A value left out is a null value: its default, or as on a
// card, the value the previous case had. A record given a number of times
// (a capital schedule) is an array of tables.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "io/units.h"
#include "records/value_deck.h"

namespace pyrald {

// The table name of a record in a keyword deck ("facility_unit_costs").
std::string keyword_table_name(const RecordDecl& record);

// The keyword deck of the values, each with its meaning and unit as a comment.
std::string write_keyword_deck(const ValueDeck& deck);

// The values of the keyword deck 'text'. Every fault (a malformed file, an
// unknown table or field, a value of the wrong type, a record the case cannot
// have) is fatal, naming the file, the line and the key; an unknown name
// comes with the nearest known one.
ValueDeck read_keyword_deck(const std::string& name, std::string_view text);

// Whether the deck at path is a keyword deck: its name ends in ".toml".
bool is_keyword_deck(std::string_view path);

// The card text of a deck given by its path and text: a keyword deck
// converted, a card deck as it is.
std::string card_text_of(const std::string& path, std::string_view text);

// The deck at path opened for a run, a check or a study: a card deck as it
// is, a keyword deck as the card deck it converts to (under the same name).
std::unique_ptr<InputUnit> open_deck_unit(const std::string& path);

}  // namespace pyrald
