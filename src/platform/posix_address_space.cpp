/*
 * Asks the kernel and the C library for the limit on the address space, the size mapped now and
 * the stack of one more thread; a question that fails leaves its field at 0 or a default.
 */
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/address_space.h"

namespace pyrald::platform {

AddressSpaceFacts address_space_facts() {
  AddressSpaceFacts space;
  struct rlimit rl;
  if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) space.limit = rl.rlim_cur;
  const long page = ::sysconf(_SC_PAGESIZE);
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    unsigned long long pages = 0;
    // The first number in statm is the total mapped size in pages: 25600 pages of 4096 bytes give
    // 104857600.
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
  // sysconf gives -1 on failure, which max turns into 4096.
  space.thread_stack = stack + static_cast<unsigned long long>(std::max(page, 4096L));  // and its guard page
  return space;
}

void limit_malloc_arenas([[maybe_unused]] unsigned arenas) {
#ifdef __GLIBC__
  ::mallopt(M_ARENA_MAX, static_cast<int>(arenas));
#endif
}

}  // namespace pyrald::platform
