/*
 * Checks whole numbers against limits and words the refusal. Digits arriving as text and numbers
 * arriving as integers end in the same message helper, and an empty string returned means success.
 * Text is escaped before it is quoted in a message.
 */
#include "run/whole_numbers.h"

#include <cstdio>

namespace pyrald {
namespace {

std::string needs(std::string_view option, std::uint64_t min, std::uint64_t max, std::string_view shown) {
  std::string m(option);
  m += " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '";
  m += shown;
  m += "'";
  return m;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the test for below
    // 0x20 and be escaped.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += ch;  // UTF-8 text stays readable
    }
  }
  return out;
}

std::string read_whole_number(std::string_view option, std::string_view text, std::uint64_t min,
                              std::uint64_t max, std::uint64_t& value) {
  std::uint64_t v = 0;
  bool fits = !text.empty();
  for (const char c : text) {
    if (c < '0' || c > '9') {
      fits = false;
      break;
    }
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying. With v at 1844674407370955161, a digit 5 gives exactly UINT64_MAX
    // and passes, while a 6 is refused.
    if (v > (UINT64_MAX - d) / 10) {  // beyond every limit: no wrap-around
      fits = false;
      break;
    }
    v = v * 10 + d;
  }
  // On refusal value is left untouched.
  if (!fits || v < min || v > max) return needs(option, min, max, printable(text));
  value = v;
  return {};
}

std::string check_whole_number(std::string_view option, long long value, std::uint64_t min, std::uint64_t max) {
  // The sign is tested first, as the cast would turn -1 into UINT64_MAX, which a limit that high
  // would accept.
  if (value < 0 || static_cast<std::uint64_t>(value) < min || static_cast<std::uint64_t>(value) > max)
    return needs(option, min, max, std::to_string(value));
  return {};
}

}  // namespace pyrald
