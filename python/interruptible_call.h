// A call of the core that Ctrl-C can stop. The core runs on a thread of its
// own with the interpreter lock released, while the calling thread takes the
// lock every 100 ms to let the interpreter run the handlers of the signals it
// has taken (PyErr_CheckSignals). When one raises (KeyboardInterrupt for
// Ctrl-C), the core is asked to stop as a SIGINT would ask it: it stops at
// its next record boundary and leaves its files as a stopped command line
// does. The request is then withdrawn, so that the next call runs, and the
// handler's exception is raised. No C signal handler is installed: the
// interpreter keeps its own.
#pragma once
#include <pybind11/pybind11.h>

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "io/stop_signal.h"

namespace pyrald_python {

namespace py = pybind11;

// How often the calling thread looks for a signal: well within the second a
// user waits for Ctrl-C to take.
inline constexpr std::chrono::milliseconds kSignalPoll{100};

// A call stopped by a request this call did not make (Ctrl-C during a call
// of another thread stops every call running) ends as Ctrl-C ends it.
template <typename Outcome>
void raise_if_stopped(const Outcome& o) {
  if (o.status <= 128) return;
  PyErr_SetString(PyExc_KeyboardInterrupt, o.error.c_str());
  throw py::error_already_set();
}

// Runs body() (which must not touch Python objects) and returns the outcome
// it returns (a status and an error, as the command line would end).
// Called with the interpreter lock held.
template <typename Body>
auto call_interruptibly(Body&& body) -> decltype(body()) {
  using Result = decltype(body());
  std::optional<Result> result;
  std::exception_ptr failure;
  std::optional<py::error_already_set> interrupted;
  {
    py::gil_scoped_release unlocked;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    auto work = [&] {
      try {
        result.emplace(body());
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard<std::mutex> lock(m);
      done = true;
      cv.notify_all();
    };
    std::thread worker;
    try {
      // The core's thread takes no stop signal: each goes to a thread the
      // interpreter's handler sees it on, never into a read of the core.
      const pyrald::StopSignalsHeldOff held_off;
      worker = std::thread(work);
    } catch (const std::system_error&) {
      work();  // no thread to be had: the call runs here, to its end
    }
    std::unique_lock<std::mutex> lock(m);
    while (!cv.wait_for(lock, kSignalPoll, [&] { return done; })) {
      if (interrupted) continue;
      lock.unlock();
      {
        py::gil_scoped_acquire locked;
        if (PyErr_CheckSignals() != 0) {
          interrupted.emplace();  // takes the handler's exception
          pyrald::request_stop(SIGINT);
        }
      }
      lock.lock();
    }
    lock.unlock();
    if (worker.joinable()) worker.join();
  }
  if (interrupted) {
    pyrald::clear_stop_request();
    throw *interrupted;
  }
  if (failure) std::rethrow_exception(failure);
  raise_if_stopped(*result);
  return std::move(*result);
}

}  // namespace pyrald_python
