// --to-keywords DECK [OUT] and --to-cards DECK [OUT]: a deck written in the
// other form, to OUT (created as an export: never over the deck, an existing
// file only with --force) or to standard output.
#pragma once
#include <cstdio>
#include <string>

namespace pyrald {

enum class DeckForm { Keywords, Cards };

// The text of the deck at path (a card deck, or a keyword deck by its name)
// in the given form.
std::string converted_deck(const std::string& path, DeckForm form);

// The command: status 0, or 2 with the error on standard error.
int convert_deck_command(const std::string& deck, const std::string& out_path, DeckForm form, bool force,
                         std::FILE* out);

}  // namespace pyrald
