// Recording units used again from case to case by a parallel run.
#pragma once
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "io/units.h"

namespace pyrald {

// Recording units used again from case to case, so that a long run does not
// allocate (and free on another thread) the records of every case: their
// buffers keep the size the largest case gave them. A bounded number is kept.
class RecordingUnits {
 public:
  // Room for every unit kept is made at once, so that giving one back never allocates.
  explicit RecordingUnits(std::size_t kept) : kept_(kept) {
    for (auto& spare : spare_) spare.reserve(kept);
  }
  std::unique_ptr<OutputUnit> take(const char* name) {
    {
      std::lock_guard lock(mutex_);
      std::vector<std::unique_ptr<OutputUnit>>& spare = spare_[std::string_view(name) == kPlotName];
      if (!spare.empty()) {
        std::unique_ptr<OutputUnit> u = std::move(spare.back());
        spare.pop_back();
        u->record_again();
        return u;
      }
    }
    // Kept as the bytes of their file: the report's carriage control, plain lines for the plot file.
    return OutputUnit::recording(name, std::string_view(name) == kReportName);
  }
  void give_back(std::unique_ptr<OutputUnit> u) {
    if (!u || !u->records_for_later()) return;
    std::lock_guard lock(mutex_);
    std::vector<std::unique_ptr<OutputUnit>>& spare = spare_[u->name() == kPlotName];
    if (spare.size() < kept_) spare.push_back(std::move(u));
  }
  static constexpr const char* kReportName = "report file";
  static constexpr const char* kPlotName = "plot file";

 private:
  std::size_t kept_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<OutputUnit>> spare_[2];  // report, plot
};

}  // namespace pyrald
