// How many threads a run starts in the memory it can get, and glibc's
// malloc arenas bounded for them.
#pragma once

namespace pyrald {

// The address space of the process: its limit (RLIMIT_AS; 0 for none, and
// always 0 on Windows, which has no such limit to read), what it uses now,
// and what one more thread's stack takes.
struct AddressSpace {
  unsigned long long limit = 0;
  unsigned long long used = 0;
  unsigned long long thread_stack = 0;
};

struct ThreadPlan {
  unsigned threads = 1;  // the calling thread included
  unsigned arenas = 1;   // malloc arenas, the main one included
};

// glibc reserves this much address space for every malloc arena but the
// main one (64-bit), however little of it is used.
inline constexpr unsigned long long kArenaBytes = 64ull << 20;
// What a worker needs beside its stack: its run state and the records of
// the cases it has in flight.
inline constexpr unsigned long long kWorkerBytes = 4ull << 20;
// More arenas than this gain a run nothing (its threads allocate little and
// mostly reuse what they have), but cost resident memory.
inline constexpr unsigned kMostArenas = 4;

// At most 'wanted' threads, and at least one: under a limit, half of what is
// left goes to the calling thread's heap and the files' buffers, a quarter
// of the other half at most to extra arenas, the rest to worker threads.
ThreadPlan plan_threads(unsigned wanted, const AddressSpace& space);

// This process's address space as it is now.
AddressSpace address_space();

// The threads a run of 'wanted' threads starts here (plan_threads on this
// process), with malloc's arenas bounded to the plan before they start.
unsigned fit_threads_to_memory(unsigned wanted);

}  // namespace pyrald
