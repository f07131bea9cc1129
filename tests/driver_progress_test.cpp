// The progress line: its text, its drawing in place, and the whole program
// run in this process with its error stream on a pseudo-terminal or a file.
// Time comes from a clock of the test's own, so nothing here waits.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/driver.h"
#include "run/progress.h"
#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::kNormalStop;
using testing::read_file;
using testing::reservoir_case;
using testing::TempDir;
using testing::write_file;

// A clock that moves on by step each time it is read.
ProgressClock stepping_clock(milliseconds step) {
  return [t = std::chrono::steady_clock::time_point{}, step]() mutable { return t += step; };
}

// What a ProgressLine writes, through a stream in memory.
class Captured {
 public:
  Captured() : out_(::open_memstream(&buf_, &len_)) {}
  ~Captured() {
    std::fclose(out_);
    std::free(buf_);
  }
  std::FILE* stream() { return out_; }
  std::string text() {
    std::fflush(out_);
    return std::string(buf_, len_);
  }

 private:
  char* buf_ = nullptr;
  std::size_t len_ = 0;
  std::FILE* out_;
};

TEST(ProgressLine, Text) {
  EXPECT_EQ(progress_text(1, 10, 0, seconds(2)), "1 case done, 0:02");
  EXPECT_EQ(progress_text(12, 250, 1000, seconds(75)), "12 cases done, 25% of deck read, 1:15");
  EXPECT_EQ(progress_text(5, 2000, 1000, seconds(3600 + 61)), "5 cases done, 100% of deck read, 1:01:01");
  // Wide enough for a long run, still narrower than the plot-file prompt that may be written over it.
  EXPECT_LE(progress_text(1000000, 999, 1000, seconds(9 * 3600 + 3599)).size(), 46u);
}

TEST(ProgressLine, DrawnInPlaceAfterASecondAndBlankedWhenCleared) {
  Captured out;
  {
    ProgressLine line(out.stream(), 1000);
    EXPECT_FALSE(line.due(milliseconds(900)));
    ASSERT_TRUE(line.due(milliseconds(1100)));
    line.draw(123, 500, milliseconds(1100));
    EXPECT_FALSE(line.due(milliseconds(1150)));  // at most ten times a second
    ASSERT_TRUE(line.due(milliseconds(1200)));
    line.draw(1, 1000, milliseconds(1200));  // a shorter text blanks the rest of the old one
    line.clear();
    line.clear();  // nothing shown: nothing written
  }
  const std::string first = "123 cases done, 50% of deck read, 0:01";
  const std::string second = "1 case done, 100% of deck read, 0:01";
  EXPECT_EQ(out.text(), "\r" + first + "\r" + "\r" + second + std::string(first.size() - second.size(), ' ') +
                            "\r" + "\r" + std::string(first.size(), ' ') + "\r");

  ProgressLine off(nullptr, 1000);
  EXPECT_FALSE(off.due(seconds(5)));
}

TEST(ProgressLine, CasesDoneCountTheTimeFromTheStartOfTheLine) {
  Captured out;
  ProgressLine line(out.stream(), 400, stepping_clock(milliseconds(400)));  // started at 0.4 s
  line.case_done(1, 100);                                                 // 0.4 s in: not yet
  line.case_done(2, 200);                                                 // 0.8 s in: not yet
  EXPECT_EQ(out.text(), "");
  line.case_done(3, 300);  // 1.2 s in
  EXPECT_EQ(out.text(), "\r3 cases done, 75% of deck read, 0:01\r");
  line.case_done(4, 400);  // 1.6 s in, 0.4 s after the last line
  EXPECT_EQ(out.text(), "\r3 cases done, 75% of deck read, 0:01\r\r4 cases done, 100% of deck read, 0:01\r");
}

// Runs the program in this process on deck (a file in dir) with its error
// stream on a raw pseudo-terminal or on a file, and a clock that moves on by
// step at each reading; the exit status and what the error stream received.
testing::RunResult run_with_clock(const TempDir& dir, std::vector<std::string> options, bool terminal,
                                  milliseconds step) {
  int master = -1, err_fd = -1;
  if (terminal) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    err_fd = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    termios tio;
    ::tcgetattr(err_fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(err_fd, TCSANOW, &tio);
  } else {
    err_fd = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  EXPECT_GE(err_fd, 0);
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(err_fd, STDERR_FILENO);
  ::close(err_fd);
  options.insert(options.end(), {(dir / "deck.dat").string(), (dir / "report.txt").string()});
  testing::RunResult r;
  r.status = run_program(options, stepping_clock(step));
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  if (terminal) {
    char buf[4096];
    for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<std::size_t>(n));
    ::close(master);
  } else {
    r.err = read_file(dir / "stderr.txt");
  }
  return r;
}

TEST(ProgressRun, ShownInPlaceOnATerminalAndClearedBeforeTheStopMessage) {
  TempDir dir;
  const std::string one = reservoir_case("ONE") + "END\n";
  write_file(dir / "deck.dat", one + one + one);
  // The clock is read when the line starts and after each case, 0.6 s on
  // each time: 0.6 s after the first case (not shown), 1.2 s after the
  // second (shown), 1.8 s after the third (redrawn); blanked before the stop
  // message.
  auto r = run_with_clock(dir, {}, true, milliseconds(600));
  EXPECT_EQ(r.status, 0);
  const std::string second = "2 cases done, 66% of deck read, 0:01";
  const std::string third = "3 cases done, 100% of deck read, 0:01";
  EXPECT_EQ(r.err, "\r" + second + "\r\r" + third + "\r\r" + std::string(third.size(), ' ') + "\r" + kNormalStop);
}

TEST(ProgressRun, NeverOffATerminalNorWithQuiet) {
  const std::string one = reservoir_case("ONE") + "END\n";
  TempDir file_dir;
  write_file(file_dir / "deck.dat", one + one + one);
  auto to_file = run_with_clock(file_dir, {}, false, milliseconds(600));
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_file.err, kNormalStop);
  TempDir quiet_dir;
  write_file(quiet_dir / "deck.dat", one + one + one);
  auto quiet = run_with_clock(quiet_dir, {"--quiet"}, true, milliseconds(600));
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, kNormalStop);
}

}  // namespace
}  // namespace pyrald
