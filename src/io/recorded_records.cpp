#include "io/recorded_records.h"

#include <algorithm>

namespace pyrald {

void RecordedRecords::next_block(std::size_t at_least) {
  if (at_ != nullptr) {  // the block being filled is full
    blocks_[last_].used = static_cast<std::size_t>(at_ - blocks_[last_].bytes.get());
    ++last_;
  }
  if (last_ == blocks_.size()) blocks_.emplace_back();
  Block& b = blocks_[last_];
  if (b.size < at_least || !b.bytes) {  // a new block, or a spare one too small for the record
    b.size = std::max(kBlockBytes, at_least);
    b.bytes = std::make_unique_for_overwrite<char[]>(b.size);
  }
  start_block();
}

}  // namespace pyrald
