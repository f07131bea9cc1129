// The figures of the samples of one case, kept in an unnamed temporary file
// (gone when closed or when the process ends) rather than in memory, so that
// a run of any number of samples takes the same memory; read back row by
// row for the case's summary.
#pragma once
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

namespace pyrald {

class SampleSpill {
 public:
  explicit SampleSpill(std::size_t columns);
  ~SampleSpill();
  SampleSpill(const SampleSpill&) = delete;
  SampleSpill& operator=(const SampleSpill&) = delete;

  void add(std::span<const float> row);  // 'columns' figures
  long long rows() const { return rows_; }
  // Every row, in the order added. Fatal on a read error.
  void for_each_row(const std::function<void(const float* row)>& f);
  // Empties it for the next case.
  void clear();

 private:
  void write_pending();
  std::size_t columns_;
  std::FILE* file_ = nullptr;
  std::vector<float> pending_;
  long long rows_ = 0;
};

}  // namespace pyrald
