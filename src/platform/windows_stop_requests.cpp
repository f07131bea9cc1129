#include <windows.h>

#include <atomic>

#include "platform/stop_requests.h"

namespace pyrald::platform {
namespace {

// Part of the one process-wide stop state: the note of the run, and the
// event already taken (a second one of the same kind ends the program).
std::atomic<void (*)(int)> g_note{nullptr};
std::atomic<int> g_taken{0};

BOOL WINAPI on_console_event(DWORD event) {
  const int sig = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? kInterrupt : kHangup;
  if (g_taken.exchange(sig) == sig) return FALSE;  // the default: the program ends
  if (auto note = g_note.load()) note(sig);
  // A closed console, a logoff or a shutdown ends the process once this
  // returns: the run gets a few seconds to stop at a record boundary.
  if (sig == kHangup) ::Sleep(4000);
  return TRUE;
}

}  // namespace

void install_stop_handlers(void (*note)(int)) {
  g_note.store(note);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

void ignore_write_signals() {}

StopsHeldOff::StopsHeldOff() {}
StopsHeldOff::~StopsHeldOff() {}

}  // namespace pyrald::platform
