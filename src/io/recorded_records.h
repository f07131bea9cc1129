// The records a recording unit keeps, in the order they were put: in blocks
// of a fixed size that are never moved or copied as more records come, and
// that the allocator hands out again from block to block and case to case.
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
  void add(std::string_view record) {
    const auto n = static_cast<uint32_t>(record.size());
    if (static_cast<std::size_t>(end_ - at_) < sizeof n + n) new_block(sizeof n + n);
    std::memcpy(at_, &n, sizeof n);
    if (n > 0) std::memcpy(at_ + sizeof n, record.data(), n);
    at_ += sizeof n + n;
  }

  // Calls put(record) for each record in order.
  template <typename Put>
  void for_each(Put&& put) const {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const char* p = blocks_[b].bytes.get();
      const char* const end = b + 1 == blocks_.size() ? at_ : p + blocks_[b].used;
      while (p < end) {
        uint32_t n;
        std::memcpy(&n, p, sizeof n);
        put(std::string_view(p + sizeof n, n));
        p += sizeof n + n;
      }
    }
  }

  void clear() {
    blocks_.clear();
    at_ = end_ = nullptr;
  }

 private:
  // Well below the size from which an allocation is mapped afresh from the
  // system, page faults and all; a longer record has a block of its own.
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;  // of a block before the last
  };
  void new_block(std::size_t at_least);

  std::vector<Block> blocks_;
  char* at_ = nullptr;   // where the next record goes in the last block
  char* end_ = nullptr;  // the end of the last block
};

}  // namespace pyrald
