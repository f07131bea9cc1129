// Free-format reads of arbitrary records, checked against a second, plainly
// written reading of the same records.
//
// Input: the first line lists the targets of every read, 'I' for an integer
// and 'R' for a real (other characters are ignored; no letter at all means one
// real). The rest is the deck. Reads with that list are repeated until the
// deck is used up, which always ends in a fatal error (end of file).
//
// Both readers must agree on every stored value (bit for bit), on the targets
// left alone, and on which read fails at which record. A fatal report must
// name the file, the record and the read, and fit its first line in 80
// columns. Anything else escaping is a finding.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/fatal.h"
#include "io/reader.h"
#include "io/units.h"

namespace {

using pyrald::Target;

struct Value {
  bool integer;
  int32_t i;
  float r;
  bool operator==(const Value& o) const {
    return integer == o.integer && (integer ? i == o.i : std::memcmp(&r, &o.r, sizeof r) == 0);
  }
};

// ---------------------------------------------------------------- reference

// Records as the reader rules define them: CR LF, LF or CR ends one; a last
// line without terminator counts; a record starting with code 26 ends the file.
std::vector<std::string> split_records(std::string_view text) {
  std::vector<std::string> recs;
  std::size_t k = 0;
  while (k < text.size()) {
    if (text[k] == '\x1a') break;
    std::size_t e = text.find_first_of("\r\n", k);
    if (e == std::string_view::npos) {
      recs.emplace_back(text.substr(k));
      break;
    }
    recs.emplace_back(text.substr(k, e - k));
    k = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
  }
  return recs;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<int32_t> ref_integer(std::string_view s) {
  std::string_view body = s;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
  if (!all_digits(body)) return std::nullopt;
  std::string z(s);
  errno = 0;
  long long v = std::strtoll(z.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// mantissa: [sign] digits [. digits] with at least one digit; exponent: E or D
// (either case) with [sign] digits, or sign digits.
std::optional<float> ref_real(std::string_view s) {
  std::size_t k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
  std::size_t int_start = k;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
  std::size_t int_digits = k - int_start, frac_digits = 0;
  if (k < s.size() && s[k] == '.') {
    std::size_t f = ++k;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
    frac_digits = k - f;
  }
  if (int_digits + frac_digits == 0) return std::nullopt;
  std::string text(s.substr(0, k));
  if (k < s.size()) {
    std::string_view e = s.substr(k);
    if (std::string_view("EeDd").find(e[0]) != std::string_view::npos) e.remove_prefix(1);
    else if (e[0] != '+' && e[0] != '-') return std::nullopt;
    std::string_view digits = e;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (!all_digits(digits)) return std::nullopt;
    text += 'E';
    text += e;
  }
  float v = std::strtof(text.c_str(), nullptr);
  if (std::isinf(v)) return std::nullopt;
  return v;
}

struct RefOutcome {
  bool failed = false;
  long record = 0;  // of the failure
};

class RefReader {
 public:
  explicit RefReader(std::string_view text) : recs_(split_records(text)) {}

  RefOutcome read(std::vector<Value>& vals) {
    if (next_ >= recs_.size()) return {true, static_cast<long>(recs_.size()) + 1};
    cur_ = next_++;
    col_ = 0;
    std::size_t t = 0;
    bool value_before = false;  // a value since the last separator comma
    while (t < vals.size()) {
      // skip blanks, tabs and record ends
      for (;;) {
        const std::string& r = recs_[cur_];
        while (col_ < r.size() && (r[col_] == ' ' || r[col_] == '\t')) ++col_;
        if (col_ < r.size()) break;
        if (next_ >= recs_.size()) return {true, static_cast<long>(recs_.size()) + 1};
        cur_ = next_++;
        col_ = 0;
      }
      const std::string& r = recs_[cur_];
      if (r[col_] == '/') return {};
      if (r[col_] == ',') {
        ++col_;
        if (value_before) value_before = false;
        else ++t;  // null
        continue;
      }
      std::size_t end = r.find_first_of(" \t,/", col_);
      if (end == std::string::npos) end = r.size();
      std::string_view tok = std::string_view(r).substr(col_, end - col_);
      col_ = end;
      value_before = true;
      long long count = 1;
      std::size_t star = tok.find('*');
      if (star != std::string_view::npos) {
        std::string_view rep = tok.substr(0, star);
        if (!all_digits(rep)) return {true, static_cast<long>(cur_) + 1};
        count = 0;
        for (char c : rep) count = std::min<long long>(count * 10 + (c - '0'), 1LL << 40);
        if (count < 1 || count > INT32_MAX) return {true, static_cast<long>(cur_) + 1};
        tok = tok.substr(star + 1);
        if (tok.empty()) {
          t += std::min<long long>(count, static_cast<long long>(vals.size() - t));
          continue;
        }
      }
      for (long long c = 0; c < count && t < vals.size(); ++c, ++t) {
        Value& v = vals[t];
        if (v.integer) {
          auto x = ref_integer(tok);
          if (!x) return {true, static_cast<long>(cur_) + 1};
          v.i = *x;
        } else {
          auto x = ref_real(tok);
          if (!x) return {true, static_cast<long>(cur_) + 1};
          v.r = *x;
        }
      }
    }
    return {};
  }

 private:
  std::vector<std::string> recs_;
  std::size_t next_ = 0, cur_ = 0, col_ = 0;
};

// ---------------------------------------------------------------- checks

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "reader_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

std::vector<Value> initial_values(std::string_view kinds) {
  std::vector<Value> vals;
  for (char c : kinds) {
    if (vals.size() == 24) break;
    int n = static_cast<int>(vals.size());
    if (c == 'I' || c == 'i') vals.push_back({true, -1000 - n, 0});
    if (c == 'R' || c == 'r') vals.push_back({false, 0, -1000.5f - static_cast<float>(n)});
  }
  if (vals.empty()) vals.push_back({false, 0, -1000.5f});
  return vals;
}

void check_report(const std::string& report, long record) {
  std::size_t nl = report.find('\n');
  if (nl == std::string::npos || nl > 80) finding("first report line missing or wider than 80", report);
  std::string first = report.substr(0, nl);
  std::string where = "deck.dat record " + std::to_string(record) + ":";
  if (first.find(where) == std::string::npos) finding("report does not name the expected record", report + where);
  if (first.find("(fuzz read)") == std::string::npos) finding("report does not name the read", report);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t nl = input.find('\n');
  std::string_view kinds = input.substr(0, nl);
  std::string_view deck = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);

  const std::vector<Value> start = initial_values(kinds);
  std::vector<Value> mine = start, ref = start;
  auto unit = pyrald::InputUnit::from_string("deck.dat", deck);
  RefReader reference(deck);

  // Every read consumes at least one record, so this ends.
  for (;;) {
    std::vector<Target> targets;
    for (Value& v : mine)
      targets.push_back(v.integer ? Target{Target::Kind::Integer, &v.i} : Target{Target::Kind::Real, &v.r});
    RefOutcome expected = reference.read(ref);
    bool failed = false;
    try {
      pyrald::read_free(*unit, "fuzz read", targets);
    } catch (const pyrald::FatalError& e) {
      failed = true;
      if (!expected.failed) finding("fatal error where the reference reads values", e.what());
      check_report(e.what(), expected.record);
    }
    if (!failed && expected.failed)
      finding("values read where the reference fails at record", std::to_string(expected.record));
    if (failed) return 0;
    for (std::size_t k = 0; k < mine.size(); ++k) {
      if (!(mine[k] == ref[k])) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "target %zu: read %d / %.9g, reference %d / %.9g", k, mine[k].i,
                      static_cast<double>(mine[k].r), ref[k].i, static_cast<double>(ref[k].r));
        finding("values differ from the reference", buf);
      }
    }
  }
}
