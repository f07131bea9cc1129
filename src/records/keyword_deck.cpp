/*
 * Turns decks of simulation cases between two text forms: cards, and a TOML keyword deck with one
 * table per record and one key per value. Both directions go through a ValueDeck, whose cases hold
 * record values laid out by the declarations of deck_records(), so table names, field names, types
 * and ranges come from one place. Writing walks the ValueDeck and builds the TOML text by hand.
 * Reading parses the TOML, then takes each case's records in deck order while a PresenceState
 * follows the control values that decide which records come next. Opening a .toml path runs this
 * conversion at once and hands the rest of the program card text.
 */
#include "records/keyword_deck.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

// These settings must stand before the include of toml++ to take effect. The formatters are left
// out because the deck is written as text here, which lets each value carry its own comment.
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "io/fatal.h"
#include "io/reader.h"

namespace pyrald {
namespace {

constexpr std::size_t kCommentColumn = 26;

// A text as a TOML basic string: quotes, backslashes and control characters escaped.
std::string toml_quoted(std::string_view s) {
  // Bytes from 0x80 up pass through unchanged, so the text must already be valid UTF-8;
  // write_keyword_deck checks that with require_utf8 before it quotes a text.
  std::string out = "\"";
  for (char c : s) {
    // A plain char may be signed, and a byte such as 0xC3 would then be negative and count as
    // below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(u));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Whether s is UTF-8 text, which a TOML string must be: a card deck's text in
// another encoding cannot go into a keyword deck unchanged.
bool is_utf8(std::string_view s) {
  // The top bits of the lead byte give the length of the sequence, and each byte after it must
  // have the form 10xxxxxx. For the bytes C3 A9, C3 >> 5 is 6, so n is 2, and A9 >> 6 is 2, so the
  // pair passes. A continuation byte in lead position gives n = 0 and fails, as does a sequence
  // cut off by the end of the text. An empty text passes.
  for (std::size_t k = 0; k < s.size();) {
    const auto c = static_cast<unsigned char>(s[k]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || k + n > s.size()) return false;
    for (std::size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[k + j]) >> 6) != 2) return false;
    k += n;
  }
  return true;
}

void require_utf8(const std::string& deck, std::string_view s, long line) {
  if (!is_utf8(s)) fail(deck, line, "not UTF-8 text, which a keyword deck cannot hold", s);
}

// Compares the bits, since == would take -0.0 and 0.0 for the same value and the sign would be
// lost in the written deck.
bool same_float(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The shortest text that reads back to v both as the card reader reads it
// and through a double, as a TOML reader may: so that the value is the same
// float whichever way it is read.
std::string toml_real_text(float v) {
  // Both readings must give v: parse_real goes straight to float, while strtod followed by the
  // cast rounds twice and can land on a neighbouring float.
  const auto reads_back = [v](const char* text) {
    float as_card = 0;
    return parse_real(text, as_card) && same_float(as_card, v) &&
           same_float(static_cast<float>(std::strtod(text, nullptr)), v);
  };
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s", plain_real_text(v).c_str());
  // The plain form is kept when it reads back. Otherwise the digits grow from one until the text
  // does; nine significant digits are enough to tell any two floats apart, so the loop needs no
  // more. The float nearest 0.1 is already met by one digit, \"0.1\".
  for (int digits = 1; !reads_back(buf) && digits <= 9; ++digits)
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
  std::string s = buf;
  // TOML takes a number without a point or exponent as an integer, so 5 is written as 5.0 to stay
  // a real.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// A blank becomes an empty text, which value_of reads back as a value not given. It is needed
// inside a yearly list, where leaving the entry out would move the later years forward.
std::string value_text(const FieldDecl& field, const DeckValue& v) {
  if (!v.given) return "\"\"";
  return field.type == FieldType::Integer ? std::to_string(v.whole) : toml_real_text(v.real);
}

std::string comment_of(const FieldDecl& field) {
  std::string c = field.meaning;
  if (*field.unit) c += std::string(", ") + field.unit;
  if (field.type == FieldType::YearList) c += "; a value per project year";
  return c;
}

// Lines the comments up: an assignment of 7 characters gets 19 spaces, so the # follows 26
// characters. One that reaches the column or passes it gets a single space.
void put_with_comment(std::string& out, const std::string& assignment, const std::string& comment) {
  out += assignment;
  if (!comment.empty()) {
    out += std::string(assignment.size() < kCommentColumn ? kCommentColumn - assignment.size() : 1, ' ');
    out += "# " + comment;
  }
  out += '\n';
}

std::string string_list(const std::vector<std::string>& lines) {
  std::string s = "[";
  for (std::size_t k = 0; k < lines.size(); ++k) s += (k ? ", " : "") + toml_quoted(lines[k]);
  return s + "]";
}

// The table header is written even when no field is given, because take compares the number of
// tables of a counted record with its control value.
void write_record(std::string& out, const DeckRecordValues& r) {
  const std::string table = "case." + keyword_table_name(*r.decl);
  // A record that can occur several times becomes an array of tables, one [[...]] header per
  // record; the others are single tables. take insists on the same distinction when it reads.
  out += r.decl->held.when == Presence::When::Count ? "\n[[" + table + "]]\n" : "\n[" + table + "]\n";
  for (std::size_t f = 0; f < r.fields.size(); ++f) {
    const FieldDecl& field = r.decl->fields[f];
    const std::vector<DeckValue>& values = r.fields[f];
    if (field.type == FieldType::YearList) {
      // Blanks at the end of the list are dropped, since read_record leaves the years after a
      // short list blank. Inner blanks stay: 20, blank, 25, blank is written as [20.0, \"\",
      // 25.0].
      std::size_t n = values.size();
      while (n > 0 && !values[n - 1].given) --n;
      if (n == 0) continue;
      std::string list = std::string(field.name) + " = [";
      for (std::size_t k = 0; k < n; ++k) list += (k ? ", " : "") + value_text(field, values[k]);
      put_with_comment(out, list + "]", comment_of(field));
    } else if (!values.empty() && values[0].given) {
      put_with_comment(out, std::string(field.name) + " = " + value_text(field, values[0]), comment_of(field));
    }
  }
  // The original cards are kept just where they differ from the cards that the values would
  // produce, so an ordinarily laid out record stays free of them.
  if (!r.cards.empty() && r.cards != record_cards(r)) {
    const std::string value = r.cards.size() == 1 ? toml_quoted(r.cards[0]) : string_list(r.cards);
    put_with_comment(out, "card = " + value, "as the card deck wrote it; used while it reads as the values above");
  }
}

// The edit distance of two names, for the nearest known name.
std::size_t distance(std::string_view a, std::string_view b) {
  // One row of the edit-distance table is kept and overwritten for each letter of a. Before the
  // inner loop, row[j] is the cost of turning the letters of a so far into the first j letters of
  // b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is saved before it is overwritten, because it is the diagonal neighbour of
      // the next column. Case is ignored, and a swap of two letters costs two changes: PREM to
      // PERM is 2.
      const std::size_t up = row[j];
      const bool same = std::toupper(static_cast<unsigned char>(a[i - 1])) ==
                        std::toupper(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// "; did you mean PERM?" for the nearest of the names, when one is near.
std::string nearest(std::string_view name, const std::vector<std::string>& known) {
  std::size_t best = std::numeric_limits<std::size_t>::max();
  std::string pick;
  for (const std::string& k : known) {
    const std::size_t d = distance(name, k);
    if (d < best) best = d, pick = k;
  }
  // The limit is two changes, or a third of the name's length if that is more: a 4-letter name
  // allows 2, a 12-letter name 4. Among equally near names the first in the list is kept.
  if (pick.empty() || best > std::max<std::size_t>(2, name.size() / 3)) return {};
  return "; did you mean " + pick + "?";
}

const char* type_name(const toml::node& n) {
  switch (n.type()) {
    case toml::node_type::string: return "a text";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a real number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
  }
}

// Reads one keyword deck into a ValueDeck. Problems in the deck end in fail through the
// [[noreturn]] helpers, so the code after a check may rely on it. The object keeps a reference to
// the name and views into the text, so both must outlive it. One PresenceState serves all the
// cases, which therefore have to be read in deck order.
class KeywordDeckReader {
 public:
  KeywordDeckReader(const std::string& name, std::string_view text) : name_(name), text_(text) {
    // Cuts the text into views of its lines, so that line n of a TOML source position is lines_[n
    // - 1]. real_of uses them to find a number as it was written. A text that ends in a newline
    // gives an empty last line.
    for (std::size_t at = 0; at <= text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      lines_.emplace_back(text.substr(at, end - at));
      at = end + 1;
    }
  }

  ValueDeck read() {
    toml::table doc;
    try {
      doc = toml::parse(text_, std::string_view(name_));
    } catch (const toml::parse_error& e) {
      parse_failed(e);
    }
    ValueDeck deck;
    deck.name = name_;
    for (auto&& [key, node] : doc) {
      const std::string k(key.str());
      if (k == "case") {
        const toml::array* cases = node.as_array();
        if (!cases || !cases->is_array_of_tables()) wrong(key, "a [[case]] table per case");
        for (const toml::node& c : *cases) deck.cases.push_back(read_case(*c.as_table()));
      } else if (k == "cards_after_last_case") {
        deck.after_last = strings(key, node);
      } else {
        unknown(key, "unknown table of a keyword deck", {"case", "cards_after_last_case"});
      }
    }
    return deck;
  }

 private:
  [[noreturn]] void parse_failed(const toml::parse_error& e) {
    std::string d(e.description());
    // A key or table given twice gets a plainer message: the name is taken from between the quotes
    // and cut to its last dotted part, so 'a.b' is reported as b. When no quoted name is found,
    // the parser's own words are used below.
    const std::size_t redefine = d.find("cannot redefine existing");
    if (redefine != std::string::npos) {
      const std::size_t q1 = d.find('\'', redefine), q2 = d.rfind('\'');
      if (q1 != std::string::npos && q2 > q1) {
        std::string key = d.substr(q1 + 1, q2 - q1 - 1);
        const std::size_t dot = key.rfind('.');
        at(static_cast<long>(e.source().begin.line), key.substr(dot == std::string::npos ? 0 : dot + 1),
           "given twice");
      }
    }
    // Drops the parser's lead-in up to the first colon, leaving the cause itself after the line
    // number.
    const std::size_t colon = d.find(": ");
    if (d.rfind("Error while parsing", 0) == 0 && colon != std::string::npos) d = d.substr(colon + 2);
    fail(name_, 0, "line " + std::to_string(e.source().begin.line) + ": " + d);
  }

  [[noreturn]] void at(long line, std::string_view key, const std::string& problem) {
    // The line number goes into the message text, and fail gets 0 as its own line argument.
    fail(name_, 0, "line " + std::to_string(line) + ": " + std::string(key) + ": " + problem);
  }
  [[noreturn]] void wrong(const toml::key& key, const std::string& expected) {
    at(static_cast<long>(key.source().begin.line), key.str(), expected + " expected");
  }
  [[noreturn]] void unknown(const toml::key& key, const std::string& problem, const std::vector<std::string>& known) {
    at(static_cast<long>(key.source().begin.line), key.str(), problem + nearest(key.str(), known));
  }

  std::vector<std::string> strings(const toml::key& key, const toml::node& node) {
    std::vector<std::string> out;
    // A single text stands for a list of one, which is how write_record writes a record held on
    // one card.
    if (const auto* s = node.as_string()) return {s->get()};
    const toml::array* a = node.as_array();
    if (!a) wrong(key, "a text or a list of texts");
    for (const toml::node& n : *a) {
      if (!n.is_string()) wrong(key, "a list of texts");
      out.push_back(n.as_string()->get());
    }
    return out;
  }

  std::string text_of(const toml::key& key, const toml::node& node) {
    if (!node.is_string()) wrong(key, std::string("a text, not ") + type_name(node) + ",");
    return node.as_string()->get();
  }

  // The real as written, read by the card reader's rule, so that "0.1" is
  // the float a card's "0.1" is (not a double rounded again to float).
  float real_of(const toml::key& key, const toml::node& node) {
    // A whole number is accepted for a real field, so 5 and 5.0 mean the same. TOML also has inf
    // and nan, which the finite check turns away.
    double d = 0;
    if (const auto* i = node.as_integer()) d = static_cast<double>(i->get());
    else if (const auto* f = node.as_floating_point()) d = f->get();
    else at(static_cast<long>(key.source().begin.line), key.str(),
            std::string("a number expected, not ") + type_name(node));
    if (!std::isfinite(d)) at(static_cast<long>(key.source().begin.line), key.str(), "a finite number expected");
    const toml::source_region& r = node.source();
    if (r.begin.line == r.end.line && r.begin.line >= 1 && r.begin.line <= lines_.size()) {
      // Lines and columns count from 1 and the end column lies just past the value, hence the
      // subtractions. The bounds are tested first, so a position that does not fit the line falls
      // through to the parsed double.
      const std::string_view line = lines_[r.begin.line - 1];
      if (r.begin.column >= 1 && r.end.column > r.begin.column && r.end.column - 1 <= line.size()) {
        std::string written(line.substr(r.begin.column - 1, r.end.column - r.begin.column));
        // TOML allows underscores between digits, as in 1_000, which strtod would stop at.
        std::erase(written, '_');
        float v = 0;
        // The cut-out text is used only if strtod gives the very double the parser found; this
        // guards against a slice that missed the number, and sends forms parse_real does not take
        // to the conversion below.
        if (parse_real(written, v) && std::strtod(written.c_str(), nullptr) == d) return v;
      }
    }
    // The parsed double is rounded to float here, and a magnitude too large for a float shows up
    // as infinity and is refused.
    const float v = static_cast<float>(d);
    if (std::isinf(v)) at(static_cast<long>(key.source().begin.line), key.str(), "beyond single precision");
    return v;
  }

  DeckValue value_of(const FieldDecl& field, const toml::key& key, const toml::node& node) {
    DeckValue v;
    if (const auto* s = node.as_string(); s && s->get().empty()) return v;  // a blank, as on a card
    v.given = true;
    // An integer field takes only a TOML integer, so 3.0 is refused. TOML integers have 64 bits
    // and the field has 32, so the range is checked before the cast.
    if (field.type == FieldType::Integer) {
      const auto* i = node.as_integer();
      if (!i) at(static_cast<long>(key.source().begin.line), key.str(),
                 std::string("a whole number expected, not ") + type_name(node));
      if (i->get() < std::numeric_limits<int32_t>::min() || i->get() > std::numeric_limits<int32_t>::max())
        at(static_cast<long>(key.source().begin.line), key.str(), "beyond the whole numbers a card holds");
      v.whole = static_cast<int32_t>(i->get());
    } else {
      v.real = real_of(key, node);
    }
    return v;
  }

  // Builds the record with all its values blank, then fills in those the table gives. The yearly
  // lists are sized from the project years known to state_ at this moment, so the record that sets
  // them must have been pushed before. A null table gives a record of blanks.
  DeckRecordValues read_record(const RecordDecl& decl, const toml::table* table, long line) {
    DeckRecordValues r;
    r.decl = &decl;
    r.line = line;
    const std::vector<std::size_t> counts = values_per_field(decl, state_.project_years());
    for (std::size_t f = 0; f < decl.fields.size(); ++f) r.fields.emplace_back(counts[f]);
    if (!table) return r;
    std::vector<std::string> known{"card"};
    for (const FieldDecl& f : decl.fields) known.emplace_back(f.name);
    const std::string of = " record";
    for (auto&& [key, node] : *table) {
      const std::string k(key.str());
      if (k == "card") {
        r.cards = strings(key, node);
        continue;
      }
      std::size_t f = 0;
      while (f < decl.fields.size() && k != decl.fields[f].name) ++f;
      if (f == decl.fields.size()) unknown_field(key, decl, known);
      const FieldDecl& field = decl.fields[f];
      if (field.type != FieldType::YearList) {
        if (node.is_array()) wrong(key, "one value, not a list,");
        r.fields[f][0] = value_of(field, key, node);
        continue;
      }
      const toml::array* a = node.as_array();
      if (!a) wrong(key, "a list of values, one a project year,");
      // A longer list would run past the sized entries and is refused; a shorter one leaves the
      // last years blank. With 5 project years, 3 values leave years 4 and 5 not given.
      if (a->size() > counts[f])
        at(static_cast<long>(key.source().begin.line), k,
           std::to_string(a->size()) + " values given, but the case has " + std::to_string(counts[f]) +
               " project years (NPRJYR)");
      for (std::size_t j = 0; j < a->size(); ++j) r.fields[f][j] = value_of(field, key, (*a)[j]);
    }
    // The ranges are checked after all the keys are read. A blank is passed over, since it has no
    // value of its own to check. With kNoLowerBound as the lower limit, just the upper one
    // applies.
    for (std::size_t f = 0; f < decl.fields.size(); ++f) {
      const FieldDecl& field = decl.fields[f];
      const DeckValue& v = r.fields[f].empty() ? DeckValue{} : r.fields[f][0];
      if (field.check != Check::Range || !v.given) continue;
      if (v.whole > field.hi || (field.lo != kNoLowerBound && v.whole < field.lo)) {
        // The key was not kept while reading, so it is looked up again to report the field's own
        // line rather than the line of the record.
        const toml::key* key = nullptr;
        for (auto&& [k, n] : *table)
          if (k.str() == field.name) key = &k;
        at(key ? static_cast<long>(key->source().begin.line) : line, field.name,
           range_problem(field) + ", not " + std::to_string(v.whole));
      }
    }
    return r;
  }

  [[noreturn]] void unknown_field(const toml::key& key, const RecordDecl& decl, const std::vector<std::string>& known) {
    // A name that belongs to another record is reported with that record's table, which helps more
    // than a similar spelling from this one. Spelling is tried only when no record has the name.
    for (const RecordDecl& other : deck_records())
      for (const FieldDecl& f : other.fields)
        if (key.str() == f.name && &other != &decl)
          at(static_cast<long>(key.source().begin.line), key.str(),
             "not a field of the " + std::string(decl.title) + " record; it belongs to the " + other.title +
                 " record ([case." + keyword_table_name(other) + "])");
    unknown(key, "unknown field of the " + std::string(decl.title) + " record", known);
  }

  // Works in two passes. The first takes the case's own texts and refuses unknown names, in
  // whatever order the keys come. The second goes through deck_records() in deck order, because
  // the values of earlier records decide whether, and how many times, later ones are held.
  DeckCase read_case(const toml::table& t) {
    DeckCase c;
    c.line = static_cast<long>(t.source().begin.line);
    state_.start_case();
    std::vector<std::string> known{"title", "economic_title", "unread_cards", "end_card", "empty"};
    for (const RecordDecl& r : deck_records()) known.push_back(keyword_table_name(r));
    for (auto&& [key, node] : t) {
      const std::string k(key.str());
      if (k == "title") c.title = text_of(key, node);
      else if (k == "economic_title") c.economic_title = text_of(key, node);
      else if (k == "unread_cards") c.unread = strings(key, node);
      else if (k == "end_card") c.end_card = text_of(key, node);
      else if (k == "empty") c.has_title = !(node.is_boolean() && node.as_boolean()->get());
      else if (std::find(known.begin(), known.end(), k) == known.end())
        unknown(key, "unknown record of a case", known);
    }
    if (!c.has_title) return c;
    // Stopping at the first economic record relies on deck_records() listing the reservoir records
    // first. They must all be taken before economics() is asked, as the answer comes from their
    // values.
    for (const RecordDecl& decl : deck_records()) {
      if (is_economic_record(decl.id)) break;
      take(c, decl, t);
    }
    // An economic table in a case without economic analysis is an error, not something to pass
    // over, so that a wrong IECON does not quietly drop the user's data.
    if (!state_.economics()) {
      for (const RecordDecl& decl : deck_records())
        if (is_economic_record(decl.id))
          if (const toml::key* key = key_of(t, decl))
            at(static_cast<long>(key->source().begin.line), key->str(),
               "the case has no economic analysis (IECON is not above 0), so no " + std::string(decl.title) +
                   " record");
      return c;
    }
    c.has_economic_title = true;
    for (const RecordDecl& decl : deck_records())
      if (is_economic_record(decl.id)) take(c, decl, t);
    return c;
  }

  static const toml::key* key_of(const toml::table& t, const RecordDecl& decl) {
    const std::string name = keyword_table_name(decl);
    for (auto&& [key, node] : t)
      if (key.str() == name) return &key;
    return nullptr;
  }

  // The record (or records) of the case, as many as its controls say.
  void take(DeckCase& c, const RecordDecl& decl, const toml::table& t) {
    const toml::key* key = key_of(t, decl);
    const toml::node* node = key ? t.get(key->str()) : nullptr;
    const long line = key ? static_cast<long>(key->source().begin.line) : c.line;
    // The economic controls are reached only after economics() has said yes, so they count as held
    // once. For the other records, state_ answers from the records pushed so far.
    const int32_t held = decl.id == DeckRecord::EconControls ? 1 : state_.held(decl);
    if (decl.held.when == Presence::When::Count) {
      const toml::array* a = node ? node->as_array() : nullptr;
      if (node && (!a || !a->is_array_of_tables())) wrong(*key, "a [[case." + std::string(key->str()) + "]] table per record");
      const std::size_t given = a ? a->size() : 0;
      // The number of tables must match the control value, with a negative control counted as 0.
      // Two tables against a control of 3 stop the read with \"2 given\" and \"says 3\". If there
      // is no table at all, the line reported is that of the case.
      if (given != static_cast<std::size_t>(std::max(held, 0)))
        at(line, keyword_table_name(decl),
           std::to_string(given) + " given, but " + decl.held.control + " says " + std::to_string(std::max(held, 0)));
      for (std::size_t k = 0; k < given; ++k) {
        const toml::table* one = (*a)[k].as_table();
        push(c, read_record(decl, one, static_cast<long>(one->source().begin.line)));
      }
      return;
    }
    if (held <= 0) {
      if (key)
        at(line, key->str(), "the case cannot have this record (" + presence_text(decl.held) + ")");
      return;
    }
    if (node && !node->is_table()) wrong(*key, "a table [case." + std::string(key->str()) + "]");
    // A record that the controls call for but the deck leaves out is still added, with all its
    // values blank, so the case has the same records as a card deck would.
    push(c, read_record(decl, node ? node->as_table() : nullptr, line));
  }

  static std::string presence_text(const Presence& p) {
    const std::string c = p.control;
    switch (p.when) {
      case Presence::When::NonZero: return c + " is 0";
      case Presence::When::One: return c + " is not 1";
      default: return c + " is not above 0";
    }
  }

  void push(DeckCase& c, DeckRecordValues r) {
    // The state must take in the values before the record is moved away, and before the next
    // record is read, whose presence and list sizes may depend on them.
    state_.apply(r);
    c.records.push_back(std::move(r));
  }

  const std::string& name_;
  std::string_view text_;
  std::vector<std::string_view> lines_;
  PresenceState state_;
};

}  // namespace

// The writer and the reader both get table names from here, so they agree. Changing a record's
// title also changes the table name that existing keyword decks must use.
std::string keyword_table_name(const RecordDecl& record) {
  std::string s = record.title;
  for (char& c : s)
    if (c == ' ' || c == '-') c = '_';
  if (s == "control") s = "economic_controls";  // beside the reservoir's "controls"
  return s;
}

std::string write_keyword_deck(const ValueDeck& deck) {
  std::string out =
      "# A keyword deck: a [[case]] table per case, a table per record, each value\n"
      "# by its deck name. A value left out keeps its default (or, as a blank on a\n"
      "# card, the value the previous case had).\n";
  for (const DeckCase& c : deck.cases) {
    // The texts are checked before they are written, so a deck in another encoding stops with the
    // name and line of the case or record at fault.
    require_utf8(deck.name, c.title, c.line);
    require_utf8(deck.name, c.economic_title, c.line);
    require_utf8(deck.name, c.end_card, c.line);
    for (const std::string& u : c.unread) require_utf8(deck.name, u, c.line);
    for (const DeckRecordValues& r : c.records)
      for (const std::string& card : r.cards) require_utf8(deck.name, card, r.line);
    out += "\n[[case]]\n";
    if (!c.has_title) out += "empty = true\n";
    else out += "title = " + toml_quoted(c.title) + "\n";
    if (c.has_economic_title) out += "economic_title = " + toml_quoted(c.economic_title) + "\n";
    if (!c.unread.empty()) put_with_comment(out, "unread_cards = " + string_list(c.unread), "records no read takes");
    if (c.end_card != "END") out += "end_card = " + toml_quoted(c.end_card) + "\n";
    // The record tables come after the case's own keys, because in TOML a key below a table header
    // belongs to that table.
    for (const DeckRecordValues& r : c.records) write_record(out, r);
  }
  for (const std::string& a : deck.after_last) require_utf8(deck.name, a, 0);
  if (!deck.after_last.empty()) out += "\ncards_after_last_case = " + string_list(deck.after_last) + "\n";
  return out;
}

ValueDeck read_keyword_deck(const std::string& name, std::string_view text) {
  return KeywordDeckReader(name, text).read();
}

// Decided by the ending alone, in lower case, with at least one character before it; the content
// is not looked at.
bool is_keyword_deck(std::string_view path) { return path.size() > 5 && path.ends_with(".toml"); }

// Card text passes through untouched. A keyword deck is read in full and written out as cards, so
// an error in any of its cases shows before the first one is run.
std::string card_text_of(const std::string& path, std::string_view text) {
  if (!is_keyword_deck(path)) return std::string(text);
  return write_card_deck(read_keyword_deck(path, text));
}

std::unique_ptr<InputUnit> open_deck_unit(const std::string& path) {
  std::unique_ptr<InputUnit> deck = InputUnit::open_old(path, "input deck");
  if (!is_keyword_deck(path)) return deck;
  // The line ends are put back, since TOML ends a key or a comment at the line end. The new unit
  // holds the converted cards but keeps the path of the original file.
  std::string text, line;
  while (deck->next_record(line)) text += line + "\n";
  deck->close();
  return InputUnit::from_string(path, card_text_of(path, text));
}

}  // namespace pyrald
