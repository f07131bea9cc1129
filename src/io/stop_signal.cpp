#include "io/stop_signal.h"

#include <atomic>

namespace pyrald {
namespace {

// Written by the handler only; 0 until a stop signal arrives. An atomic that
// is always lock-free is safe to store from a handler and to read from the
// sweep's worker threads alike (a plain sig_atomic_t is not, across threads).
std::atomic<int> g_stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void note_stop_signal(int sig) { g_stop_signal.store(sig, std::memory_order_relaxed); }

}  // namespace

void install_stop_handlers() { platform::install_stop_handlers(note_stop_signal); }

int stop_signal() { return g_stop_signal.load(std::memory_order_relaxed); }

void request_stop(int sig) { g_stop_signal.store(sig, std::memory_order_relaxed); }

void clear_stop_request() { g_stop_signal.store(0, std::memory_order_relaxed); }

std::string signal_name(int sig) {
  switch (sig) {
    case platform::kInterrupt: return "SIGINT";
    case platform::kTerminate: return "SIGTERM";
    case platform::kHangup: return "SIGHUP";
    default: return "signal " + std::to_string(sig);
  }
}

void stop_if_signalled(std::string_view where, std::string_view head) {
  const int sig = stop_signal();
  if (sig == 0) return;
  std::string report = "pyrald: ";
  if (!head.empty()) {
    report += head;
    report += ": ";
  }
  report += "stopped by " + signal_name(sig);
  if (!where.empty()) {
    report += ' ';
    report += where;
  }
  report += '\n';
  throw StopRequest(sig, report);
}

}  // namespace pyrald
