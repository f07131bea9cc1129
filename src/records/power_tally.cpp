/*
 * Concurrent callers add to atomic counters in one static object, whose destructor prints the
 * totals during normal program exit.
 */
#ifdef PYRALD_POWER_TALLY
#include "records/power_tally.h"

#include <atomic>
#include <cstdio>

namespace pyrald {
namespace {

struct Tally {
  std::atomic<unsigned long long> calls{0}, fallbacks{0};
  ~Tally() {
    std::fprintf(stderr, "checked power: %llu calls, %llu fallbacks to powl\n", calls.load(), fallbacks.load());
  }
};
Tally tally;

}  // namespace

// Relaxed order is enough, since the counter orders no other data.
void power_tally_call() { tally.calls.fetch_add(1, std::memory_order_relaxed); }
void power_tally_fallback() { tally.fallbacks.fetch_add(1, std::memory_order_relaxed); }

}  // namespace pyrald
#endif
