// Inputs that are not plain files (FIFOs, devices, a part file without line
// ends), a stop signal while a FIFO deck waits for its writer, a memory limit
// under many threads and the directory of the temporary files, through the
// real program: each with its exact message and exit status.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::kNormalStop;
using testing::read_file;
using testing::TempDir;
using testing::unwrapped;
using testing::write_file;

const fs::path kExamples = fs::path(PYRALD_SOURCE_DIR) / "examples";

struct Child {
  int status = -1;  // 128 + N when killed by signal N
  bool killed = false;
  std::string err;
};

// The program in dir with args; limit > 0 sets RLIMIT_AS; while_running
// sees its pid before it is waited for. A child still running 30 s after
// while_running is done is killed (a run that hangs fails, never blocks).
Child spawn(const fs::path& dir, const std::vector<std::string>& args, rlim_t address_space = 0,
            const std::vector<std::pair<std::string, std::string>>& env = {},
            const std::function<void(pid_t)>& while_running = {}) {
  const std::string err = (dir / ".stderr").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int in = ::open(".stdin", O_RDONLY | O_CREAT, 0600), fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fo = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    if (address_space > 0) {
      struct rlimit rl = {address_space, address_space};
      ::setrlimit(RLIMIT_AS, &rl);
    }
    std::vector<char*> argv{const_cast<char*>(PYRALD_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PYRALD_BINARY, argv.data());
    ::_exit(127);
  }
  if (while_running) while_running(pid);
  int wstatus = 0;
  Child c;
  for (int i = 0; i < 3000 && ::waitpid(pid, &wstatus, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &wstatus, 0);
    c.err = "(hung: killed by the test)";
    return c;
  }
  c.killed = WIFSIGNALED(wstatus);
  c.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  c.err = read_file(err);
  return c;
}

// Every name under dir but the test's own files (.stdin, .stdout, .stderr).
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string n = fs::relative(e.path(), dir).string();
    if (n != ".stdin" && n != ".stdout" && n != ".stderr") names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A FIFO with a writer that pours zeros into it for as long as a reader
// takes them (the endless part a device would be), ended by the destructor.
class EndlessFifo {
 public:
  explicit EndlessFifo(const fs::path& path) {
    ::mkfifo(path.c_str(), 0600);
    writer_ = std::thread([this, path] {
      int fd = -1;
      while (!done_ && (fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0)  // no reader yet
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const std::string zeros(1 << 16, '\0');
      while (!done_ && fd >= 0)
        if (::write(fd, zeros.data(), zeros.size()) < 0 && errno != EAGAIN) break;
      if (fd >= 0) ::close(fd);
    });
  }
  ~EndlessFifo() {
    done_ = true;
    writer_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread writer_;
};

TEST(HostileSurroundings, PartFilesThatAreNotRegularFilesAreRefusedByNameAndNothingIsWritten) {
  TempDir dir;
  write_file(dir / "deck.dat", read_file(kExamples / "economics_unprofitable.dat"));
  struct Row {
    const char* name;
    std::function<void(const fs::path& part)> make;
    std::string err;  // after "pyrald: parts/sweep-part-1-of-1.csv: "
    bool root_only = false;
  };
  std::unique_ptr<EndlessFifo> endless;
  const Row rows[] = {
      {"a FIFO without a writer (the merge used to wait for one)", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
       "is a FIFO, not a regular file (part file)"},
      {"an endless FIFO (a writer pours zeros in)", [&](const fs::path& p) { endless = std::make_unique<EndlessFifo>(p); },
       "is a FIFO, not a regular file (part file)"},
      {"a character device that never ends (a private /dev/zero)",
       [](const fs::path& p) { ::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 5)); },
       "is a device, not a regular file (part file)", true},
      // A regular file without line ends (as a sparse file of zeros is) is not read whole.
      {"a file of zeros without line ends",
       [](const fs::path& p) {
         write_file(p, "");
         fs::resize_file(p, 3 << 20);
       },
       "line 1 is longer than 1048576 bytes: not a part file (part file)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.root_only && ::getuid() != 0) {
      std::printf("skipped without root (mknod): %s\n", row.name);
      continue;
    }
    fs::remove_all(dir / "parts");
    fs::create_directory(dir / "parts");
    row.make(dir / "parts" / "sweep-part-1-of-1.csv");
    const Child c = spawn(dir.path(), {"--merge", "out", "parts"});
    endless.reset();
    EXPECT_EQ(c.status, 2) << c.err;
    EXPECT_EQ(unwrapped(c.err), "pyrald: parts/sweep-part-1-of-1.csv: " + row.err + "\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
  // Decks that are not files to read are refused by name as well.
  fs::create_directory(dir / "decks");
  const Child d = spawn(dir.path(), {"decks", "report.txt"});
  EXPECT_EQ(d.status, 2);
  EXPECT_EQ(d.err, "pyrald: decks: is a directory, not a file (input deck)\n");
  if (::getuid() == 0 && ::mknod((dir / "disk").c_str(), S_IFBLK | 0600, ::makedev(7, 0)) == 0) {
    const Child b = spawn(dir.path(), {"disk", "report.txt"});
    EXPECT_EQ(b.status, 2);
    EXPECT_EQ(b.err, "pyrald: disk: is a block device, not a file (input deck)\n");
  }
  EXPECT_FALSE(fs::exists(dir / "report.txt"));
}

// Whether the process is blocked in open() or openat() (the first field of
// /proc/PID/syscall is the system call's number).
bool blocked_in_open(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  long nr = -1;
  return (f >> nr) && (nr == 2 || nr == 257);
}

TEST(HostileSurroundings, AStopSignalWhileAFifoDeckWaitsForItsWriterStopsTheRun) {
  TempDir dir;
  ::mkfifo((dir / "deck.fifo").c_str(), 0600);
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    const Child c = spawn(dir.path(), {"deck.fifo", "report.txt"}, 0, {}, [sig](pid_t pid) {
      for (int i = 0; i < 1000 && !blocked_in_open(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::kill(pid, sig);
    });
    EXPECT_FALSE(c.killed);
    EXPECT_EQ(c.status, 128 + sig) << c.err;
    EXPECT_EQ(c.err, "pyrald: deck.fifo: stopped by " + std::string(sig == SIGINT ? "SIGINT" : "SIGTERM") +
                         " while opening the input deck\n");
    EXPECT_FALSE(fs::exists(dir / "report.txt"));
  }
  // A FIFO deck with a writer is read as a stream, as a pipe is.
  std::thread writer([&] {
    std::ofstream(dir / "deck.fifo", std::ios::binary) << read_file(kExamples / "reservoir.dat");
  });
  const Child fed = spawn(dir.path(), {"deck.fifo", "fed.txt"});
  writer.join();
  EXPECT_EQ(fed.status, 0) << fed.err;
  const Child plain = spawn(dir.path(), {(kExamples / "reservoir.dat").string(), "plain.txt"});
  EXPECT_EQ(read_file(dir / "fed.txt"), read_file(dir / "plain.txt"));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// An arena per thread reserved 64 MiB each and a thread stack 8 MiB: under
// such limits a run on one thread per core used to fail (status 2, "out of
// memory", a report cut short) or abort (134) from one try to the next.
TEST(HostileSurroundings, UnderAMemoryLimitManyThreadsWriteWhatOneThreadWrites) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits leave";
  TempDir dir;
  std::string deck;
  for (int i = 0; i < 300; ++i) deck += read_file(kExamples / "economics_unprofitable.dat");
  write_file(dir / "deck.dat", deck);
  const Child one = spawn(dir.path(), {"--jobs", "1", "deck.dat", "one.txt"});
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string report = read_file(dir / "one.txt");
  struct Row {
    rlim_t limit;
    std::vector<std::string> jobs;
  };
  const Row rows[] = {{256ull << 20, {}}, {256ull << 20, {"--jobs", "15"}}, {700'000ull << 10, {}},
                      {700'000ull << 10, {"--jobs", "15"}}};
  for (const Row& row : rows) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(std::to_string(row.limit >> 20) + " MiB, " + (row.jobs.empty() ? "default jobs" : "--jobs 15"));
      fs::remove(dir / "many.txt");
      std::vector<std::string> args = row.jobs;
      args.insert(args.end(), {"--quiet", "deck.dat", "many.txt"});
      const Child many = spawn(dir.path(), args, row.limit);
      EXPECT_EQ(many.status, 0) << many.err;
      EXPECT_EQ(many.err, kNormalStop);
      EXPECT_TRUE(read_file(dir / "many.txt") == report);
    }
  }
}

TEST(HostileSurroundings, TemporaryFilesGoToTmpdirAndAnUnusableOneIsNamed) {
  TempDir dir, tmp;
  write_file(dir / "deck.dat", read_file(kExamples / "economics_unprofitable.dat"));
  write_file(dir / "notadir", "");
  const std::string bad = (dir / "notadir").string();
  const std::vector<std::vector<std::string>> runs = {{"deck.dat", "report.txt"},
                                                      {"--monte-carlo", "mc", "--samples", "20", "deck.dat"},
                                                      {"--html", "html", "deck.dat", "report.txt"},
                                                      {"--explain", "deck.dat"}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0]);
    const Child refused = spawn(dir.path(), args, 0, {{"TMPDIR", bad}});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(unwrapped(refused.err), "pyrald: " + bad + ": cannot create the scratch file: Not a directory\n");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"deck.dat", "notadir"}));
    // In a usable TMPDIR the run passes and leaves nothing there.
    const Child ran = spawn(dir.path(), args, 0, {{"TMPDIR", tmp.path().string()}});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(fs::is_empty(tmp.path()));
    for (const char* out : {"report.txt", "mc", "html"}) fs::remove_all(dir / out);
  }
}

}  // namespace
}  // namespace pyrald
