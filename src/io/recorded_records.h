// The records a recording unit keeps, in the order they were put, already
// as the bytes they become in their file: a case formatted on one thread is
// put to the file by another with one copy, not record by record.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace pyrald {

class RecordedRecords {
 public:
  // A record as the two parts its file gets, one after the other (the
  // carriage control and the line, or the line and its CR LF): where a
  // record meets the end of the file's block, the file takes them one by one.
  void add(std::string_view first, std::string_view second) {
    const std::size_t n = first.size() + second.size();
    if (capacity_ - used_ < n) grow(n);
    char* at = bytes_.get() + used_;
    if (!first.empty()) std::memcpy(at, first.data(), first.size());
    if (!second.empty()) std::memcpy(at + first.size(), second.data(), second.size());
    used_ += n;
    ends_.push_back(Ends{used_ - second.size(), used_});
  }

  // Every byte of every record, in order.
  std::string_view bytes() const { return {bytes_.get(), used_}; }
  std::size_t count() const { return ends_.size(); }
  // Where record k ends in bytes(), and where its first part does.
  std::size_t end_of(std::size_t k) const { return ends_[k].end; }
  std::size_t first_end_of(std::size_t k) const { return ends_[k].first_end; }
  std::size_t start_of(std::size_t k) const { return k == 0 ? 0 : ends_[k - 1].end; }

  // Forgets the records; their room takes the next ones.
  void clear() {
    used_ = 0;
    ends_.clear();
  }

 private:
  struct Ends {
    std::size_t first_end, end;
  };
  void grow(std::size_t at_least);

  std::unique_ptr<char[]> bytes_;
  std::size_t used_ = 0, capacity_ = 0;
  std::vector<Ends> ends_;
};

}  // namespace pyrald
