// The outputs of a run that cannot write them, through the real program: a
// full disk or a quota at various writes (faults planted with PYRALD_FAULTS),
// a file-size limit, a failed close, a failed final rename, concurrent runs
// over the same outputs, outputs that are FIFOs or devices, and two outputs
// under one name. Each row: the exact status and message, and the files left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <thread>

#include "support/manifest_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::kNormalStop;
using testing::catches_signal;
using testing::read_file;
using testing::run_pyrald;
using testing::RunResult;
using testing::Surroundings;
using testing::TempDir;
using testing::unwrapped;
using testing::write_file;

const fs::path kDeck = fs::path(PYRALD_SOURCE_DIR) / "examples" / "plots.dat";

// Every file under dir but the test's own streams, with its contents ("<fifo>",
// "<char device>", "<block device>" for such nodes).
std::map<std::string, std::string> files_in(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(e.path(), dir).string();
    if (name.starts_with(".std")) continue;
    const fs::file_status s = fs::symlink_status(e.path());
    if (fs::is_regular_file(s)) out[name] = testing::comparable_file(e.path());
    else if (fs::is_fifo(s)) out[name] = "<fifo>";
    else if (fs::is_character_file(s)) out[name] = "<char device>";
    else if (fs::is_block_file(s)) out[name] = "<block device>";
  }
  return out;
}

// The temporary names of a message or a listing made the same in every run.
std::string without_suffix(const std::string& text) {
  return std::regex_replace(text, std::regex("\\.pyrald-[a-z0-9]{6}"), ".pyrald-XXXXXX");
}

// What a plain run of the deck writes with every export: report r.txt, plot
// file p.txt, out/ (CSV), svg/, h/index.html.
const std::map<std::string, std::string>& plain_outputs() {
  static const std::map<std::string, std::string> files = [] {
    TempDir dir;
    fs::copy_file(kDeck, dir / "deck.dat");
    const RunResult r = run_pyrald(dir.path(), {"--csv", "out", "--svg", "svg", "--html", "h", "deck.dat", "r.txt", "p.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    return files_in(dir.path());
  }();
  return files;
}

// The old outputs a row starts from: one old file of each kind.
void old_outputs(const fs::path& dir) {
  for (const char* d : {"out", "svg", "h", "mc", "ex"}) fs::create_directory(dir / d);
  for (const char* f : {"out/pattern.csv", "out/project.csv", "out/cashflow.csv", "out/summary.csv",
                        "svg/case1-npv.svg", "h/index.html", "mc/samples.csv", "mc/summary.csv", "ex/inputs.csv"})
    write_file(dir / f, std::string("old ") + f + "\r\n");
}

// Starts the program with args in directory at, standard output and error to
// the file err, standard input from the file in when given (nothing is asked
// of it; else the test's own).
pid_t start_program(const fs::path& at, const std::vector<std::string>& args, const std::string& err,
                    const fs::path& in = {}) {
  std::vector<char*> argv{const_cast<char*>(PYRALD_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fi = in.empty() ? 0 : ::open(in.c_str(), O_RDONLY);
    if (fe < 0 || fi < 0 || ::chdir(at.c_str()) != 0) ::_exit(127);
    if (fi != 0) ::dup2(fi, 0);
    ::dup2(fe, 1);
    ::dup2(fe, 2);
    ::execv(PYRALD_BINARY, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Starts n runs of args at once from the subdirectories w1..wn of dir and
// waits for all; their statuses.
std::vector<int> run_at_once(const fs::path& dir, int n, const std::vector<std::string>& args) {
  std::vector<pid_t> pids;
  for (int i = 1; i <= n; ++i) {
    const fs::path w = dir / ("w" + std::to_string(i));
    fs::create_directory(w);
    pids.push_back(start_program(w, args, (w / ".stderr").string(), dir / "deck.dat"));
  }
  std::vector<int> statuses;
  for (pid_t pid : pids) {
    int ws = 0;
    ::waitpid(pid, &ws, 0);
    statuses.push_back(WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws));
  }
  for (int i = 1; i <= n; ++i) fs::remove_all(dir / ("w" + std::to_string(i)));
  return statuses;
}

// Reads the FIFO at path whole on a thread of its own, as a reader of a pipe
// would. wait() after the run: should the program never have opened it, the
// reader is let go with an end of file.
struct FifoReader {
  explicit FifoReader(const fs::path& at) : path(at) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    thread = std::thread([this] {
      got = read_file(path);
      done = true;
    });
  }
  std::string wait() {
    for (int i = 0; i < 500 && !done; ++i) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        ::close(fd);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread.join();
    return got;
  }
  fs::path path;
  std::thread thread;
  std::string got;
  std::atomic<bool> done = false;
};

struct Stopped {
  int status = -1;
  std::string err;
};

// Runs the program in dir, sends it SIGINT once it has its handlers and has
// had time to block on opening the FIFO fifo; should it not end then, the
// FIFO is opened for reading to let it go (and the status tells).
Stopped stopped_while_blocked(const fs::path& dir, const std::vector<std::string>& args, const fs::path& fifo) {
  const std::string err = (dir / ".stderr").string();
  const pid_t pid = start_program(dir, args, err);
  for (int i = 0; i < 1000 && !catches_signal(pid, SIGINT); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ::kill(pid, SIGINT);
  int ws = 0;
  for (int i = 0; i < 1000 && ::waitpid(pid, &ws, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::waitpid(pid, &ws, WNOHANG) == 0) {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    ::waitpid(pid, &ws, 0);
    ::close(fd);
  }
  Stopped s{WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws), read_file(err)};
  fs::remove(err);
  return s;
}

struct Row {
  const char* name;
  std::vector<std::string> args;
  std::string faults;             // PYRALD_FAULTS
  long file_size_limit;           // RLIMIT_FSIZE in bytes, 0 none
  int status;
  std::string err;                // exact, unwrapped, temporary names as .pyrald-XXXXXX
  std::vector<std::string> made;  // the files besides the old ones that the run leaves
};

TEST(OutputFailures, AFailedRunReplacesNoExportAndLeavesNoPartOfOne) {
  const std::string ro = " (the new one is kept as ";
  const Row rows[] = {
      {"disk full in a CSV table", {"--force", "--csv", "out", "deck.dat", "r.txt", "p.txt"}, "write:1:ENOSPC", 0, 2,
       "pyrald: out/cashflow.csv record 14: write failed: No space left on device (CSV file)\n", {"r.txt", "p.txt"}},
      {"disk full in a later CSV write", {"--force", "--csv", "out", "deck.dat", "r.txt", "p.txt"}, "write:9:ENOSPC",
       0, 2, "pyrald: out/cashflow.csv record 36: write failed: No space left on device (CSV file)\n",
       {"r.txt", "p.txt"}},
      {"disk full in the HTML page", {"--force", "--html", "h", "deck.dat", "r.txt", "p.txt"}, "write:3:ENOSPC", 0, 2,
       "pyrald: h/index.html: write failed: No space left on device (HTML report)\n", {"r.txt", "p.txt"}},
      {"quota in samples.csv", {"--force", "--monte-carlo", "mc", "--samples", "20", "deck.dat"}, "write:1:EDQUOT", 0,
       2, "pyrald: mc/samples.csv record 21: write failed: Disk quota exceeded (CSV file)\n", {}},
      {"disk full in a Monte Carlo chart", {"--force", "--monte-carlo", "mc", "--samples", "20", "deck.dat"},
       "write:4:ENOSPC", 0, 2,
       "pyrald: mc/case1-dcf-histogram.svg: write failed: No space left on device (Monte Carlo chart)\n", {}},
      {"disk full in inputs.csv", {"--explain", "--force", "--csv", "ex", "deck.dat"}, "write:2:ENOSPC", 0, 2,
       "pyrald: ex/inputs.csv record 265: write failed: No space left on device (CSV file)\n", {}},
      {"file-size limit", {"--force", "--csv", "out", "--svg", "svg", "deck.dat", "r.txt", "p.txt"}, "", 20000, 2,
       "pyrald: svg/case1-production.svg: write failed: File too large (SVG plot file)\n", {"r.txt", "p.txt"}},
      {"failed close", {"--force", "--csv", "out", "deck.dat", "r.txt", "p.txt"}, "sync:1:EIO", 0, 2,
       "pyrald: out/pattern.csv record 49: write failed: Input/output error (CSV file)\n", {"r.txt", "p.txt"}},
      // The first table got its name; the second is kept under the name the
      // message gives; the two after it are removed.
      {"failed final rename", {"--csv", "new", "deck.dat", "r2.txt", "p.txt"}, "rename:2:EIO", 0, 2,
       "pyrald: new/project.csv: cannot create" + ro + "new/.project.csv.pyrald-XXXXXX): Input/output error (CSV file)\n",
       {"r2.txt", "p.txt", "new/pattern.csv", "new/.project.csv.pyrald-XXXXXX"}},
      {"failed rename of a replaced report", {"--force", "deck.dat", "r.txt", "p.txt"}, "rename:1:EIO", 0, 2,
       "pyrald: r.txt: cannot replace the old file" + ro + "./.r.txt.pyrald-XXXXXX): Input/output error (report file)\n",
       {".r.txt.pyrald-XXXXXX", "p.txt"}},
      {"a plan of faults not understood", {"--csv", "new", "deck.dat", "r.txt", "p.txt"}, "write:0:ENOSPC", 0, 2,
       "pyrald: PYRALD_FAULTS: 'write:0:ENOSPC' is not CALL:N:ERRNO (CALL write, sync or rename; ERRNO such as ENOSPC, "
       "EIO, EDQUOT)\n",
       {}},
      {"an SVG file named as the report", {"--svg", "svg", "deck.dat", "svg/case2-npv.svg"}, "", 0, 2,
       "pyrald: svg/case2-npv.svg: is also the SVG plot file of that name (report file)\n", {}},
      {"a CSV table named as the plot file", {"--force", "--csv", "out", "deck.dat", "r.txt", "out/summary.csv"}, "", 0,
       2, "pyrald: out/summary.csv: is also the CSV file of that name (plot file)\n", {}},
      {"the page named as the report", {"--csv", "new", "--html", ".", "deck.dat", "index.html"}, "", 0, 2,
       "pyrald: index.html: is also the HTML report of that name (report file)\n", {}},
  };
  // A plain run with exports fails alike on one thread and on several: the
  // exports are written in deck order after each case's pages either way.
  auto plain_with_exports = [](const std::vector<std::string>& args) {
    const auto has = [&](const char* o) { return std::find(args.begin(), args.end(), o) != args.end(); };
    return (has("--csv") || has("--svg") || has("--html")) && !has("--explain");
  };
  for (const Row& row : rows) {
    std::map<std::string, std::string> on_default_threads;  // what the row's own run left, reports included
    for (const char* jobs : {"", "1", "4"}) {
      if (*jobs && !plain_with_exports(row.args)) continue;
      SCOPED_TRACE(std::string(row.name) + (*jobs ? std::string(", --jobs ") + jobs : ""));
      std::vector<std::string> args = row.args;
      if (*jobs) args.insert(args.begin(), {"--jobs", jobs});
      TempDir dir;
      fs::copy_file(kDeck, dir / "deck.dat");
      old_outputs(dir.path());
      write_file(dir / "r.txt", "old report\r\n");
      auto want = files_in(dir.path());
      Surroundings around;
      if (!row.faults.empty()) around.env.emplace_back("PYRALD_FAULTS", row.faults);
      const RunResult r = run_pyrald(dir.path(), args, "", row.file_size_limit, {}, around);
      EXPECT_EQ(r.status, row.status);
      EXPECT_EQ(without_suffix(unwrapped(r.err)), row.err);
      std::map<std::string, std::string> left;
      for (auto& [name, text] : files_in(dir.path())) left[without_suffix(name)] = text;
      if (!*jobs) on_default_threads = left;
      else EXPECT_EQ(left, on_default_threads);
      for (const std::string& made : row.made) {
        EXPECT_EQ(left.count(made), 1u) << made;
        left.erase(made);
        if (made == "r.txt") want.erase(made);  // a report keeps what was written
      }
      EXPECT_EQ(left, want);  // every old output as it was, no part of a new one
    }
  }
}

// Under --force an old file is moved aside before the new one takes its
// name and removed after: a rename that fails puts it back. The tables
// before the failure are replaced, the one that failed keeps its old file,
// those after it are not written; the report and the plot file of a run that
// began are replaced. No old file is left under another name.
TEST(OutputFailures, AForcedRunWhoseRenameFailsKeepsTheOldFileItWasToReplace) {
  const auto& plain = plain_outputs();
  TempDir dir;
  fs::copy_file(kDeck, dir / "deck.dat");
  old_outputs(dir.path());
  write_file(dir / "r.txt", "old report\r\n");
  write_file(dir / "p.txt", "old plot\r\n");
  auto want = files_in(dir.path());
  Surroundings around;
  around.env.emplace_back("PYRALD_FAULTS", "rename:2:EIO");
  const RunResult r = run_pyrald(dir.path(), {"--force", "--csv", "out", "deck.dat", "r.txt", "p.txt"}, "", 0, {}, around);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(without_suffix(unwrapped(r.err)),
            "pyrald: out/project.csv: cannot replace the old file (the new one is kept as "
            "out/.project.csv.pyrald-XXXXXX): Input/output error (CSV file)\n");
  for (const char* replaced : {"out/pattern.csv", "r.txt", "p.txt"}) want[replaced] = plain.at(replaced);
  want["out/.project.csv.pyrald-XXXXXX"] = plain.at("out/project.csv");
  std::map<std::string, std::string> left;
  for (auto& [name, text] : files_in(dir.path())) left[without_suffix(name)] = text;
  EXPECT_EQ(left, want);
}

TEST(OutputFailures, ConcurrentForcedRunsEachLeaveWholeFiles) {
  const std::vector<std::string> args = {"--force", "--csv", "../out", "--svg", "../svg", "--html", "../h",
                                         "../deck.dat", "../r.txt", "../p.txt"};
  TempDir ref, dir;
  for (const TempDir* d : {&ref, &dir}) fs::copy_file(kDeck, *d / "deck.dat");
  ASSERT_EQ(run_at_once(ref.path(), 1, args), std::vector<int>{0});
  const auto want = files_in(ref.path());
  ASSERT_EQ(want.size(), 1u + 2u + 4u + 12u + 1u + 3u);  // deck, report and plot, CSV, SVG, page, run.json x3
  old_outputs(dir.path());
  fs::remove_all(dir / "mc");
  fs::remove_all(dir / "ex");
  EXPECT_EQ(run_at_once(dir.path(), 4, args), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(files_in(dir.path()), want);
}

TEST(OutputFailures, FifosAndCharacterDevicesAreWrittenInPlace) {
  const auto& plain = plain_outputs();
  {
    SCOPED_TRACE("report to a FIFO");
    TempDir dir;
    fs::copy_file(kDeck, dir / "deck.dat");
    FifoReader reader(dir / "r.txt");
    const RunResult r = run_pyrald(dir.path(), {"deck.dat", "r.txt", "p.txt"});
    EXPECT_EQ(reader.wait(), plain.at("r.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kNormalStop);
    EXPECT_TRUE(fs::is_fifo(dir / "r.txt"));
  }
  {
    SCOPED_TRACE("a CSV table to a FIFO, under --force");
    TempDir dir;
    fs::copy_file(kDeck, dir / "deck.dat");
    fs::create_directory(dir / "out");
    FifoReader reader(dir / "out/summary.csv");
    const RunResult r = run_pyrald(dir.path(), {"--force", "--csv", "out", "deck.dat", "r.txt", "p.txt"});
    EXPECT_EQ(reader.wait(), plain.at("out/summary.csv"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, kNormalStop);
    EXPECT_TRUE(fs::is_fifo(dir / "out/summary.csv"));
    EXPECT_EQ(read_file(dir / "out/pattern.csv"), plain.at("out/pattern.csv"));
  }
  {
    SCOPED_TRACE("a FIFO that no one reads, and a stop signal");
    TempDir dir;
    fs::copy_file(kDeck, dir / "deck.dat");
    ASSERT_EQ(::mkfifo((dir / "r.txt").c_str(), 0600), 0);
    const Stopped s = stopped_while_blocked(dir.path(), {"deck.dat", "r.txt", "p.txt"}, dir / "r.txt");
    EXPECT_EQ(s.status, 130);
    EXPECT_EQ(s.err, "pyrald: stopped by SIGINT while opening r.txt\n");
    EXPECT_EQ(files_in(dir.path()), (std::map<std::string, std::string>{{"deck.dat", read_file(kDeck)},
                                                                        {"r.txt", "<fifo>"}}));
  }
  if (::geteuid() != 0) {
    std::cout << "skipped: private device nodes (mknod) need root\n";
    return;
  }
  TempDir dir;
  fs::copy_file(kDeck, dir / "deck.dat");
  fs::create_directory(dir / "out");
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
    std::cout << "skipped: no device node can be made here: " << std::strerror(errno) << "\n";
    return;
  }
  ASSERT_EQ(::mknod((dir / "out/summary.csv").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  ASSERT_EQ(::mknod((dir / "disk").c_str(), S_IFBLK | 0600, ::makedev(7, 250)), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"deck.dat", "null", "p.txt"}, 0, kNormalStop},
      {{"--force", "--csv", "out", "deck.dat", "r.txt", "null"}, 0, kNormalStop},
      {{"deck.dat", "disk", "p2.txt"}, 2, "pyrald: disk: file exists and is not overwritten (report file)\n"},
      {{"--force", "deck.dat", "disk", "p2.txt"}, 2,
       "pyrald: disk: is not a regular file and is not replaced (report file)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 2]);
    const RunResult r = run_pyrald(dir.path(), c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
  }
  auto left = files_in(dir.path());
  EXPECT_EQ(left["null"], "<char device>");
  EXPECT_EQ(left["out/summary.csv"], "<char device>");
  EXPECT_EQ(left["disk"], "<block device>");
  EXPECT_EQ(left["out/pattern.csv"], plain.at("out/pattern.csv"));
  EXPECT_EQ(left["r.txt"], plain.at("r.txt"));
  EXPECT_EQ(left.count("p2.txt"), 0u);
}

}  // namespace
}  // namespace pyrald
