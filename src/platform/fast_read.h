// The next byte of a stream without taking its lock, read once for every
// character of a deck. The one place where the two C libraries' names differ.
#pragma once
#include <cstdio>

namespace pyrald::platform {

#if defined(_WIN32)
inline int read_byte_unlocked(std::FILE* f) { return _getc_nolock(f); }
#else
inline int read_byte_unlocked(std::FILE* f) { return getc_unlocked(f); }
#endif

}  // namespace pyrald::platform
