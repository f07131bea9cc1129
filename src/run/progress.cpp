#include "run/progress.h"

#include <algorithm>

namespace pyrald {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The texts here are built by appending to a string, never as "literal" +
// std::string: at -O3 GCC 12 inlines that form into a memcpy it cannot bound
// and warns of an overlap that cannot happen (-Wrestrict), which a build with
// warnings as errors does not survive.
std::string two_digits(long long v) {
  std::string s;
  if (v < 10) s += '0';
  s += std::to_string(v);
  return s;
}

}  // namespace

std::string progress_text(long cases, long long bytes_read, long long deck_bytes,
                          std::chrono::steady_clock::duration elapsed) {
  std::string s = std::to_string(cases) + (cases == 1 ? " case done" : " cases done");
  if (deck_bytes > 0) {
    const long long pct = std::clamp(bytes_read, 0LL, deck_bytes) * 100 / deck_bytes;
    s += ", ";
    s += std::to_string(pct);
    s += "% of deck read";
  }
  const long long t = duration_cast<seconds>(elapsed).count();
  s += ", ";
  if (t >= 3600) {
    s += std::to_string(t / 3600);
    s += ':';
    s += two_digits(t / 60 % 60);
  } else {
    s += std::to_string(t / 60);
  }
  s += ':';
  s += two_digits(t % 60);
  return s;
}

void ProgressLine::case_done(long cases, long long bytes_read) {
  if (!out_) return;
  const auto elapsed = clock_() - started_;
  if (due(elapsed)) draw(cases, bytes_read, elapsed);
}

bool ProgressLine::due(std::chrono::steady_clock::duration elapsed) const {
  if (!out_ || elapsed <= seconds(1)) return false;
  return shown_ == 0 || elapsed - last_draw_ >= milliseconds(100);
}

void ProgressLine::draw(long cases, long long bytes_read, std::chrono::steady_clock::duration elapsed) {
  if (!out_) return;
  draw_text(progress_text(cases, bytes_read, deck_bytes_, elapsed), elapsed);
}

void ProgressLine::draw_text(std::string text, std::chrono::steady_clock::duration elapsed) {
  if (!out_) return;
  last_draw_ = elapsed;
  // The cursor goes back to column 1, so that whatever is written next
  // (a prompt, the stop message) starts over the line, not after it.
  const std::size_t width = text.size();
  if (width < shown_) text.append(shown_ - width, ' ');
  std::string line(1, '\r');
  line += text;
  line += '\r';
  put(line);
  shown_ = std::max(shown_, width);
}

void ProgressLine::clear() {
  if (!out_ || shown_ == 0) return;
  std::string blank(shown_ + 2, ' ');
  blank.front() = '\r';
  blank.back() = '\r';
  put(blank);
  shown_ = 0;
}

void ProgressLine::put(const std::string& s) {
  // A terminal that cannot be written to is no reason to stop the run.
  if (std::fwrite(s.data(), 1, s.size(), out_) == s.size()) std::fflush(out_);
}

}  // namespace pyrald
