// Runs the built program in a fresh directory, as a user would from a shell.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pyrald::testing {

// What the program writes to stderr last when a run ends in a normal stop.
inline const std::string kNormalStop = "\r\nExecution terminated : NORMAL STOP\r\n";

// Messages as one line each: the continuation lines of a long message (two
// blanks after the line end) joined to the line before.
inline std::string unwrapped(std::string text) {
  for (std::size_t at; (at = text.find("\n  ")) != std::string::npos;) {
    // "  file:" and "  text:" lines stand on their own.
    if (text.compare(at + 3, 5, "file:") == 0 || text.compare(at + 3, 5, "text:") == 0) {
      text[at] = '\x01';
      continue;
    }
    text.replace(at, 3, " ");
  }
  for (char& c : text)
    if (c == '\x01') c = '\n';
  return text;
}

struct RunResult {
  int status = -1;
  std::string out, err;
};

// A deck check's listing without its notes of inputs that have no effect
// (held by the tests of those notes), for tests of the other lines.
inline std::string without_no_effect_notes(const std::string& listing) {
  std::string out;
  for (std::size_t at = 0, nl; at < listing.size(); at = nl + 1) {
    nl = listing.find('\n', at);
    if (nl == std::string::npos) nl = listing.size();
    const std::string line = listing.substr(at, nl - at);
    if (line.find(": note: ") != std::string::npos && line.find(" has no effect: ") != std::string::npos) continue;
    out += line + (nl < listing.size() ? "\n" : "");
  }
  return out;
}

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void write_file(const std::filesystem::path& p, std::string_view text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pyrald-test-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    path_ = p ? p : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Whether process pid has a handler of its own for sig (the SigCgt mask of
// /proc/PID/status): a child that has installed its stop handlers.
inline bool catches_signal(pid_t pid, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1u;
  return false;
}

// A device of the test's own that refuses every write with ENOSPC (the
// full device, 1,7), made in dir: no test names the machine's /dev. Empty
// without root, where mknod is refused: the caller skips, saying so.
inline std::string private_full_device(const std::filesystem::path& dir) {
  const std::filesystem::path node = dir / "full";
  if (::getuid() != 0 || ::mknod(node.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) != 0) return {};
  return node.string();
}

// How the child's standard streams differ from the default (stdin from the
// input text, stdout and stderr captured).
struct Streams {
  std::vector<int> closed = {};  // descriptors among 0, 1, 2 closed before the program starts
  // A file that stdout goes to instead, such as /dev/full; opened as it is,
  // never created nor truncated.
  std::string stdout_to = {};
};

// More of the child's surroundings.
struct Surroundings {
  bool stdout_broken_pipe = false;  // stdout a pipe whose reading end is closed
  std::vector<std::pair<std::string, std::string>> env = {};  // set in the child ("" unsets)
  // No thread or process can be created (RLIMIT_NPROC; root runs the program
  // as nobody, for whom the limit holds).
  bool no_new_threads = false;
};

// Whether a run with no_new_threads can start the program at all: as root
// it runs as nobody, who cannot reach a program under a directory closed to
// others (a checkout in /root or in a directory of mktemp -d).
inline bool runs_without_new_threads() {
  if (::getuid() != 0) return true;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    ::_exit(::access(PYRALD_BINARY, X_OK) == 0 ? 0 : 1);
  }
  int wstatus = 0;
  return pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
}

// Runs PYRALD_BINARY with args in dir, stdin from input; file_size_limit > 0
// sets RLIMIT_FSIZE for the child (a disk that fills up).
inline RunResult run_pyrald(const std::filesystem::path& dir, const std::vector<std::string>& args,
                            const std::string& input = "", long file_size_limit = 0,
                            const Streams& streams = {}, const Surroundings& around = {}) {
  const std::string in = (dir / ".stdin").string(), out = (dir / ".stdout").string(),
                    err = (dir / ".stderr").string();
  write_file(in, input);
  int broken[2] = {-1, -1};
  if (around.stdout_broken_pipe && ::pipe(broken) == 0) ::close(broken[0]);
  if (around.no_new_threads && ::getuid() == 0) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::all, ec);
    std::filesystem::permissions(dir, std::filesystem::perms::all, ec);
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const std::string out_to = streams.stdout_to.empty() ? out : streams.stdout_to;
    const int out_flags = streams.stdout_to.empty() ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY;
    int fi = ::open(in.c_str(), O_RDONLY), fo = ::open(out_to.c_str(), out_flags, 0644),
        fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fi, 0);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    for (int fd : {fi, fo, fe})
      if (fd > 2) ::close(fd);
    if (broken[1] >= 0) {
      ::dup2(broken[1], 1);
      ::close(broken[1]);
    }
    for (int fd : streams.closed) ::close(fd);
    for (const auto& [name, value] : around.env) {
      if (value.empty()) ::unsetenv(name.c_str());
      else ::setenv(name.c_str(), value.c_str(), 1);
    }
    if (around.no_new_threads) {
      if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
      struct rlimit rl = {1, 1};
      ::setrlimit(RLIMIT_NPROC, &rl);
    }
    if (file_size_limit > 0) {
      struct rlimit rl = {static_cast<rlim_t>(file_size_limit), static_cast<rlim_t>(file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    std::vector<char*> argv{const_cast<char*>(PYRALD_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(PYRALD_BINARY, argv.data());
    ::_exit(127);
  }
  if (broken[1] >= 0) ::close(broken[1]);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  RunResult r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = read_file(out);
  r.err = read_file(err);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

// A deck run as a user runs it: written to deck.dat in a fresh directory and
// run with its report to report.txt.
struct DeckRun {
  RunResult r;
  std::string report;  // report.txt as the run left it
};

inline DeckRun run_deck(const std::string& deck) {
  TempDir dir;
  write_file(dir / "deck.dat", deck);
  DeckRun out{run_pyrald(dir.path(), {"deck.dat", "report.txt"}), ""};
  out.report = read_file(dir / "report.txt");
  return out;
}

}  // namespace pyrald::testing
