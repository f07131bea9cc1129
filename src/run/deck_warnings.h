// Warnings about deck text that a run does not use or whose results are not
// to be trusted: records of a case that no read consumed, an economic case
// without its economic records, results that hold NaN or Infinity, records
// left unrun when the run ends before the end of its deck, and characters
// beyond column 80. They go to the error stream before the stop message, one
// line per cause; all but the wide records make the exit status 1. A deck
// check lists the same warnings with the same records and reasons.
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
    std::string text;  // the text beyond kColumns (its start), blanks around it removed
  };
  // One cause of a missing or untrustworthy part of the deck's work.
  struct Warning {
    long record = 0;            // the first record concerned (a listing sorts by it)
    long last = 0;              // the last record it covers (records named by it: record to last)
    bool record_shown = true;   // false: the problem names its records itself
    std::string problem, what;  // what: the reason in parentheses, when there is one
    std::string text;           // the first record's text (kept for a deck check only)
  };

  // While a deck is checked: every record with text beyond kColumns is kept
  // (not only the first kWideShown), and the texts of the records warned about.
  void keep_notes() { keep_notes_ = true; }

  // Width of a deck record; text beyond it is not read.
  static constexpr std::size_t kColumns = 80;
  // Warnings about wide records shown one by one; the rest are only counted.
  static constexpr long kWideShown = 10;

  // The case loop starts copying a case.
  void case_started();
  // A record was just read from the deck into the case's copy (its first
  // kColumns characters in record).
  void deck_record(const InputUnit& deck, std::string_view record);
  // A case ran to its end after its reads took the first records_read records
  // of its copy: the non-blank records after them, up to its END, were not read.
  void case_read(long records_read, int IECON);
  // The case's report showed NaN or Infinity.
  void non_finite_results();
  // Where the warnings of the case just run end, for a runner that learns of
  // NaN or Infinity in its report only later: non_finite_results(place) puts
  // the warning where non_finite_results() would have put it then (position
  // is an index into warnings(); the caller moves it past warnings since
  // put before it).
  struct CasePlace {
    std::size_t position = 0;
    int case_number = 0;
    long title_record = 0;
  };
  CasePlace case_place() const { return {warnings_.size(), cases_, case_title_}; }
  void non_finite_results(const CasePlace& place);
  // The loop stopped: counts what the deck holds beyond the point reached
  // (reading it to its end, past any end-of-file mark).
  void run_ended(InputUnit& deck, RunEnd why);

  // Whether a warning makes the exit status 1.
  bool any() const { return !warnings_.empty(); }
  // Non-blank deck records that were not run when the run ended early.
  long records_not_run() const { return lost_; }
  // The warnings so far, in the order they were found (deck order).
  const std::vector<Warning>& warnings() const { return warnings_; }
  // The warning lines, each ended by a newline; empty when there is nothing to say.
  std::string text(std::string_view deck_name) const;

  // With keep_notes(): the wide records since the last call.
  std::vector<Note> take_wide_records() { return std::move(wide_notes_); }
  // The number of the case being copied or run.
  int case_number() const { return cases_; }

 private:
  struct NotRun {
    long first = 0, last = 0, count = 0;  // first and last non-blank record, their count
    std::string reason, text;             // text: the first record's
  };
  struct CaseRecord {
    long index = 0, record = 0;  // place in the case's copy (from 1), deck record number
    bool values = false;         // it begins as a record of values does, not as a title
    std::string text;            // with keep_notes() only
  };
  void lost(long record, const std::string& reason, std::string_view text);

  std::vector<long> wide_;  // the wide records warned about one by one
  long wide_more_ = 0;      // and the count of those not shown
  int cases_ = 0;           // cases begun so far; the current one's number
  long case_records_ = 0, case_title_ = 0;
  std::vector<CaseRecord> case_non_blank_;  // the non-blank records of the case being copied
  long lost_ = 0;
  bool keep_notes_ = false;
  std::vector<Note> wide_notes_;
  std::vector<NotRun> not_run_;
  std::vector<Warning> warnings_;
};

}  // namespace pyrald
