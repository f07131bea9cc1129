#include "run/deck_warnings.h"

#include <algorithm>

#include "io/blanks.h"
#include "io/fatal.h"
#include "io/units.h"

namespace pyrald {
namespace {

// Blanks and tabs are what the reader passes over; anything else is text.
bool has_text(std::string_view record) {
  return record.find_first_not_of(" \t") != std::string_view::npos;
}

// A record of values begins with a number, a null value (a comma), a
// repeat count or a slash; a title begins with anything else.
bool begins_as_values(std::string_view record) {
  const std::size_t at = record.find_first_not_of(" \t");
  return at != std::string_view::npos && std::string_view("0123456789+-.,*/").find(record[at]) != std::string_view::npos;
}

// The records not read look like a case of their own: a title, the six
// records of the reservoir, then the end or the next title (an economic
// title or another case's). Economic records left in a case that asks for
// no economics have a title too, but fifteen records of values after it.
bool begins_a_case(const std::vector<bool>& values) {
  constexpr std::size_t kReservoirRecords = 6;
  if (values.size() < 1 + kReservoirRecords || values[0]) return false;
  for (std::size_t k = 1; k <= kReservoirRecords; ++k)
    if (!values[k]) return false;
  return values.size() == 1 + kReservoirRecords || !values[1 + kReservoirRecords];
}

std::string trimmed(std::string_view record) { return std::string(without_trailing_blanks(record)); }

// "3 non-blank records after it are not run"
std::string records_phrase(long n, const char* where) {
  return std::to_string(n) + (n == 1 ? " non-blank record" : " non-blank records") + where +
         (n == 1 ? " is not run" : " are not run");
}

}  // namespace

void DeckWarnings::case_started() {
  case_records_ = case_title_ = 0;
  case_non_blank_.clear();
}

void DeckWarnings::deck_record(const InputUnit& deck, std::string_view record) {
  if (case_records_++ == 0) {
    ++cases_;
    case_title_ = deck.record_number();
  }
  const bool wide = deck.dropped_text();
  if (wide) {
    if (static_cast<long>(wide_.size()) < kWideShown) wide_.push_back(deck.record_number());
    else ++wide_more_;
    if (keep_notes_) {
      // The text that is lost, from its first character that is not a blank.
      wide_notes_.push_back({deck.record_number(), trimmed(deck.dropped())});
    }
  }
  if (wide || has_text(record))
    case_non_blank_.push_back({case_records_, deck.record_number(), begins_as_values(record),
                               keep_notes_ ? trimmed(record) : std::string()});
}

void DeckWarnings::case_read(long records_read, int IECON) {
  // The copy's last record is the END record, which the copy itself took.
  const CaseRecord* first = nullptr;
  const CaseRecord* last = nullptr;
  long count = 0;
  std::vector<bool> values;  // of the records not read, in order
  for (const CaseRecord& r : case_non_blank_) {
    if (r.index <= records_read || r.index >= case_records_) continue;
    if (!first) first = &r;
    last = &r;
    ++count;
    values.push_back(r.values);
  }
  if (!first) return;
  const std::string c = std::to_string(cases_);
  std::string problem = first == last ? "record " + std::to_string(first->record) + " of case " + c + " was not read"
                                      : "records " + std::to_string(first->record) + " to " +
                                            std::to_string(last->record) + " of case " + c + " were not read";
  if (first != last && count != last->record - first->record + 1)
    problem += " (" + std::to_string(count) + " non-blank)";
  if (begins_a_case(values))
    problem += ": its END record is missing before the title of the next case";
  else if (IECON <= 0)  // the economics switched off, their records left in place
    problem += ": the case asks for no economics (IECON " + std::to_string(IECON) + ")";
  else
    problem += ": is an END missing?";
  warnings_.push_back({first->record, last->record, false, problem, {}, first->text});
}

void DeckWarnings::non_finite_results() { non_finite_results(case_place()); }

void DeckWarnings::non_finite_results(const CasePlace& place) {
  const long title = place.title_record;
  const auto at = warnings_.begin() + static_cast<std::ptrdiff_t>(std::min(place.position, warnings_.size()));
  warnings_.insert(at, {title, title, false,
                        "case " + std::to_string(place.case_number) + " (record " + std::to_string(title) +
                            "): its results hold non-finite values (NaN or Infinity): an input is out of range",
                        {}, {}});
}

void DeckWarnings::lost(long record, const std::string& reason, std::string_view text) {
  ++lost_;
  if (not_run_.empty() || not_run_.back().reason != reason)
    not_run_.push_back({record, record, 0, reason, keep_notes_ ? trimmed(text) : std::string()});
  not_run_.back().last = record;
  ++not_run_.back().count;
}

void DeckWarnings::run_ended(InputUnit& deck, RunEnd why) {
  std::string reason;
  switch (why) {
    case RunEnd::DeckExhausted:
      // A case begun but not ended: its records were copied, never run.
      for (const CaseRecord& r : case_non_blank_) lost(r.record, "the last case has no END record", r.text);
      // Anything further lies past a Ctrl-Z mark.
      reason = "after an end-of-file mark, character 26";
      break;
    case RunEnd::EmptyCase: reason = "after an empty case"; break;
    case RunEnd::NoEconomicTitle: reason = "after a case without its economic title"; break;
  }
  const std::size_t before = not_run_.size();
  std::string record;
  for (;;) {
    if (!deck.next_record(record, kColumns)) {
      // A Ctrl-Z mark ends the deck for the run, not the file.
      if (!deck.resume_after_mark()) break;
      continue;
    }
    if (deck.dropped_text() || has_text(record)) lost(deck.record_number(), reason, record);
  }
  if (why == RunEnd::DeckExhausted) {
    for (const NotRun& n : not_run_)
      warnings_.push_back({n.first, n.last, true, records_phrase(n.count, ""), n.reason, n.text});
    return;
  }
  // The records after the case that ends the run are named on that case's line.
  const NotRun* after = not_run_.size() > before ? &not_run_.back() : nullptr;
  const std::string rest = after ? ", the run ends here: " + records_phrase(after->count, " after it") : "";
  const long last = after ? after->last : deck.record_number();
  if (why == RunEnd::EmptyCase) {
    // A last END record with nothing after it harms nothing.
    if (!after || case_non_blank_.empty()) return;
    const CaseRecord& end = case_non_blank_.front();
    warnings_.push_back({end.record, last, true, "empty case" + rest, {}, end.text});
  } else {
    const long end = case_title_ + case_records_ - 1;  // the case's END record
    warnings_.push_back({end, last, true,
                         "end of case " + std::to_string(cases_) + " before its economic title record" + rest,
                         {}, {}});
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
  for (const Warning& w : warnings_)
    out += error_report(deck_name, w.record_shown ? w.record : 0, "warning: " + w.problem, {}, w.what);
  return out;
}

}  // namespace pyrald
