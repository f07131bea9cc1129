/*
 * Loads a whole CSV file into memory and turns it into typed columns. The text is walked by three
 * separate Records: one takes the header, one checks every row's width and finds which kinds each
 * column's cells allow, and one stores the values. Between the last two, each column gets its kind
 * from its name and those findings, so no value is stored before its kind is settled.
 */
#include "csv_columns.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>

namespace pyrald {
namespace {

// Being listed only permits the integer kind: each cell must also parse as one. Whole numbers in
// an unlisted column, such as 1, 2, 3, become reals.
constexpr std::string_view kIntegerColumns[] = {"case", "entry", "year", "schedule_entries", "sample", "samples"};
constexpr std::string_view kTextColumns[] = {"title", "run", "input", "outcome", "code"};

bool among(std::string_view name, const auto& names) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// The records of an RFC 4180 text, one at a time (CR LF or LF row ends).
class Records {
 public:
  // Keeps only a view, so the text must outlive the reader.
  explicit Records(std::string_view text) : text_(text) {}
  // Returns false only at the end of the text, so a final row end adds no extra record, while a
  // blank line gives one empty field. For example, a,,"b ""c""" yields a, an empty field and b
  // "c".
  bool next(std::vector<std::string>& fields) {
    fields.clear();
    if (pos_ >= text_.size()) return false;
    std::string field;
    bool quoted = false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (quoted) {
        if (c == '"' && pos_ < text_.size() && text_[pos_] == '"') {
          field += '"';
          ++pos_;
        } else if (c == '"') {
          quoted = false;
        } else {
          field += c;
        }
      } else if (c == '"' && field.empty()) {
        // A quote opens quoting only at the start of a field; later on it is an ordinary
        // character, so 5" keeps its quote.
        quoted = true;
      } else if (c == ',') {
        fields.push_back(std::move(field));
        field.clear();
      } else if (c == '\n' || (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')) {
        if (c == '\r') ++pos_;
        break;
      } else {
        field += c;
      }
    }
    fields.push_back(std::move(field));
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// An empty cell counts as NaN, so gaps don't stop a column from being real. The whole cell must be
// consumed and fit a float: 1.5x and 1e39 both fail.
bool read_real(const std::string& s, float& v) {
  if (s.empty()) {
    v = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

// Empty fails here, as no integer stands for a gap. A "case" column holding 1, nothing and 3
// therefore becomes real: 1, NaN, 3.
bool read_integer(const std::string& s, long long& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

bool read_csv_columns(const std::string& path, std::vector<CsvColumn>& columns, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();

  std::vector<std::string> fields;
  Records header(text);
  columns.clear();
  if (!header.next(fields)) return true;  // an empty file: no columns
  for (std::string& f : fields) {
    CsvColumn c;
    c.name = std::move(f);
    columns.push_back(std::move(c));
  }

  // First pass: what each column holds.
  std::vector<bool> yes_no(columns.size(), true), true_false(columns.size(), true), integer(columns.size(), true),
      real(columns.size(), true);
  long rows = 0;
  Records pass(text);
  pass.next(fields);
  while (pass.next(fields)) {
    if (fields.size() != columns.size()) {
      // The header is row 1 and rows counts the good rows so far, so a bad first data row is
      // reported as row 2. Records are counted, not lines, since a quoted field may span several.
      error = path + ": row " + std::to_string(rows + 2) + " has " + std::to_string(fields.size()) +
              " fields, the header " + std::to_string(columns.size());
      return false;
    }
    for (std::size_t c = 0; c < fields.size(); ++c) {
      const std::string& s = fields[c];
      // A test that fails once stays failed. The two spellings are tracked apart, so a column
      // mixing yes and true is not Boolean.
      yes_no[c] = yes_no[c] && (s == "yes" || s == "no");
      true_false[c] = true_false[c] && (s == "true" || s == "false");
      long long i;
      float r;
      integer[c] = integer[c] && read_integer(s, i);
      real[c] = real[c] && read_real(s, r);
    }
    ++rows;
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    CsvColumn& col = columns[c];
    const std::string_view name = col.name;
    // The order matters: names come first, so a title of 123 stays text. Without rows every test
    // is still true, hence rows > 0; otherwise a bare header would give Boolean columns.
    if (among(name, kTextColumns) || name.ends_with("_title") || name.ends_with("_code"))
      col.kind = CsvColumn::Kind::Text;
    else if (rows > 0 && (yes_no[c] || true_false[c])) col.kind = CsvColumn::Kind::Boolean;
    else if (among(col.name, kIntegerColumns) && integer[c]) col.kind = CsvColumn::Kind::Integer;
    else if (real[c]) col.kind = CsvColumn::Kind::Real;
    else col.kind = CsvColumn::Kind::Text;
  }

  // Second pass: the values.
  Records fill(text);
  // Skips the header, which would otherwise be stored as data.
  fill.next(fields);
  while (fill.next(fields)) {
    for (std::size_t c = 0; c < fields.size(); ++c) {
      CsvColumn& col = columns[c];
      switch (col.kind) {
        case CsvColumn::Kind::Boolean: col.flags.push_back(fields[c] == "yes" || fields[c] == "true"); break;
        case CsvColumn::Kind::Integer: {
          long long v = 0;
          // The result can be ignored, because the first pass already parsed each cell of this
          // column.
          read_integer(fields[c], v);
          col.integers.push_back(v);
          break;
        }
        case CsvColumn::Kind::Real: {
          float v = 0;
          read_real(fields[c], v);
          col.reals.push_back(v);
          break;
        }
        case CsvColumn::Kind::Text: col.texts.push_back(std::move(fields[c])); break;
      }
    }
  }
  return true;
}

}  // namespace pyrald
