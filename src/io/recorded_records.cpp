#include "io/recorded_records.h"

#include <algorithm>

namespace pyrald {

void RecordedRecords::new_block(std::size_t at_least) {
  if (!blocks_.empty()) blocks_.back().used = static_cast<std::size_t>(at_ - blocks_.back().bytes.get());
  const std::size_t size = std::max(kBlockBytes, at_least);
  blocks_.push_back({std::make_unique_for_overwrite<char[]>(size), 0});
  at_ = blocks_.back().bytes.get();
  end_ = at_ + size;
}

}  // namespace pyrald
