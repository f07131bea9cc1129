#include "studies/shards.h"

#include <charconv>
#include <system_error>

namespace pyrald {

bool whole_number(std::string_view s, long long& v) {
  if (s.empty() || s.size() > 12 || s[0] == '-' || s[0] == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

bool parse_shard(const std::string& text, int& index, int& count) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  long long i = 0, n = 0;
  if (!whole_number(std::string_view(text).substr(0, slash), i) ||
      !whole_number(std::string_view(text).substr(slash + 1), n))
    return false;
  if (n < 1 || n > 1000000 || i < 1 || i > n) return false;
  index = static_cast<int>(i);
  count = static_cast<int>(n);
  return true;
}

SweepTaskRange shard_range(std::size_t total, SweepShard shard) {
  const auto n = static_cast<unsigned long long>(shard.count);
  const auto i = static_cast<unsigned long long>(shard.index);
  return {static_cast<std::size_t>(total * (i - 1) / n), static_cast<std::size_t>(total * i / n)};
}

}  // namespace pyrald
