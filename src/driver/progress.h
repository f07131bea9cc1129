// The progress line of a long run on a terminal: cases done, the share of the
// deck read and the time taken, rewritten in place on the error stream.
#pragma once
#include <chrono>
#include <cstdio>
#include <string>

namespace pyrald {

// "N cases done, P% of deck read, M:SS"; the share is left out when the
// deck's size is not known (a pipe). Kept within 46 columns for any
// realistic run, so that a console prompt written over it hides it whole.
std::string progress_text(long cases, long long bytes_read, long long deck_bytes,
                          std::chrono::steady_clock::duration elapsed);

class ProgressLine {
 public:
  // out == nullptr: never shown.
  ProgressLine(std::FILE* out, long long deck_bytes) : out_(out), deck_bytes_(deck_bytes) {}
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Whether a line is to be drawn now: once the run has taken more than a
  // second, at most ten times a second.
  bool due(std::chrono::steady_clock::duration elapsed) const;
  void draw(long cases, long long bytes_read, std::chrono::steady_clock::duration elapsed);
  // The same with a text of the caller's (a run that counts other things).
  void draw_text(std::string text, std::chrono::steady_clock::duration elapsed);
  // Blanks the line; the next message starts in column 1.
  void clear();

 private:
  void put(const std::string& s);
  std::FILE* out_;
  long long deck_bytes_;
  std::size_t shown_ = 0;  // width of the line on the screen; 0: nothing shown
  std::chrono::steady_clock::duration last_draw_{};
};

}  // namespace pyrald
