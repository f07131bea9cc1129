// An independent derivation of Fw.d editing, for checking the writer: the C
// library's exact decimal expansion of the value, rounded by hand with exact
// ties toward zero, then laid out by the field rules.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

namespace pyrald::testing {

inline std::string reference_edit_real(float value, int w, int d) {
  if (!std::isfinite(value)) return {};  // not covered here
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.200f", std::fabs(static_cast<double>(value)));
  std::string s(buf);
  std::size_t point = s.find('.');
  std::string ip = s.substr(0, point), fp = s.substr(point + 1);
  std::string kept = ip + fp.substr(0, d), rest = fp.substr(d);
  bool up = false;
  if (rest[0] > '5') up = true;
  if (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos) up = true;
  if (up) {
    int k = static_cast<int>(kept.size()) - 1;
    while (k >= 0 && kept[k] == '9') kept[k--] = '0';
    if (k < 0) kept = "1" + kept;
    else ++kept[k];
  }
  std::string int_digits = kept.substr(0, kept.size() - d), frac = kept.substr(kept.size() - d);
  int_digits.erase(0, int_digits.find_first_not_of('0'));
  bool zero = int_digits.empty() && frac.find_first_not_of('0') == std::string::npos;
  bool negative = value < 0;
  std::string field;
  if (negative && !zero) field.push_back('-');
  if (int_digits.empty() && w >= d + 2 + (negative ? 1 : 0)) int_digits.push_back('0');
  field.append(int_digits).append(1, '.').append(frac);
  if (static_cast<int>(field.size()) > w) return std::string(w, '*');
  return std::string(w - field.size(), ' ') + field;
}

}  // namespace pyrald::testing
