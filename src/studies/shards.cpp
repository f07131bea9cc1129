/*
 * Parses the unsigned numbers of part files and splits a list of work into contiguous shares.
 */
#include "studies/shards.h"

#include <charconv>
#include <system_error>

namespace pyrald {

bool whole_number(std::string_view s, long long& v) {
  if (s.empty() || s.size() > 12 || s[0] == '-' || s[0] == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

SweepTaskRange shard_range(std::size_t total, SweepShard shard) {
  const auto n = static_cast<unsigned long long>(shard.count);
  const auto i = static_cast<unsigned long long>(shard.index);
  // Part i ends where part i + 1 starts: 10 items in 3 parts give [0, 3), [3, 6) and [6, 10).
  return {static_cast<std::size_t>(total * (i - 1) / n), static_cast<std::size_t>(total * i / n)};
}

}  // namespace pyrald
