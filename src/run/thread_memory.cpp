#include "run/thread_memory.h"

#include <algorithm>

#include "platform/address_space.h"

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
  const platform::AddressSpaceFacts facts = platform::address_space_facts();
  return {facts.limit, facts.used, facts.thread_stack};
}

unsigned fit_threads_to_memory(unsigned wanted) {
  if (wanted <= 1) return 1;
  const ThreadPlan plan = plan_threads(wanted, address_space());
  // Under glibc every thread that allocates would otherwise get an arena of
  // its own (up to eight per core), each reserving kArenaBytes of address
  // space and keeping what its thread freed: under a memory limit a run on
  // many threads would fail where one thread passes. Arenas made before stay.
  // (On Windows no address-space limit is read: the plan is the threads asked
  // for, and its heap has no arenas to bound.)
  platform::limit_malloc_arenas(plan.arenas);
  return plan.threads;
}

}  // namespace pyrald
