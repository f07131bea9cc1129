// Where a test steps into a parallel run of the case loop (in a header of
// their own: the run and its case writer both take them).
#pragma once
#include <functional>

#include "records/case_records.h"

namespace pyrald {

// Where a test steps into a parallel run (a plain run has none).
struct ParallelRunSeams {
  // The start a case was learned to run from, as it is handed to a worker:
  // a test changes it, as a case loop gone wrong would.
  std::function<void(long number, CarriedRecords& start)> learned_start;
  // Before a thread (a worker, or the calling thread) formats case
  // 'number': a test throws std::bad_alloc there.
  std::function<void(long number, bool on_worker)> formats;
};

}  // namespace pyrald
