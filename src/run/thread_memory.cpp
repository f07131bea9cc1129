#include "run/thread_memory.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pyrald {

ThreadPlan plan_threads(unsigned wanted, const AddressSpace& space) {
  ThreadPlan plan;
  wanted = std::max(1u, wanted);
  const unsigned arenas = std::min(wanted, kMostArenas);
  if (space.limit == 0) return {wanted, arenas};
  unsigned long long budget = space.limit > space.used ? (space.limit - space.used) / 2 : 0;
  const unsigned long long extra_arenas = std::min<unsigned long long>(arenas - 1, budget / 4 / kArenaBytes);
  plan.arenas = 1 + static_cast<unsigned>(extra_arenas);
  budget -= extra_arenas * kArenaBytes;
  const unsigned long long workers = budget / (space.thread_stack + kWorkerBytes);
  plan.threads = static_cast<unsigned>(std::min<unsigned long long>(wanted, 1 + workers));
  return plan;
}

AddressSpace address_space() {
  AddressSpace space;
  struct rlimit rl;
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) space.limit = rl.rlim_cur;
  const long page = ::sysconf(_SC_PAGESIZE);
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    unsigned long long pages = 0;
    if (std::fscanf(statm, "%llu", &pages) == 1 && page > 0) space.used = pages * static_cast<unsigned long long>(page);
    std::fclose(statm);
  }
  std::size_t stack = 8u << 20;  // glibc's default where the limit of the stack is unknown
  pthread_attr_t attr;
#ifdef __GLIBC__
  if (::pthread_getattr_default_np(&attr) == 0) {
    ::pthread_attr_getstacksize(&attr, &stack);
    ::pthread_attr_destroy(&attr);
  }
#else
  (void)attr;
#endif
  space.thread_stack = stack + static_cast<unsigned long long>(std::max(page, 4096L));  // and its guard page
  return space;
}

unsigned fit_threads_to_memory(unsigned wanted) {
  if (wanted <= 1) return 1;
  const ThreadPlan plan = plan_threads(wanted, address_space());
#ifdef __GLIBC__
  // Every thread that allocates would otherwise get an arena of its own (up
  // to eight per core), each reserving kArenaBytes of address space and
  // keeping what its thread freed: under a memory limit a run on many
  // threads would fail where one thread passes. Arenas made before stay.
  ::mallopt(M_ARENA_MAX, static_cast<int>(plan.arenas));
#endif
  return plan.threads;
}

}  // namespace pyrald
