// A study (a sweep, a Monte Carlo run) spread over many machines: --shard I/N
// does the I-th of N equal parts of its work, which --merge joins again.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pyrald {

// Which part of a study's work to do: the index-th of count equal parts
// (1 <= index <= count) of its list of work (a sweep's runs in the order
// sweep.csv has them, a Monte Carlo run's samples of each case).
struct SweepShard {
  int index = 1, count = 1;
};

// Items [first, end) of a list.
struct SweepTaskRange {
  std::size_t first = 0, end = 0;
};

// A whole number of up to 12 digits, no sign: the numbers of a part file's
// first line and rows.
bool whole_number(std::string_view s, long long& v);

// The items of part 'shard' of a list of 'total': as equal as whole items
// allow, in order, the parts together covering the list once.
SweepTaskRange shard_range(std::size_t total, SweepShard shard);

}  // namespace pyrald
