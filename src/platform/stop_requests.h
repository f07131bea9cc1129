// How a request to stop reaches the program: SIGINT, SIGTERM and SIGHUP on
// POSIX systems (posix_stop_requests.cpp), the console's control events on
// Windows (windows_stop_requests.cpp: Ctrl-C and Ctrl-Break as SIGINT, a
// closed console, a logoff or a shutdown as SIGHUP). The stop is told by
// the POSIX number of the signal on every system.
#pragma once

namespace pyrald::platform {

inline constexpr int kInterrupt = 2;   // SIGINT
inline constexpr int kTerminate = 15;  // SIGTERM
inline constexpr int kHangup = 1;      // SIGHUP

// note(sig) is called from the handler (on Windows from a thread of the
// console's own); it may only store into an always-lock-free atomic. A
// second request of the same kind ends the program at once. A signal that
// the caller ignores (nohup) stays ignored. Reads blocked at a prompt end.
void install_stop_handlers(void (*note)(int));

// A closed pipe or a file-size limit shows as a write error, never as a
// signal that ends the program unreported.
void ignore_write_signals();

// While one lives, the calling thread takes none of the stop signals, and a
// thread it starts meanwhile never does (Windows: the console's events come
// on a thread of their own, and this does nothing).
class StopsHeldOff {
 public:
  StopsHeldOff();
  ~StopsHeldOff();
  StopsHeldOff(const StopsHeldOff&) = delete;
  StopsHeldOff& operator=(const StopsHeldOff&) = delete;

 private:
  alignas(8) unsigned char before_[128];  // the thread's signal mask (a sigset_t)
};

}  // namespace pyrald::platform
