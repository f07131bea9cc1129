// The records a recording unit keeps, in the order they were put: in blocks
// of a fixed size that are never moved or copied as more records come, and
// that are kept for the records put after the unit has forgotten these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace pyrald {

class RecordedRecords {
 public:
  // Each record as its length (4 bytes) and its characters; a record never
  // spans two blocks.
  void add(std::string_view record) {
    const auto n = static_cast<uint32_t>(record.size());
    if (static_cast<std::size_t>(end_ - at_) < sizeof n + n) next_block(sizeof n + n);
    std::memcpy(at_, &n, sizeof n);
    if (n > 0) std::memcpy(at_ + sizeof n, record.data(), n);
    at_ += sizeof n + n;
  }

  // Calls put(record) for each record in order.
  template <typename Put>
  void for_each(Put&& put) const {
    for (std::size_t b = 0; b < blocks_.size() && b <= last_; ++b) {
      const char* p = blocks_[b].bytes.get();
      const char* const end = b == last_ ? at_ : p + blocks_[b].used;
      while (p < end) {
        uint32_t n;
        std::memcpy(&n, p, sizeof n);
        put(std::string_view(p + sizeof n, n));
        p += sizeof n + n;
      }
    }
  }

  // Forgets the records; their blocks take the next ones.
  void clear() {
    last_ = 0;
    at_ = end_ = nullptr;
    if (!blocks_.empty()) start_block();
  }

 private:
  // Well below the size from which an allocation is mapped afresh from the
  // system, page faults and all; a longer record has a block of its own.
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t used = 0;  // of a block before the last one filled
  };
  void next_block(std::size_t at_least);
  void start_block() {
    at_ = blocks_[last_].bytes.get();
    end_ = at_ + blocks_[last_].size;
  }

  std::vector<Block> blocks_;
  std::size_t last_ = 0;  // the block being filled; those after it are spare
  char* at_ = nullptr;    // where the next record goes in it
  char* end_ = nullptr;   // its end
};

}  // namespace pyrald
