// What the system tells of this process's address space, and bounding
// malloc's arenas: posix_address_space.cpp (RLIMIT_AS, /proc/self/statm,
// the default thread stack, glibc's mallopt) and windows_address_space.cpp.
#pragma once

namespace pyrald::platform {

struct AddressSpaceFacts {
  unsigned long long limit = 0;         // 0 for none
  unsigned long long used = 0;          // what the process maps now (0 when unknown)
  unsigned long long thread_stack = 0;  // one more thread's stack, its guard page with it
};
AddressSpaceFacts address_space_facts();

// Bounds the malloc arenas later threads get, where the C library has them
// (glibc); elsewhere nothing is done.
void limit_malloc_arenas(unsigned arenas);

}  // namespace pyrald::platform
