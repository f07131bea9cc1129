// The progress line of a long run on a terminal: cases done, the share of the
// deck read and the time taken, rewritten in place on the error stream.
#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace pyrald {

// "N cases done, P% of deck read, M:SS"; the share is left out when the
// deck's size is not known (a pipe). Kept within 46 columns for any
// realistic run, so that a console prompt written over it hides it whole.
std::string progress_text(long cases, long long bytes_read, long long deck_bytes,
                          std::chrono::steady_clock::duration elapsed);

// Where the progress line takes the time from: the steady clock of the
// machine in a run, a clock of the test's own in a test.
using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

class ProgressLine {
 public:
  // out == nullptr: never shown. The run's time counts from here.
  ProgressLine(std::FILE* out, long long deck_bytes, ProgressClock clock = std::chrono::steady_clock::now)
      : out_(out), deck_bytes_(deck_bytes), clock_(std::move(clock)), started_(clock_()) {}
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // After each case: draws the line when it is due.
  void case_done(long cases, long long bytes_read);
  // Whether a line is to be drawn now: once the run has taken more than a
  // second, at most ten times a second.
  bool due(std::chrono::steady_clock::duration elapsed) const;
  void draw(long cases, long long bytes_read, std::chrono::steady_clock::duration elapsed);
  // The same with a text of the caller's (a sweep counts runs, not cases).
  void draw_text(std::string text, std::chrono::steady_clock::duration elapsed);
  // Blanks the line; the next message starts in column 1.
  void clear();

 private:
  void put(const std::string& s);
  std::FILE* out_;
  long long deck_bytes_;
  ProgressClock clock_;
  std::chrono::steady_clock::time_point started_;
  std::size_t shown_ = 0;  // width of the line on the screen; 0: nothing shown
  std::chrono::steady_clock::duration last_draw_{};
};

}  // namespace pyrald
