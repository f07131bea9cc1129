#include "io/recorded_records.h"

#include <algorithm>

namespace pyrald {

void RecordedRecords::grow(std::size_t at_least) {
  // Doubled, so that a unit used again from case to case soon holds its
  // largest case without growing again.
  const std::size_t capacity = std::max({capacity_ * 2, used_ + at_least, std::size_t{1} << 14});
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

}  // namespace pyrald
