/*
 * Buffers rows of floats and writes them to a temporary file in blocks, then reads them back in
 * the order added. add fills pending_, write_pending empties it into the file, and for_each_row
 * writes what is left before it reads; rows_ tells how many rows count.
 */
#include "studies/sample_spill.h"

#include <algorithm>
#include <cerrno>

#include "io/fatal.h"
#include "io/temporary_file.h"

namespace pyrald {
namespace {

constexpr std::size_t kRowsPerBlock = 4096;
constexpr const char* kRole = "Monte Carlo figures (temporary file)";

}  // namespace

SampleSpill::SampleSpill(std::size_t columns) : columns_(columns) {
  file_ = create_temporary_file("temporary file of the Monte Carlo figures").file;
  pending_.reserve(columns_ * kRowsPerBlock);
}

SampleSpill::~SampleSpill() {
  if (file_) std::fclose(file_);
}

void SampleSpill::write_pending() {
  if (pending_.empty()) return;
  if (std::fwrite(pending_.data(), sizeof(float), pending_.size(), file_) != pending_.size())
    fail_errno(kRole, 0, "write failed", errno);
  pending_.clear();
}

void SampleSpill::add(std::span<const float> row) {
  pending_.insert(pending_.end(), row.begin(), row.end());
  ++rows_;
  if (pending_.size() >= columns_ * kRowsPerBlock) write_pending();
}

void SampleSpill::for_each_row(const std::function<void(const float* row)>& f) {
  write_pending();
  if (std::fflush(file_) != 0) fail_errno(kRole, 0, "write failed", errno);
  std::rewind(file_);
  std::vector<float> block(columns_ * kRowsPerBlock);
  for (long long left = rows_; left > 0;) {
    // 5000 rows are read as 4096 and then 904; stopping at rows_ keeps out leftovers of a longer
    // earlier case.
    const std::size_t want = static_cast<std::size_t>(std::min<long long>(left, kRowsPerBlock));
    // A short read at the end of the file may leave errno at 0, so EIO is reported then.
    if (std::fread(block.data(), sizeof(float) * columns_, want, file_) != want)
      fail_errno(kRole, 0, "read failed", errno ? errno : EIO);
    // The pointer is into block, which the next read overwrites, so f must copy what it keeps.
    for (std::size_t r = 0; r < want; ++r) f(&block[r * columns_]);
    left -= static_cast<long long>(want);
  }
  std::fseek(file_, 0, SEEK_END);
}

void SampleSpill::clear() {
  pending_.clear();
  rows_ = 0;
  std::rewind(file_);
  // What the next case writes goes over this one's; rows_ says how much counts.
}

}  // namespace pyrald
