#include "platform/address_space.h"

namespace pyrald::platform {

// Windows has no limit on a process's address space such as RLIMIT_AS (a
// job object's limit is on committed memory, and a 64-bit process has
// 128 TiB to reserve in): none is read, and the plan is the threads asked
// for. The default stack of a thread (1 MiB reserved) and its guard page.
AddressSpaceFacts address_space_facts() { return {0, 0, (1ull << 20) + 4096}; }

// Its C runtime's heap has no arenas to bound.
void limit_malloc_arenas(unsigned) {}

}  // namespace pyrald::platform
