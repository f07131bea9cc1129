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

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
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

// make(0) to make(count - 1), each once, shared out among up to 'jobs'
// threads (0: one per core), the calling thread among them: with no worker
// to be had it makes them all. make throws nothing.
inline void for_each_in_parallel(std::size_t count, int jobs, const std::function<void(std::size_t)>& make) {
  unsigned wanted = jobs > 0 ? static_cast<unsigned>(jobs) : std::thread::hardware_concurrency();
  wanted = static_cast<unsigned>(std::min<std::size_t>(std::max(wanted, 1u), count));
  std::atomic<std::size_t> next{0};
  const auto work = [&](unsigned) {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) make(i);
  };
  WorkerPool pool(wanted > 1 ? wanted - 1 : 0, work);
  work(0);
  pool.join();
}

}  // namespace pyrald
