/*
 * Collects the deck text that a run passes over and turns it into warning lines. Records copied
 * for a case update per-case counters, which case_started() must reset before each case. When the
 * loop stops, those counters and the rest of the deck are added to the unrun totals that text()
 * reports.
 */
#include "driver/deck_warnings.h"

#include "io/blanks.h"
#include "io/fatal.h"
#include "io/units.h"

namespace pyrald {
namespace {

// Blanks and tabs are what the reader passes over; anything else is text.
bool has_text(std::string_view record) {
  return record.find_first_not_of(" \t") != std::string_view::npos;
}

std::string trimmed(std::string_view record) { return std::string(without_trailing_blanks(record)); }

std::string records_phrase(long n) {
  return std::to_string(n) + (n == 1 ? " non-blank record was" : " non-blank records were");
}

}  // namespace

void DeckWarnings::deck_record(const InputUnit& deck, std::string_view record) {
  // Counted at the first record, not in case_started(), so a case that meets end of file at once
  // gets no number.
  if (case_records_++ == 0) ++cases_;
  const bool wide = deck.dropped_text();
  if (wide) {
    // With 13 wide records, ten numbers are kept and wide_more_ ends at 3.
    if (static_cast<long>(wide_.size()) < kWideShown) wide_.push_back(deck.record_number());
    else ++wide_more_;
    if (keep_notes_) wide_notes_.push_back({deck.record_number(), trimmed(record)});
  }
  // A record that is blank in its first 80 columns still counts when text beyond them was dropped.
  if (wide || has_text(record)) {
    if (case_non_blank_++ == 0) {
      case_first_ = deck.record_number();
      if (keep_notes_) case_first_text_ = trimmed(record);
    }
  }
}

void DeckWarnings::lost(long first, long count, const std::string& reason, std::string_view text) {
  if (lost_ == 0) {
    lost_first_ = first;
    lost_reason_ = reason;
  }
  // The total spans all reasons, while the first record and reason stay those of the first loss.
  // Three unrun records from record 40, then two past a mark, give 5, record 40 and two not_run_
  // entries.
  lost_ += count;
  if (!keep_notes_) return;
  if (not_run_.empty() || not_run_.back().reason != reason)
    not_run_.push_back({first, 0, reason, trimmed(text)});
  // A new entry starts with a count of 0, so this one addition serves both new and continued runs.
  not_run_.back().count += count;
}

void DeckWarnings::run_ended(InputUnit& deck, RunEnd why) {
  end_ = why;
  std::string reason;
  switch (why) {
    case RunEnd::DeckExhausted:
      // A case begun but not ended: its records were copied, never run.
      if (case_non_blank_ > 0)
        lost(case_first_, case_non_blank_, "the last case has no END record", case_first_text_);
      // Anything further lies past a Ctrl-Z mark.
      reason = "after an end-of-file mark, character 26";
      break;
    case RunEnd::EmptyCase:
      // The case's one record is its END record.
      if (keep_notes_) empty_case_ = {case_first_, case_first_text_};
      reason = "after an empty case";
      break;
    case RunEnd::NoEconomicTitle:
      reason = "case " + std::to_string(cases_) + " has no economic title record";
      break;
  }
  std::string record;
  for (;;) {
    if (!deck.next_record(record, kColumns)) {
      // A Ctrl-Z mark ends the deck for the run, not the file.
      if (!deck.resume_after_mark()) break;
      continue;
    }
    if (deck.dropped_text() || has_text(record)) lost(deck.record_number(), 1, reason, record);
  }
}

std::string DeckWarnings::text(std::string_view deck_name) const {
  std::string out;
  for (long record : wide_)
    out += error_report(deck_name, record, "warning: characters beyond column 80 are not read", {}, {});
  if (wide_more_ > 0)
    out += error_report(deck_name, 0,
                        "warning: " + std::to_string(wide_more_) +
                            " more records have characters beyond column 80",
                        {}, {});
  if (lost_ > 0)
    out += error_report(deck_name, lost_first_, "warning: " + records_phrase(lost_) + " not run", {},
                        lost_reason_);
  return out;
}

}  // namespace pyrald
