/*
 * Rewrites a deck in keyword or card form: its text is read whole, parsed into a ValueDeck by the
 * reader for its present form, then written out by the writer for the form asked for. The command
 * adds the output file handling and the exit status.
 */
#include "deck_tools/deck_convert.h"

#include <memory>

#include "io/fatal.h"
#include "io/output_files.h"
#include "io/units.h"
#include "records/keyword_deck.h"
#include "run/exit_status.h"
#include "run/run_failure.h"

namespace pyrald {
namespace {

// The deck's text, record by record as the run reads it (any line end taken
// as one).
std::string deck_text(const std::string& path) {
  std::unique_ptr<InputUnit> in = InputUnit::open_old(path, "input deck");
  std::string text, line;
  while (in->next_record(line)) text += line + "\n";
  in->close();
  return text;
}

}  // namespace

std::string converted_deck(const std::string& path, DeckForm form) {
  const std::string text = deck_text(path);
  const ValueDeck deck = is_keyword_deck(path) ? read_keyword_deck(path, text) : read_card_deck(path, text);
  return form == DeckForm::Keywords ? write_keyword_deck(deck) : write_card_deck(deck);
}

int convert_deck_command(const std::string& deck, const std::string& out_path, DeckForm form, bool force,
                         std::FILE* out) {
  // Declared outside the run step so that the failure handler can still abandon it.
  OutputFiles files;
  return run_reporting_failure(
      [&] {
        files.replace(force);
        // Comes before the check of OUT, which must know the deck's path to keep it from being
        // overwritten.
        files.protect(deck);
        const char* role = form == DeckForm::Keywords ? "keyword deck" : "card deck";
        if (!out_path.empty()) files.check_file(out_path, role);
        const std::string text = converted_deck(deck, form);
        if (out_path.empty()) {
          // Buffered text may fail only when flushed, so the flush counts too.
          if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)
            fail("standard output", 0, "cannot be written");
        } else {
          files.write_file(out_path, text, role);
        }
        files.finish();
        return kExitNormal;
      },
      [&](bool) { files.abandon(); });
}

}  // namespace pyrald
