/*
 * Turns --vary texts into the list of inputs and values a sweep runs over. parse_sweep_plan hands
 * each text to parse_vary, which splits it at the equals sign and the colons, has parse_name match
 * the left side against the deck inputs and fills the values from the right side. Percentages stay
 * percentages until values_about applies them to a base value. The plan's parsing stops at the
 * first error, and what it has filled in by then counts for nothing.
 */
#include "studies/sweep_plan.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "io/fatal.h"
#include "io/reader.h"
#include "run/whole_numbers.h"
#include "records/extended_precision.h"

namespace pyrald {

// Texts are joined by appending, not as "text" + std::string: GCC 12 at -O3
// inlines that form into a copy it cannot bound and warns falsely of an
// overlap (-Wrestrict), which a Release build with warnings as errors fails.
namespace {

// A real as a deck record holds it, read by the deck's own reader so that it
// rounds the same way; one value only, nothing else in the text (a line
// break too would end the reader's record, taking "2\nX" for 2).
bool parse_deck_real(const std::string& text, float& out) {
  if (text.empty() || text.find_first_of(" \t\n\r\v\f,/*") != std::string::npos) return false;
  auto unit = InputUnit::from_string("--vary", text);
  float v = std::numeric_limits<float>::quiet_NaN();
  try {
    read_values(*unit, "--vary", v);
  } catch (const FatalError&) {
    return false;
  }
  out = v;
  return true;
}

// The most values one input is varied over.
constexpr const char* kMaxValuesText = "999,999";

bool parse_count(const std::string& text, int& n) {
  // Six digits at most keep std::stoi inside int, and a sign or a space is refused with the other
  // non-digits.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  n = std::stoi(text);
  return true;
}

// Evenly spaced from 'from' to 'to', both hit exactly.
std::vector<float> spaced_values(float from, float to, int n) {
  std::vector<float> v(static_cast<std::size_t>(n));
  // Worked in ext and rounded to float once. From 10 to 20 with n 5, i = 1 gives 10 + 10 * 1 / 4 =
  // 12.5. With n 1 the divisor is 1, not 0.
  for (int i = 0; i < n; ++i)
    v[static_cast<std::size_t>(i)] =
        static_cast<float>((ext)from + ((ext)to - from) * i / (n - 1 > 0 ? n - 1 : 1));
  // Needs n of at least 1, which parse_vary has checked; back() of an empty vector is undefined.
  v.back() = to;
  return v;
}

std::string upper(std::string s) {
  // The cast to unsigned char matters: toupper is undefined for a negative char, as a non-ASCII
  // byte can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// NAME or NAME(k) against the table of deck inputs.
bool parse_name(const std::string& text, SweptInput& out, std::string& error) {
  std::string name = upper(text);
  int entry = 0;
  const std::size_t open = name.find('(');
  if (open != std::string::npos) {
    // For ABC(3), open is 3 and the length 6 - 3 - 2 = 1 takes out the 3. The test for ')' must
    // come first: for 'ABC(' that length would wrap below zero. An entry of 0 is refused, since 0
    // means no entry further down.
    if (name.back() != ')' || !parse_count(name.substr(open + 1, name.size() - open - 2), entry) ||
        entry < 1) {
      error = std::string("'").append(printable(text)).append("': an entry is written NAME(k) with k a whole number from 1");
      return false;
    }
    name.resize(open);
  }
  const DeckInput* d = find_deck_input(name);
  if (!d) {
    error = std::string("'").append(printable(name)).append("' is not an input of the reservoir, fluid or economic records");
    return false;
  }
  if (d->kind == DeckInput::Kind::Integer) {
    error = "'" + name + "' is an integer (a control, a count or a code) and cannot be varied";
    return false;
  }
  if (d->kind == DeckInput::Kind::RealArray) {
    if (entry == 0) {
      error = "'" + name + "' is an array: name one entry, as " + name + "(1)";
      return false;
    }
    if (entry > d->last_entry) {
      error = d->last_entry == 1
                  ? "'" + name + "(" + std::to_string(entry) + ")': the deck gives " + name + "(1) only"
                  : "'" + name + "(" + std::to_string(entry) + ")': the entries are 1 to " +
                        std::to_string(d->last_entry);
      return false;
    }
    out.label = name + "(" + std::to_string(entry) + ")";
  } else {
    if (entry != 0) {
      error = "'" + name + "' is a single value, not an array: no (k)";
      return false;
    }
    out.label = name;
  }
  out.input = d;
  out.entry = entry;
  return true;
}

}  // namespace

bool parse_vary(const std::string& text, SweptInput& out, std::string& error) {
  out = {};
  const std::string prefix = "--vary " + printable(text) + ": ";
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) {
    error = prefix + "expected NAME=FROM:TO:N";
    return false;
  }
  if (!parse_name(text.substr(0, eq), out, error)) {
    error = prefix + error;
    return false;
  }
  const std::string range = text.substr(eq + 1);
  const std::size_t c1 = range.find(':');
  // Without a first colon c2 is npos as well, so the test below refuses too few colons and, by
  // searching past c2, too many.
  const std::size_t c2 = c1 == std::string::npos ? c1 : range.find(':', c1 + 1);
  if (c2 == std::string::npos || range.find(':', c2 + 1) != std::string::npos) {
    error = prefix + "the range is FROM:TO:N";
    return false;
  }
  float from = 0, to = 0;
  int n = 0;
  std::string from_text = range.substr(0, c1), to_text = range.substr(c1 + 1, c2 - c1 - 1);
  // Cuts the sign off the text, which is why the messages below take FROM and TO from range again.
  const auto percent = [](std::string& t) {
    const bool p = !t.empty() && t.back() == '%';
    if (p) t.pop_back();
    return p;
  };
  const bool from_pct = percent(from_text), to_pct = percent(to_text);
  if (from_pct != to_pct) {
    error = prefix + "FROM and TO are both percentages (-20%:+20%) or neither";
    return false;
  }
  out.relative = from_pct;
  if (!parse_deck_real(from_text, from)) {
    error = prefix + "FROM '" + printable(range.substr(0, c1)) + "' is not a number";
    return false;
  }
  if (!parse_deck_real(to_text, to)) {
    error = prefix + "TO '" + printable(range.substr(c1 + 1, c2 - c1 - 1)) + "' is not a number";
    return false;
  }
  // At -100 the factor 1 + p / 100 is 0, and below that the value would change sign.
  if (out.relative && (from <= -100.0f || to <= -100.0f)) {
    error = prefix + "a change of -100% or less leaves no value";
    return false;
  }
  const std::string count = range.substr(c2 + 1);
  const bool digits_only = !count.empty() && count.find_first_not_of("0123456789") == std::string::npos;
  // Leading zeros do not count against the limit: 0000005 has first_digit 6 and one digit left.
  // For 000 the search finds nothing and min gives the size, 3.
  const std::size_t first_digit = std::min(count.find_first_not_of('0'), count.size());
  if (digits_only && count.size() - first_digit > 6) {
    error = prefix + "N '" + count + "' is beyond the limit of " + kMaxValuesText + " values";
    return false;
  }
  // For 000 the inner min steps back to the last character, so parse_count reads 0 and n < 1
  // refuses it. An empty count stops at digits_only, before size() - 1 could wrap.
  if (!digits_only || !parse_count(count.substr(std::min(first_digit, count.size() - 1)), n) || n < 1) {
    error = prefix + "N '" + printable(count) + "' is not a whole number of values from 1";
    return false;
  }
  if (n < 2 && from != to) {
    error = prefix + "N must be at least 2 to go from FROM to TO";
    return false;
  }
  out.values = spaced_values(from, to, n);
  return true;
}

bool parse_input_name(const std::string& text, SweptInput& out, std::string& error) {
  out = {};
  return parse_name(text, out, error);
}

bool parse_deck_number(const std::string& text, float& out) { return parse_deck_real(text, out); }

std::vector<float> values_about(const SweptInput& input, float base) {
  std::vector<float> v;
  // With base 200 and p -20 this is 200 * 0.8 = 160.
  for (float p : input.values) v.push_back(static_cast<float>((ext)base * (ext(1.0) + (ext)p / ext(100.0))));
  return v;
}

bool parse_sweep_plan(const std::vector<std::string>& texts, std::vector<SweptInput>& plan,
                      std::string& error) {
  plan.clear();
  for (const std::string& t : texts) {
    SweptInput s;
    if (!parse_vary(t, s, error)) return false;
    for (const SweptInput& p : plan) {
      // Labels are upper case with the entry rewritten as a number, so abc(01) and ABC(1) are the
      // same input while ABC(1) and ABC(2) are not.
      if (p.label == s.label) {
        error = "--vary " + printable(t) + ": " + s.label + " is varied twice";
        return false;
      }
    }
    plan.push_back(std::move(s));
  }
  return true;
}

}  // namespace pyrald
