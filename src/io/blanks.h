// Text without the blanks that pad a fixed-width record.
#pragma once
#include <string_view>

namespace pyrald {

// 'text' without its trailing blanks (tabs and other characters stay).
inline std::string_view without_trailing_blanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace pyrald
