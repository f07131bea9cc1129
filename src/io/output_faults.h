// Faults planted in the writing of a run's output files, for tests: the Nth
// write, the Nth flush-and-close ("sync") or the Nth rename of any output
// file fails with a chosen errno, as a full disk, a failing device or a
// quota would make it fail. A run reads its plan once, from the environment
// variable PYRALD_FAULTS, into its OutputFiles:
//
//   PYRALD_FAULTS="write:3:ENOSPC"            the third write fails
//   PYRALD_FAULTS="sync:1:EIO,rename:2:EDQUOT"
//
// Counts start at 1 and run over every output file of the run together (the
// report and the plot file included), in the order the run makes the calls.
#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace pyrald {

class OutputFaults {
 public:
  enum Call { kWrite, kSync, kRename };
  static constexpr const char* kVariable = "PYRALD_FAULTS";

  // The plan of text ("" plants none); false, with why in error, when text is
  // not a list of CALL:N:ERRNO (CALL one of write, sync, rename; N from 1;
  // ERRNO one of ENOSPC, EIO, EDQUOT, EFBIG, EXDEV, EPERM, EACCES).
  static bool parse(std::string_view text, OutputFaults& into, std::string& error);

  // Counts one call; the errno it is to fail with, or 0.
  int next(Call call);

 private:
  struct Planted {
    long at = 0;  // 0: none
    int err = 0;
  };
  std::array<Planted, 3> planted_{};
  std::array<std::atomic<long>, 3> made_{};
};

// The plan of the environment, read once by a run; a plan that cannot be read
// is a fatal error of the run's first output (see OutputFiles).
struct FaultPlan {
  std::shared_ptr<OutputFaults> faults;  // null: none planted
  std::string error;                     // why PYRALD_FAULTS was not understood
  static FaultPlan from_environment();
};

}  // namespace pyrald
