/*
 * Writes the figures of one case as a text record and reads such records back in the same order.
 * The writer appends to a string; the reader pulls bytes through its own buffer, where peek
 * refills and get consumes, and integer, text and reals are built on those two. The two sides must
 * agree byte for byte: a literal appended by the writer has its expect in the reader, so a change
 * of format has to be made in both. A mismatch is fatal through malformed.
 */
#include "export/html_figures_file.h"

#include <cerrno>
#include <charconv>

#include "io/fatal.h"

namespace pyrald {
namespace {

constexpr std::string_view kRole = "HTML report";

void append_integer(std::string& out, long v) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// The length counts bytes, so a text may hold colons or line feeds without upsetting the reader;
// an empty one is "0:".
void append_text(std::string& out, std::string_view s) {
  append_integer(out, static_cast<long>(s.size()));
  out += ':';
  out += s;
}

void append_reals(std::string& out, std::string_view label, const std::vector<float>& v) {
  out += label;
  out += ' ';
  append_integer(out, static_cast<long>(v.size()));
  out += ':';
  for (float x : v) {
    char buf[32];
    out += ' ';
    out.append(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
  }
  out += '\n';
}

}  // namespace

void append_html_figures_record(std::string& out, const HtmlCaseFigures& c) {
  out += "case ";
  append_integer(out, c.number);
  out += c.complete ? " complete 1" : " complete 0";
  out += c.economics ? " economics 1 life " : " economics 0 life ";
  append_integer(out, c.economic_life);
  out += "\ntitle ";
  append_text(out, c.title);
  out += "\ncells ";
  append_integer(out, static_cast<long>(c.cells.size()));
  out += '\n';
  for (const HtmlCell& cell : c.cells) {
    // A number is marked "n" even when its text is empty; "-" is for an empty cell that is not a
    // number.
    out += cell.number ? "n " : cell.shown.empty() ? "- " : "w ";
    append_text(out, cell.shown);
    out += '\n';
  }
  append_reals(out, "calendar_year", c.calendar_year);
  append_reals(out, "atcf", c.atcf);
  append_reals(out, "cum_atcf", c.cum_atcf);
  out += "end\n";
}

HtmlFiguresReader::HtmlFiguresReader(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)), buf_(1 << 16) {
  // Reading goes on from wherever the stream stands at each refill, so nothing else may move or
  // write the stream while this reader is in use.
  if (std::fseek(file_, 0, SEEK_SET) != 0) fail_errno(name_, 0, "read failed", errno, kRole);
}

int HtmlFiguresReader::peek() {
  if (pos_ == end_) {
    pos_ = 0;
    end_ = std::fread(buf_.data(), 1, buf_.size(), file_);
    if (end_ == 0) {
      if (std::ferror(file_)) fail_errno(name_, 0, "read failed", errno, kRole);
      return EOF;
    }
  }
  // As unsigned char, a byte of 0xFF comes back as 255 and cannot be taken for EOF.
  return static_cast<unsigned char>(buf_[pos_]);
}

int HtmlFiguresReader::get() {
  const int c = peek();
  if (c != EOF) ++pos_;
  return c;
}

void HtmlFiguresReader::malformed() {
  fail(name_, 0, "a record of the page's figures does not read back", {}, kRole);
}

void HtmlFiguresReader::expect(std::string_view text) {
  // EOF equals no byte value, so a record cut short fails here as well.
  for (char ch : text)
    if (get() != static_cast<unsigned char>(ch)) malformed();
}

// Takes signs and digits greedily and leaves the character that ends them unread for the next
// expect. "1-2" is gathered whole, then refused because from_chars stops after the 1.
long HtmlFiguresReader::integer() {
  std::string digits;
  while (peek() == '-' || (peek() >= '0' && peek() <= '9')) digits += static_cast<char>(get());
  long v = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) malformed();
  return v;
}

std::string HtmlFiguresReader::text() {
  const long n = integer();
  expect(":");
  // Must come before the cast below, which would turn a negative length into a huge one.
  if (n < 0) malformed();
  std::string s;
  s.reserve(static_cast<std::size_t>(n));
  for (long k = 0; k < n; ++k) {
    const int c = get();
    if (c == EOF) malformed();
    s += static_cast<char>(c);
  }
  return s;
}

std::vector<float> HtmlFiguresReader::reals(std::string_view label) {
  expect(label);
  expect(" ");
  const long n = integer();
  expect(":");
  if (n < 0) malformed();
  std::vector<float> v;
  v.reserve(static_cast<std::size_t>(n));
  // A blank stands before each value, not between them, so a list of none is "atcf 0:" and a line
  // feed. One value more than the count fails at the expect after the loop.
  for (long k = 0; k < n; ++k) {
    expect(" ");
    std::string word;
    while (peek() != ' ' && peek() != '\n' && peek() != EOF) word += static_cast<char>(get());
    float x = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), x);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) malformed();
    v.push_back(x);
  }
  expect("\n");
  return v;
}

bool HtmlFiguresReader::next(HtmlCaseFigures& c) {
  // Only here, between records, is the end of the file a normal end; anywhere further on it is
  // malformed.
  if (peek() == EOF) return false;
  expect("case ");
  c.number = integer();
  expect(" complete ");
  c.complete = integer() != 0;
  expect(" economics ");
  c.economics = integer() != 0;
  expect(" life ");
  c.economic_life = static_cast<int>(integer());
  expect("\ntitle ");
  c.title = text();
  expect("\ncells ");
  const long cells = integer();
  expect("\n");
  // Every row of the tables has one cell per column.
  if (cells != static_cast<long>(kHtmlSummaryColumns)) malformed();
  c.cells.assign(static_cast<std::size_t>(cells), HtmlCell{});
  for (HtmlCell& cell : c.cells) {
    const int kind = get();
    if (kind != 'n' && kind != 'w' && kind != '-') malformed();
    expect(" ");
    // "w" and "-" both read back as not a number; the empty text is what tells the second from the
    // first.
    cell.number = kind == 'n';
    cell.shown = text();
    expect("\n");
  }
  c.calendar_year = reals("calendar_year");
  c.atcf = reals("atcf");
  c.cum_atcf = reals("cum_atcf");
  expect("end\n");
  return true;
}

}  // namespace pyrald
