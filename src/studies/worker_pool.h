// Worker threads for runs that share out their tasks among themselves (the
// sweep's runs, the Monte Carlo's chunks of samples): as many as asked for,
// or as many as the system lets the process start. A thread that cannot be
// created (a process limit, or no memory for its stack) leaves its share to
// the others; a pool that got none leaves the work to the calling thread.
// The threads are no more than the memory the run can get holds
// (fit_threads_to_memory, which also bounds malloc's arenas). Every thread is joined when the
// pool goes, also when the calling thread's own share ends in an exception,
// so that no thread is ever destroyed joinable.
#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "io/stop_signal.h"
#include "run/thread_memory.h"

namespace pyrald {

class WorkerPool {
 public:
  // Starts up to n threads, the w-th running work(w).
  template <typename Work>
  WorkerPool(unsigned n, const Work& work) {
    if (n > 1) n = fit_threads_to_memory(n);
    try {
      threads_.reserve(n);
    } catch (const std::bad_alloc&) {
      return;
    }
    const StopSignalsHeldOff held_off;  // the calling thread takes them
    for (unsigned w = 0; w < n; ++w) {
      try {
        threads_.emplace_back(work, w);
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
    }
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool() { join(); }

  // No thread could be started.
  bool empty() const { return threads_.empty(); }
  std::size_t size() const { return threads_.size(); }
  void join() {
    for (std::thread& t : threads_)
      if (t.joinable()) t.join();
  }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace pyrald
