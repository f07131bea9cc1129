// Warnings about deck text that a run does not use: records left unrun when
// the run ends before the end of its deck, and characters beyond column 80.
// They go to the error stream before the stop message; only unrun records
// change the exit status.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pyrald {

class InputUnit;

// Where the case loop stopped.
enum class RunEnd {
  DeckExhausted,    // end of file while a case was being copied (normal when no case had begun)
  EmptyCase,        // a case without records: its title read met end of file
  NoEconomicTitle,  // a case with IECON > 0 ended before its economic title record
};

class DeckWarnings {
 public:
  // A deck record, for a deck check's listing.
  struct Note {
    long record = 0;
    std::string text;  // its first kColumns characters, trailing blanks removed
  };
  // A run of deck records not run, all for the same reason.
  struct NotRun {
    long first = 0, count = 0;  // first non-blank record, count of non-blank records
    std::string reason, text;   // text: the first record's
  };

  // While a deck is checked: every record with text beyond kColumns is kept
  // (not only the first kWideShown), and so is every run of records not run,
  // with the texts of their records.
  void keep_notes() { keep_notes_ = true; }

  // Width of a deck record; text beyond it is not read.
  static constexpr std::size_t kColumns = 80;
  // Warnings about wide records shown one by one; the rest are only counted.
  static constexpr long kWideShown = 10;

  // The case loop starts copying a case.
  void case_started() { case_records_ = case_first_ = case_non_blank_ = 0; }
  // A record was just read from the deck into the case's copy (its first
  // kColumns characters in record).
  void deck_record(const InputUnit& deck, std::string_view record);
  // The loop stopped: counts what the deck holds beyond the point reached
  // (reading it to its end, past any end-of-file mark).
  void run_ended(InputUnit& deck, RunEnd why);

  // Non-blank deck records that were not run.
  long records_not_run() const { return lost_; }
  // The warning lines, each ended by a newline; empty when there is nothing to say.
  std::string text(std::string_view deck_name) const;

  // With keep_notes(): the wide records since the last call, and after
  // run_ended(), why the run ended and the records that were not run.
  std::vector<Note> take_wide_records() { return std::move(wide_notes_); }
  RunEnd end() const { return end_; }
  // The END record of the empty case, when the run ended at one.
  const Note& empty_case() const { return empty_case_; }
  const std::vector<NotRun>& not_run() const { return not_run_; }

 private:
  void lost(long first, long count, const std::string& reason, std::string_view text);

  std::vector<long> wide_;         // the wide records warned about one by one
  long wide_more_ = 0;             // and the count of those not shown
  int cases_ = 0;                  // cases begun so far; the current one's number
  long case_records_ = 0, case_first_ = 0, case_non_blank_ = 0;
  long lost_ = 0, lost_first_ = 0;
  std::string lost_reason_;
  bool keep_notes_ = false;
  std::vector<Note> wide_notes_;
  std::string case_first_text_;
  RunEnd end_ = RunEnd::DeckExhausted;
  Note empty_case_;
  std::vector<NotRun> not_run_;
};

}  // namespace pyrald
