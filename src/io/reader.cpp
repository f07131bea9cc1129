// Free-format (list-directed) reading of value records.
//
// Values are separated by blanks, tabs, a comma (with optional blanks around
// it), a slash or the end of a record; a read goes on over as many records as
// it needs and skips the rest of the last one. "r*c" is r copies of c, "r*"
// is r null values; a null value (a comma with no value since the previous
// separator) leaves its target as it was, and a slash leaves all the targets
// not yet filled as they were.
#include "io/reader.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "io/blanks.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// An optionally signed integer constant.
bool parse_integer(std::string_view s, int32_t& out) {
  std::size_t k = 0;
  bool neg = false;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) neg = s[k++] == '-';
  if (k == s.size()) return false;
  long long v = 0;
  for (; k < s.size(); ++k) {
    if (!is_digit(s[k])) return false;
    v = v * 10 + (s[k] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

namespace {

#if FLT_EVAL_METHOD == 0  // float operations round to float, once
// Exact powers of ten as floats: 5^10 is below 2^24.
constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The common constant, a plain decimal without exponent whose digits make a
// whole number m <= 2^24 with at most ten decimals (trailing zeros aside):
// m and 10^decimals are floats exactly, so their quotient rounded once is
// the decimal rounded to float, as strtof rounds it. False when it is not
// such a constant (not that it is malformed).
bool parse_plain_decimal(std::string_view s, float& out) {
  std::size_t k = 0;
  bool neg = false;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) neg = s[k++] == '-';
  uint64_t m = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; k < s.size(); ++k) {
    const char c = s[k];
    if (is_digit(c)) {
      if (++digits > 19) return false;
      m = m * 10 + static_cast<uint64_t>(c - '0');
      decimals += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  while (decimals > 0 && m % 10 == 0) m /= 10, --decimals;  // 0 too: no decimals left
  if (m > (uint64_t{1} << 24) || decimals > 10) return false;
  const float v = static_cast<float>(m) / kPow10f[decimals];
  out = neg ? -v : v;
  return true;
}
#else
bool parse_plain_decimal(std::string_view, float&) { return false; }
#endif

}  // namespace

// An optionally signed integer or real constant: digits with an optional
// decimal point, then an optional exponent written as E or D (either case)
// with an optionally signed integer, or as a bare signed integer ("2.5+3").
bool parse_real(std::string_view s, float& out) {
  if (parse_plain_decimal(s, out)) return true;
  // The constant rewritten for strtof: at most one character more than s.
  char small[64];
  std::string large;
  char* norm = small;
  if (s.size() + 1 >= sizeof small) {
    large.resize(s.size() + 2);
    norm = large.data();
  }
  std::size_t n = 0;
  auto put = [&](char c) { norm[n++] = c; };
  std::size_t k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) put(s[k++]);
  std::size_t digits = 0;
  while (k < s.size() && is_digit(s[k])) put(s[k++]), ++digits;
  if (k < s.size() && s[k] == '.') {
    put(s[k++]);
    while (k < s.size() && is_digit(s[k])) put(s[k++]), ++digits;
  }
  if (digits == 0) return false;
  if (k < s.size()) {
    char c = s[k];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++k;
    } else if (c != '+' && c != '-') {
      return false;
    }
    put('e');
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) put(s[k++]);
    std::size_t exp_digits = 0;
    while (k < s.size() && is_digit(s[k])) put(s[k++]), ++exp_digits;
    if (exp_digits == 0 || k != s.size()) return false;
  }
  norm[n] = '\0';
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(norm, &end);
  if (end != norm + n) return false;
  if (std::isinf(v)) return false;  // beyond single precision
  out = v;
  return true;
}

namespace {

class FreeReader {
 public:
  FreeReader(InputUnit& in, std::string_view what) : in_(in), what_(what) {}

  void read(std::span<const Target> targets) {
    next_record_or_fail();
    if (CheckLog* log = in_.check_log()) log->reads.push_back({std::string(what_), in_.reported_record(), rec_});
    wanted_ = targets.size();
    std::size_t& t = taken_;
    while (t < targets.size()) {
      Token tok = next_token();
      if (tok.slash) return;
      long long count = 1;
      std::string_view value = tok.text;
      bool null = tok.null;
      if (!null) split_repeat(value, count, null);
      long long r = 0;
      for (; r < count && t < targets.size(); ++r, ++t)
        if (!null) store(targets[t], value, tok.text);
      if (t == targets.size()) note_values_left(null ? 0 : count - r);
    }
  }

 private:
  struct Token {
    bool null = false;
    bool slash = false;
    std::string_view text;
  };

  void next_record_or_fail() {
    if (!in_.next_record(rec_)) {
      fail(in_.name(), in_.reported_record() + 1, "end of case, values missing", {},
           what_);
    }
    col_ = 0;
  }

  Token next_token() {
    for (;;) {
      while (col_ < rec_.size() && is_blank(rec_[col_])) ++col_;
      if (col_ >= rec_.size()) {
        note_continued();
        next_record_or_fail();  // the end of a record acts as a blank
        record_first_ = taken_;
        continue;
      }
      char c = rec_[col_];
      if (c == ',') {
        ++col_;
        if (after_value_) {  // the comma of the separator that follows a value
          after_value_ = false;
          continue;
        }
        return Token{true, false, {}};
      }
      if (c == '/') return Token{false, true, {}};
      std::size_t start = col_;
      while (col_ < rec_.size() && !ends_value(rec_[col_])) ++col_;
      after_value_ = true;
      return Token{false, false, std::string_view(rec_).substr(start, col_ - start)};
    }
  }

  void split_repeat(std::string_view& value, long long& count, bool& null) {
    std::size_t star = value.find('*');
    if (star == std::string_view::npos) return;
    std::string_view r = value.substr(0, star);
    count = 0;
    bool ok = !r.empty();
    // A count is an integer constant like any other: beyond 32 bits it is malformed.
    for (char c : r) {
      if (!is_digit(c)) ok = false;
      else if (count <= std::numeric_limits<int32_t>::max()) count = count * 10 + (c - '0');
    }
    if (!ok || count == 0 || count > std::numeric_limits<int32_t>::max()) {
      malformed(value, "bad repeat count");
      count = 1;  // a deck check goes on with one null value
      null = true;
      return;
    }
    value = value.substr(star + 1);
    if (value.empty()) null = true;
  }

  // token: the value as written, with its repeat count.
  void store(const Target& t, std::string_view value, std::string_view token) {
    if (t.kind == Target::Kind::Integer) {
      if (!parse_integer(value, *static_cast<int32_t*>(t.p))) return malformed(value, "malformed integer", t.p);
    } else {
      if (!parse_real(value, *static_cast<float*>(t.p))) return malformed(value, "malformed number", t.p);
    }
    if (CheckLog* log = in_.check_log())
      log->values.insert_or_assign(t.p, CheckLog::Value{in_.reported_record(), col_, std::string(token), std::string(what_)});
  }

  // Fatal, but while a deck is checked the value is noted and read as null.
  void malformed(std::string_view value, const char* problem, const void* target = nullptr) {
    if (CheckLog* log = in_.check_log()) {
      log->problems.push_back({in_.name(), in_.reported_record(), problem, std::string(value), std::string(what_)});
      if (target) log->malformed.push_back(target);
      return;
    }
    fail(in_.name(), in_.reported_record(), problem, value, what_);
  }

  // While a deck is checked: a read that goes on to the next record, because
  // this one holds fewer values than it asks for, is noted.
  void note_continued() {
    CheckLog* log = in_.check_log();
    if (!log) return;
    const long record = in_.reported_record();
    Problem p{in_.name(), record,
              "record " + std::to_string(record) + " holds " + std::to_string(taken_ - record_first_) + " of the " +
                  std::to_string(wanted_) + " values its read asks for; the read continues on record " +
                  std::to_string(record + 1),
              trimmed_record(), std::string(what_)};
    p.record_shown = false;
    log->notes.push_back(std::move(p));
  }

  // While a deck is checked: values after the last one a read takes are noted
  // (those of a repeat count beyond the targets among them).
  void note_values_left(long long left) {
    CheckLog* log = in_.check_log();
    if (!log) return;
    for (std::size_t k = col_; k < rec_.size();) {
      const char c = rec_[k];
      if (is_blank(c)) {
        ++k;
      } else if (c == ',') {
        ++k;
      } else if (c == '/') {
        break;
      } else {
        const std::size_t start = k;
        while (k < rec_.size() && !ends_value(rec_[k])) ++k;
        const std::string_view tok = std::string_view(rec_).substr(start, k - start);
        const std::size_t star = tok.find('*');
        long long n = 1;
        if (star != std::string_view::npos && star > 0 && star < 10 &&
            tok.substr(0, star).find_first_not_of("0123456789") == std::string_view::npos)
          n = star + 1 == tok.size() ? 0 : std::stoll(std::string(tok.substr(0, star)));  // r* is null values
        left += n;
      }
    }
    if (left <= 0) return;
    const std::size_t took = taken_ - record_first_;
    const long record = in_.reported_record();
    Problem p{in_.name(), record,
              "record " + std::to_string(record) + ": " + std::to_string(left) + (left == 1 ? " value" : " values") +
                  " beyond the " + std::to_string(took) + " the record takes " + (left == 1 ? "is" : "are") +
                  " ignored",
              trimmed_record(), std::string(what_)};
    p.record_shown = false;
    log->notes.push_back(std::move(p));
  }

  std::string trimmed_record() const {
    const std::size_t end = rec_.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : rec_.substr(0, end + 1);
  }

  InputUnit& in_;
  std::size_t wanted_ = 0, taken_ = 0;  // targets of the read, those filled so far
  std::size_t record_first_ = 0;        // taken_ when the current record began
  std::string_view what_;
  std::string rec_;
  std::size_t col_ = 0;
  bool after_value_ = false;
};

}  // namespace

void read_free(InputUnit& in, std::string_view what, std::span<const Target> targets) {
  FreeReader(in, what).read(targets);
}

bool read_words(InputUnit& in, char (&buf)[80]) {
  std::string rec;
  if (!in.next_record(rec, 80)) return false;
  for (std::size_t k = 0; k < 80; ++k) buf[k] = k < rec.size() ? rec[k] : ' ';
  return true;
}

bool read_name(InputUnit& in, std::string& name) {
  if (!in.next_record(name)) return false;
  name.resize(without_trailing_blanks(name).size());
  return true;
}

}  // namespace pyrald
