#include <pthread.h>
#include <signal.h>

#include <initializer_list>

#include "platform/stop_requests.h"

namespace pyrald::platform {

static_assert(kInterrupt == SIGINT && kTerminate == SIGTERM && kHangup == SIGHUP);

void install_stop_handlers(void (*note)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = note;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a read blocked at a prompt returns, and the run stops.
  // SA_RESETHAND: a second signal (the run does not stop) ends the program.
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old = {};
    // A signal ignored by the caller (nohup, a background job) stays ignored.
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
}

void ignore_write_signals() {
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
}

static_assert(sizeof(sigset_t) <= sizeof(unsigned char[128]));

StopsHeldOff::StopsHeldOff() {
  sigset_t stops;
  sigemptyset(&stops);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
  pthread_sigmask(SIG_BLOCK, &stops, reinterpret_cast<sigset_t*>(before_));
}

// A signal that came in meanwhile is taken now.
StopsHeldOff::~StopsHeldOff() { pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(before_), nullptr); }

}  // namespace pyrald::platform
