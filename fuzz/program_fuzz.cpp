// The whole program: the option parser and run_program with --csv, --svg,
// --check and --sweep, in a fresh directory of its own for every input.
//
// Input: a count of arguments, the arguments, then the deck's bytes. Each
// argument is a byte that picks a word (options, file and directory names,
// sweep ranges), or, right after --vary or --jobs, free text: so every file
// the program makes lies inside the input's directory. Standard input holds
// answers to the prompts (the same names), standard output and standard error
// go to files there.
//
// Accepted outcomes: exit status 0, 1 or 2. Status 3 (an internal error), any
// exception out of run_program, a crash or a sanitizer report is a finding;
// so is a run of a deck that ends with status 0 or 1 without its stop
// message, status 1 without a warning, a deck check that ends with status 1,
// and a message about the deck wider than 80 columns.
#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/driver.h"
#include "file_contents.h"

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
  std::fprintf(stderr, "program_fuzz: %s\n%s\n", what, detail.c_str());
  std::abort();
}

constexpr const char* kWords[] = {
    "--csv",     "csv",       "--svg",   "svg",     "--check",          "--sweep",          "sweep",
    "--vary",    "PERM=250:750:3",       "DISCNT=0.05:0.15:2",         "OILPM(1)=20:40:2", "--jobs",
    "2",         "--quiet",   "-q",      "--",      "deck.dat",         "report.txt",       "plot.txt",
    "--help",    "--version", "-x",      "csv/inner", "deck.dat",       "report.txt",       "--force",
    "STRTUP=0:500:2",         "csv",     "svg",     "sweep",
};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];
constexpr unsigned char kFreeText = 0xff;
// A sweep of a few values per input keeps one input's runs short.
constexpr long kMostValues = 16;

struct Work {
  std::string base;
  Work() {
    base = (std::filesystem::temp_directory_path() / "pyrald-program-fuzz-XXXXXX").string();
    if (!::mkdtemp(base.data())) finding("cannot make a temporary directory", base);
  }
  ~Work() {
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }
};

const Work& work() {
  static const Work w;
  return w;
}

void write_file(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    finding("cannot write a file", path);
}

// The arguments the input gives, or false when it asks for more work than a
// fuzz run should take (a sweep of many values).
bool parse_input(std::string_view in, std::vector<std::string>& args, std::string_view& deck) {
  if (in.empty()) return false;
  const std::size_t count = static_cast<unsigned char>(in[0]) % 16;
  std::size_t at = 1;
  for (std::size_t k = 0; k < count && at < in.size(); ++k) {
    const unsigned char pick = static_cast<unsigned char>(in[at++]);
    const bool free_allowed = !args.empty() && (args.back() == "--vary" || args.back() == "--jobs");
    if (pick == kFreeText && free_allowed && at < in.size()) {
      const std::size_t length = static_cast<unsigned char>(in[at]);
      ++at;
      const std::size_t n = std::min(length, in.size() - at);
      args.emplace_back(in.substr(at, n));
      at += n;
      const std::string& v = args.back();
      const std::size_t colon = v.rfind(':');
      const std::string tail = colon == std::string::npos ? v : v.substr(colon + 1);
      if (!tail.empty() && tail.size() <= 9 && tail.find_first_not_of("0123456789") == std::string::npos &&
          std::stol(tail) > kMostValues)
        return false;
    } else {
      args.emplace_back(kWords[pick % kWordCount]);
    }
  }
  deck = at < in.size() ? in.substr(at) : std::string_view();
  return true;
}

// Whether word is among the options (not the value of one, nor after "--").
bool has(const std::vector<std::string>& args, const char* word) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--") return false;
    if (a == word) return true;
    if (a == "--csv" || a == "--svg" || a == "--sweep" || a == "--vary" || a == "--jobs") ++k;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view deck;
  if (!parse_input(std::string_view(reinterpret_cast<const char*>(data), size), args, deck)) return -1;

  static long input = 0;
  const std::string dir = work().base + "/" + std::to_string(++input);
  std::filesystem::create_directory(dir);
  write_file(dir + "/deck.dat", deck);
  write_file(dir + "/answers", "deck.dat\nreport.txt\nplot.txt\n");

  // The program's standard streams for the run, then back to the harness's.
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved[3] = {::dup(0), ::dup(1), ::dup(2)};
  const std::string out_path = dir + "/stdout", err_path = dir + "/stderr";
  const int in_fd = ::open((dir + "/answers").c_str(), O_RDONLY),
            out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
            err_fd = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in_fd < 0 || out_fd < 0 || err_fd < 0) finding("cannot open the run's streams", dir);
  ::dup2(in_fd, 0);
  ::dup2(out_fd, 1);
  ::dup2(err_fd, 2);
  ::__fpurge(stdin);
  std::clearerr(stdin);
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  int status = -1;
  try {
    status = pyrald::run_program(args);
  } catch (...) {
    status = -2;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::filesystem::current_path(cwd);
  for (int fd = 0; fd < 3; ++fd) {
    ::dup2(saved[fd], fd);
    ::close(saved[fd]);
  }
  ::__fpurge(stdin);
  std::clearerr(stdin);
  for (int fd : {in_fd, out_fd, err_fd}) ::close(fd);
  const std::string err = file_contents(err_path);
  std::string command;
  for (const std::string& a : args) command += "'" + a + "' ";
  const std::string detail = command + "\n" + err;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  if (status == -2) finding("an exception left run_program", detail);
  if (status < 0 || status > 2) finding("exit status other than 0, 1 or 2", std::to_string(status) + " " + detail);
  const bool info = has(args, "--help") || has(args, "--version");
  const bool check = has(args, "--check"), sweep = has(args, "--sweep");
  if (!info && check && status == 1) finding("a deck check ended with status 1", detail);
  const std::string stop = "\r\nExecution terminated : NORMAL STOP\r\n";
  const bool plain_run = !info && !check && !sweep;
  if (plain_run && status != 2 && (err.size() < stop.size() || err.compare(err.size() - stop.size(), stop.size(), stop) != 0))
    finding("a run that ended without its stop message", detail);
  if (status == 1 && err.find(": warning: ") == std::string::npos && err.find("warning:") == std::string::npos)
    finding("status 1 without a warning", detail);
  for (std::size_t at = 0, nl; (nl = err.find('\n', at)) != std::string::npos; at = nl + 1)
    if (err.compare(at, 16, "pyrald: deck.dat") == 0 && nl - at > 80) finding("a deck message wider than 80", detail);
  return 0;
}
