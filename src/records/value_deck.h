// A deck as values by field name: each case's records with each value either
// given or left out (a null value of the card reader, which leaves the field
// as the previous case had it), so that a deck goes between its card form and
// its keyword form without a value or a blank changing. The card images a
// record was read from are kept with it: a card deck converted and converted
// back gives the same cards, and so the same deck echo in the report.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/deck_records.h"

namespace pyrald {

// One value of a record: given (a whole number or a real by the field's
// type) or left out.
struct DeckValue {
  bool given = false;
  int32_t whole = 0;
  float real = 0;
  friend bool operator==(const DeckValue& a, const DeckValue& b);
};

struct DeckRecordValues {
  const RecordDecl* decl = nullptr;
  // One entry per field in declaration order; a year list holds NPRJYR values,
  // every other field one.
  std::vector<std::vector<DeckValue>> fields;
  // The card images the record was read from (or, from a keyword deck, the
  // images it gave), without trailing blanks: written back as they are while
  // they still read as the values above.
  std::vector<std::string> cards;
  long line = 0;  // where the record begins in the file it came from
};

struct DeckCase {
  bool has_title = true;  // false: an END record with nothing before it, which ends a run
  std::string title;
  bool has_economic_title = false;
  std::string economic_title;
  std::vector<DeckRecordValues> records;  // in deck order
  std::vector<std::string> unread;         // records of the case after the last one its reads take
  std::string end_card = "END";
  long line = 0;
};

struct ValueDeck {
  std::string name;  // the file it was read from, as the messages name it
  std::vector<DeckCase> cases;
  std::vector<std::string> after_last;  // text after the last END record (not run)
};

// The deck of card text 'text' (read as the run reads it: 80 columns a
// record, the presence of each record from the controls, a null value kept
// as null). A malformed value, a count out of its range or a case that ends
// before its reads are done is fatal, naming 'name' and the record.
ValueDeck read_card_deck(const std::string& name, std::string_view text);

// The card form of the deck: each record as its kept images when they read
// as its values, otherwise each value in the shortest text that reads back
// to it, blank-separated (comma-separated where a value is left out).
std::string write_card_deck(const ValueDeck& deck);

// The images of one record's values, each line at most 80 columns.
std::vector<std::string> record_cards(const DeckRecordValues& record);
// Whether the images read as exactly the record's values.
bool cards_match(const DeckRecordValues& record, const std::vector<std::string>& cards);

// A real as a card writes it: the shortest text that reads back to the same
// float, with a decimal point ("1000.", "0.3", "1e+20").
std::string card_real_text(float v);
// The same without the decimal point a whole number gets on a card ("1000").
std::string plain_real_text(float v);

// How many values each field of the record takes, given the project years
// of the case (a year list takes that many).
std::vector<std::size_t> values_per_field(const RecordDecl& decl, int32_t project_years);

// The presence controls as a case's records leave them, from one case to the
// next: what decides which records a case holds and how long a year list is.
class PresenceState {
 public:
  // A new case: the records the run clears before each case, cleared.
  void start_case();
  // The record's given values, stored where the run would store them.
  void apply(const DeckRecordValues& record);
  int32_t project_years();
  bool economics();  // IECON > 0
  int32_t held(const RecordDecl& record);
  const CaseRecords& records() const { return rec_; }

 private:
  CaseRecords rec_;
};

}  // namespace pyrald
