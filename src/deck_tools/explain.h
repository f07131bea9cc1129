// --explain DECK: every value record of every case, field by field, as read
// and as used after the checks, with the rule that replaced a value.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "export/csv_writer.h"
#include "io/fatal.h"

namespace pyrald {

// Writes the listing on 'out' (80 columns, one block per record read) and,
// when csv_dir is not empty, the same as csv_dir/inputs.csv. The deck is read
// as the deck check reads it: a malformed value is taken as a null value and
// a case that cannot go on is left for the next one. Returns the exit
// status of --check on the same deck.
// With force, an inputs.csv already there is replaced (as --force replaces).
// csv_dir also gets its run.json, which names command_line when given.
int explain_deck(const std::string& deck_path, const std::string& csv_dir, bool force, std::FILE* out,
                 const std::vector<std::string>& command_line = {});

// The same for a program that embeds PYRALD (the Python module): the listing
// on 'out' as explain_deck writes it, a failure handed back instead of going
// to standard error, and the first case stopped by an error of the deck.
// text, when given, is the deck itself, named deck_path in messages.
struct ExplainOutcome {
  int status = 0;       // the exit status of --explain
  std::string error;    // the error report of a failure (nothing listed after it)
  Problem problem;      // its parts
  std::string stopped;  // the first error a run of the deck stops at, as the run reports it: a case
                        // stopped, or a malformed value (listed as null, the listing going on)
  Problem stop;         // its parts
  std::string problems;  // with a status of 2, the deck check's listing of its problems
};
// inputs.csv's table of the deck (or of text, named deck_path), as cells:
// the deck read as explain_deck reads it, nothing listed or written. For
// the workbook's Inputs sheet. Fatal as explain_deck when the deck cannot be
// read at all.
TableCells explained_inputs(const std::string& deck_path, const std::string* text = nullptr);

ExplainOutcome explain_deck_embedded(const std::string& deck_path, const std::string* text,
                                     const std::string& csv_dir, bool force, std::FILE* out);

}  // namespace pyrald
