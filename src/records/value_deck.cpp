/*
 * Turns card text into cases of values and back. Reading gathers the lines, cuts them into cases
 * at the END records, and takes a case's records through a shared position, next, that moves on as
 * cards are used. PresenceState carries control values from record to record and case to case, so
 * a record must be applied before the next one is counted or sized. Writing uses the kept card
 * images, or rebuilds them from the values when cards_match finds that they no longer agree.
 */
#include "records/value_deck.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>

#include "io/fatal.h"
#include "io/reader.h"
#include "io/units.h"

namespace pyrald {

// Reals compare by bit pattern, so 0.0 and -0.0 differ and a NaN equals its own copy. Two left-out
// values are equal whatever their other members hold.
bool operator==(const DeckValue& a, const DeckValue& b) {
  if (a.given != b.given) return false;
  return !a.given || (a.whole == b.whole && std::bit_cast<uint32_t>(a.real) == std::bit_cast<uint32_t>(b.real));
}

namespace {

constexpr std::size_t kCardWidth = 80;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }

std::string without_trailing_blanks(std::string s) {
  const std::size_t end = s.find_last_not_of(" \t");
  s.resize(end == std::string::npos ? 0 : end + 1);
  return s;
}

// A record as it is kept: whole (the run warns of text beyond column 80), but
// for its trailing blanks, which neither the echo nor a read can tell apart.
std::string card_image(const std::string& line) { return without_trailing_blanks(line); }

// The values of one read from card images, by the card reader's rules (see
// io/reader.cpp): blanks, commas and the end of a record separate values,
// "r*c" repeats, a null value leaves its target alone and a slash leaves all
// the rest; the rest of the last record is skipped.
class SlotReader {
 public:
  // name, cards and next are held by reference and must outlive the reader. next is shared with
  // the caller, who finds it just past the last card used; first_line is the number of file lines
  // ahead of cards[0].
  SlotReader(const std::string& name, std::string_view what, const std::vector<std::string>& cards,
             std::size_t& next, long first_line)
      : name_(name), what_(what), cards_(cards), next_(next), first_line_(first_line) {}

  // False when the cards ran out before every value was taken.
  bool read(const std::vector<bool>& whole, std::vector<DeckValue>& out) {
    out.assign(whole.size(), DeckValue{});
    // One card is taken even when there are no slots to fill, as for a year list of zero years.
    if (!next_card()) return false;
    std::size_t t = 0;
    while (t < whole.size()) {
      std::string_view tok;
      bool null = false, slash = false;
      if (!next_token(tok, null, slash)) return false;
      if (slash) return true;
      long long count = 1;
      if (!null) split_repeat(tok, count, null);
      // The bound on t drops surplus repeats: 5*0 with two slots left fills those two without an
      // error. A null with a count, such as 3*, steps over that many slots.
      for (long long r = 0; r < count && t < whole.size(); ++r, ++t)
        if (!null) store(whole[t], tok, out[t]);
    }
    return true;
  }

 private:
  bool next_card() {
    if (next_ >= cards_.size()) return false;
    // Tokens are views into rec_, so a token must be stored before the next card replaces it.
    rec_ = cards_[next_++].substr(0, kCardWidth);
    col_ = 0;
    return true;
  }
  // next_ is already past the current card, which makes the number one-based: with 10 lines before
  // the case and cards[2] in hand, it gives 13.
  long line() const { return first_line_ + static_cast<long>(next_); }

  // after_value_ tells a comma that closes a value from one that stands for a null. In 5,,7 the
  // first comma closes the 5, the second finds the flag clear and gives a null. The flag survives
  // a change of card, so a comma opening the next card can still close the value before it.
  bool next_token(std::string_view& tok, bool& null, bool& slash) {
    for (;;) {
      while (col_ < rec_.size() && is_blank(rec_[col_])) ++col_;
      if (col_ >= rec_.size()) {
        if (!next_card()) return false;
        continue;
      }
      const char c = rec_[col_];
      if (c == ',') {
        ++col_;
        if (after_value_) {
          after_value_ = false;
          continue;
        }
        null = true;
        return true;
      }
      if (c == '/') {
        slash = true;
        return true;
      }
      const std::size_t start = col_;
      while (col_ < rec_.size() && !ends_value(rec_[col_])) ++col_;
      after_value_ = true;
      tok = std::string_view(rec_).substr(start, col_ - start);
      return true;
    }
  }

  // 3*1.5 becomes a count of 3 and the token 1.5. An empty, zero, signed or too large count is
  // fatal, while tok is still whole for the message. Digits stop being added once count passes the
  // int32_t maximum, so a long run of them cannot overflow.
  void split_repeat(std::string_view& tok, long long& count, bool& null) {
    const std::size_t star = tok.find('*');
    if (star == std::string_view::npos) return;
    const std::string_view r = tok.substr(0, star);
    count = 0;
    bool ok = !r.empty();
    for (char c : r) {
      if (c < '0' || c > '9') ok = false;
      else if (count <= std::numeric_limits<int32_t>::max()) count = count * 10 + (c - '0');
    }
    if (!ok || count == 0 || count > std::numeric_limits<int32_t>::max())
      fail(name_, line(), "bad repeat count", tok, what_);
    tok = tok.substr(star + 1);
    if (tok.empty()) null = true;
  }

  // The member not parsed stays 0, which operator== relies on because it compares both.
  void store(bool whole, std::string_view tok, DeckValue& v) {
    v.given = true;
    if (whole ? !parse_integer(tok, v.whole) : !parse_real(tok, v.real))
      fail(name_, line(), whole ? "malformed integer" : "malformed number", tok, what_);
  }

  const std::string& name_;
  std::string_view what_;
  const std::vector<std::string>& cards_;
  std::size_t& next_;
  long first_line_;
  std::string rec_;
  std::size_t col_ = 0;
  bool after_value_ = false;
};

std::vector<bool> whole_flags(const RecordDecl& decl, const std::vector<std::size_t>& counts) {
  std::vector<bool> whole;
  for (std::size_t f = 0; f < decl.fields.size(); ++f)
    whole.insert(whole.end(), counts[f], decl.fields[f].type == FieldType::Integer);
  return whole;
}

// The counts must be those that whole_flags was given for flat, so that they add up to its size.
void split_by_field(const std::vector<DeckValue>& flat, const std::vector<std::size_t>& counts,
                    std::vector<std::vector<DeckValue>>& fields) {
  fields.clear();
  std::size_t at = 0;
  for (std::size_t n : counts) {
    fields.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(at),
                        flat.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
}

std::vector<std::size_t> counts_of(const DeckRecordValues& record) {
  std::vector<std::size_t> counts;
  for (const auto& f : record.fields) counts.push_back(f.size());
  return counts;
}

// A count the structure of the case depends on, checked as the run checks it.
void check_control_ranges(const std::string& name, long line, const DeckRecordValues& record) {
  for (std::size_t f = 0; f < record.fields.size(); ++f) {
    const FieldDecl& field = record.decl->fields[f];
    // A left-out control is not checked, since the value in force is the one the state already
    // holds.
    if (field.check != Check::Range || record.fields[f].empty() || !record.fields[f][0].given) continue;
    const int32_t v = record.fields[f][0].whole;
    if (v > field.hi || (field.lo != kNoLowerBound && v < field.lo))
      fail(name, line, range_problem(field), std::to_string(v), {});
  }
}

class CardDeckReader {
 public:
  CardDeckReader(const std::string& name, std::string_view text) : name_(name), text_(text) {}

  ValueDeck read() {
    std::unique_ptr<InputUnit> in = InputUnit::from_string(name_, text_);
    std::vector<std::string> lines;
    std::string rec;
    while (in->next_record(rec)) lines.push_back(rec);
    ValueDeck deck;
    deck.name = name_;
    std::size_t at = 0;
    while (at < lines.size()) {
      std::size_t end = at;
      while (end < lines.size() && !is_end_record(lines[end])) ++end;
      if (end == lines.size()) break;  // no END record: not run
      std::vector<std::string> cards(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                     lines.begin() + static_cast<std::ptrdiff_t>(end));
      deck.cases.push_back(read_case(cards, static_cast<long>(at)));
      deck.cases.back().end_card = card_image(lines[end]);
      at = end + 1;
    }
    // After the break, at still marks the start of the unfinished case, so its lines are kept here
    // whole and in order.
    for (; at < lines.size(); ++at) deck.after_last.push_back(lines[at]);
    return deck;
  }

 private:
  static bool is_end_record(const std::string& line) {
    // The blank padding lets a line of just END match, while ENDX does not.
    char head[4] = {' ', ' ', ' ', ' '};
    std::memcpy(head, line.data(), std::min<std::size_t>(4, line.size()));
    return std::memcmp(head, "END ", 4) == 0;
  }

  DeckCase read_case(const std::vector<std::string>& cards, long before) {
    DeckCase c;
    c.line = before + 1;
    // state_ outlives the case because a left-out control takes the value an earlier case gave it,
    // unless start_case cleared it.
    state_.start_case();
    std::size_t next = 0;
    if (cards.empty()) {
      c.has_title = false;
      return c;
    }
    c.title = card_image(cards[next++]);
    for (const RecordDecl& r : deck_records()) {
      // Relies on deck_records() listing the other records ahead of the economic ones; one placed
      // later would be read by neither loop.
      if (is_economic_record(r.id)) break;
      read_one(r, cards, next, before, c);
    }
    if (state_.economics() && next < cards.size()) {
      c.has_economic_title = true;
      c.economic_title = card_image(cards[next++]);
      for (const RecordDecl& r : deck_records()) {
        if (!is_economic_record(r.id)) continue;
        // held is asked afresh for each declaration because it works from the state, which the
        // records just read have changed. EconControls comes once, without asking.
        const int32_t n = r.id == DeckRecord::EconControls ? 1 : state_.held(r);
        for (int32_t k = 0; k < n; ++k) read_one(r, cards, next, before, c);
      }
    }
    for (; next < cards.size(); ++next) c.unread.push_back(cards[next]);
    return c;
  }

  void read_one(const RecordDecl& r, const std::vector<std::string>& cards, std::size_t& next, long before,
                DeckCase& c) {
    DeckRecordValues v;
    v.decl = &r;
    v.line = before + static_cast<long>(next) + 1;
    const std::size_t first = next;
    // A year list has its right length once EconControls has been applied, so that record has to
    // come first.
    const std::vector<std::size_t> counts = values_per_field(r, state_.project_years());
    std::vector<DeckValue> flat;
    SlotReader reader(name_, r.name, cards, next, before);
    if (!reader.read(whole_flags(r, counts), flat))
      fail(name_, before + static_cast<long>(cards.size()) + 1, "end of case, values missing", {}, r.name);
    split_by_field(flat, counts, v.fields);
    for (std::size_t k = first; k < next; ++k) v.cards.push_back(card_image(cards[k]));
    // Checked before apply, so that an out-of-range control never sizes or counts a later record.
    check_control_ranges(name_, v.line, v);
    state_.apply(v);
    c.records.push_back(std::move(v));
  }

  const std::string& name_;
  std::string_view text_;
  PresenceState state_;
};

// The texts of the values in order, "" for a value left out.
std::vector<std::string> value_texts(const DeckRecordValues& record) {
  std::vector<std::string> texts;
  for (std::size_t f = 0; f < record.fields.size(); ++f) {
    const bool whole = record.decl->fields[f].type == FieldType::Integer;
    for (const DeckValue& v : record.fields[f])
      texts.push_back(!v.given ? std::string() : whole ? std::to_string(v.whole) : card_real_text(v.real));
  }
  return texts;
}

}  // namespace

std::string plain_real_text(float v) {
  // Fixed notation while it stays short ("120000", "0.0625"), else the
  // shortest with an exponent ("1e+20", "1.5e-07").
  std::string fixed = shortest_text(v);
  if (fixed.size() <= 12) return fixed;
  // 64 characters hold the shortest form of any float, so the error code of to_chars is not looked
  // at.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string card_real_text(float v) {
  std::string s = plain_real_text(v);
  if (s.find_first_of(".e") == std::string::npos) s += '.';
  return s;
}

// Negative years count as 0, because a cast of -1 to size_t would ask for an enormous list.
std::vector<std::size_t> values_per_field(const RecordDecl& decl, int32_t project_years) {
  std::vector<std::size_t> counts;
  for (const FieldDecl& f : decl.fields)
    counts.push_back(f.type == FieldType::YearList ? static_cast<std::size_t>(std::max(project_years, 0)) : 1);
  return counts;
}

// Builds cards that SlotReader reads back to the same values. The values 5, left out, 2.0, left
// out give the tokens "5,", ",", "2." and "/", joined as 5,,2./ on one card. With no value given
// the card is a lone slash.
std::vector<std::string> record_cards(const DeckRecordValues& record) {
  std::vector<std::string> texts = value_texts(record);
  std::size_t last_given = texts.size();
  bool any_null = false;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (texts[k].empty()) any_null = true;
    else last_given = k;
  }
  std::vector<std::string> tokens;
  if (!any_null) {
    tokens = texts;
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) tokens[k] += ' ';
  } else {
    // Commas mark the values left out; a slash ends the read before the
    // trailing ones, which a comma cannot.
    const std::size_t upto = last_given == texts.size() ? 0 : last_given + 1;
    for (std::size_t k = 0; k < upto; ++k) tokens.push_back(texts[k] + (k + 1 < upto ? "," : ""));
    if (upto < texts.size()) tokens.push_back("/");
  }
  // Starting with one card gives a record without slots an empty card, which its read will
  // consume.
  std::vector<std::string> cards(1);
  for (const std::string& t : tokens) {
    // Tokens carry their separator and are not split between cards. The test for an empty card
    // keeps an overlong token from leaving a blank card ahead of it.
    if (!cards.back().empty() && cards.back().size() + t.size() > kCardWidth) cards.emplace_back();
    cards.back() += t;
  }
  for (std::string& c : cards) c = without_trailing_blanks(c);
  return cards;
}

// A card left over counts as a mismatch, since a later read of the deck would take it for the next
// record.
bool cards_match(const DeckRecordValues& record, const std::vector<std::string>& cards) {
  if (cards.empty()) return false;
  for (const std::string& c : cards)
    if (c.size() >= 4 && c.compare(0, 4, "END ") == 0) return false;
  const std::vector<std::size_t> counts = counts_of(record);
  std::vector<bool> whole = whole_flags(*record.decl, counts);
  std::vector<DeckValue> flat;
  std::size_t next = 0;
  const std::string name = "card";
  // A malformed image is fatal in the reader; here it just means no match, and write_card_deck
  // falls back on record_cards.
  try {
    SlotReader reader(name, record.decl->name, cards, next, 0);
    if (!reader.read(whole, flat) || next != cards.size()) return false;
  } catch (const FatalError&) {
    return false;
  }
  std::vector<std::vector<DeckValue>> fields;
  split_by_field(flat, counts, fields);
  return fields == record.fields;
}

ValueDeck read_card_deck(const std::string& name, std::string_view text) {
  return CardDeckReader(name, text).read();
}

std::string write_card_deck(const ValueDeck& deck) {
  std::string out;
  auto line = [&out](const std::string& s) { out += s + "\n"; };
  for (const DeckCase& c : deck.cases) {
    if (c.has_title) {
      line(c.title);
      bool economic_title_written = false;
      for (const DeckRecordValues& r : c.records) {
        // The economic title goes ahead of the first economic record, where read_case expects it;
        // a case with the title but no such record gets it after the loop.
        if (is_economic_record(r.decl->id) && !economic_title_written) {
          line(c.economic_title);
          economic_title_written = true;
        }
        for (const std::string& card : cards_match(r, r.cards) ? r.cards : record_cards(r)) line(card);
      }
      if (c.has_economic_title && !economic_title_written) line(c.economic_title);
      for (const std::string& u : c.unread) line(u);
    }
    line(c.end_card);
  }
  for (const std::string& a : deck.after_last) line(a);
  return out;
}

void PresenceState::start_case() { clear_case_state(rec_); }

// The k-th value of a field goes k places past the field's start. A left-out value keeps what was
// there, as it would in the run.
void PresenceState::apply(const DeckRecordValues& record) {
  for (std::size_t f = 0; f < record.fields.size(); ++f) {
    const FieldDecl& field = record.decl->fields[f];
    if (field.type == FieldType::PatternYear) continue;  // its entry depends on the year: no count reads it
    void* p = field.where(rec_);
    for (std::size_t k = 0; k < record.fields[f].size(); ++k) {
      const DeckValue& v = record.fields[f][k];
      if (!v.given) continue;
      if (field.type == FieldType::Integer) static_cast<int32_t*>(p)[k] = v.whole;
      else static_cast<float*>(p)[k] = v.real;
    }
  }
}

int32_t PresenceState::project_years() {
  return *static_cast<const int32_t*>(deck_field(DeckRecord::EconControls, "NPRJYR").where(rec_));
}

bool PresenceState::economics() { return rec_.cc.IECON > 0; }

int32_t PresenceState::held(const RecordDecl& record) { return records_held(record, parts_of(rec_)); }

}  // namespace pyrald
