// Whole runs over generated decks, each measured side by side with a copy of
// its own report (the report file read and written again in large blocks, as
// cp does), and the peak memory of a short and a very long deck: a run
// streams its deck and report, so the two stay the same. Then the same runs
// with the exports (--csv, --svg, --html, all three), each beside a copy of
// every file it wrote, and the peak memory of --html.
//
//   pyrald_bench [--cases N] [--repeat R] [--memory-cases N] [--no-memory] [--no-exports] [--writer-only]
//
// --writer-only prints the writer's own figure and nothing else (a quick look
// while the writer is worked on, and a short run to profile).
// Each deck runs with --jobs 1 and with one job per core. "read %" is the
// share of the run's wall time the calling thread was busy (on the CPU): it
// reads the deck and runs ahead of the workers (and helps them when they
// fall behind); near 100 % it is what holds the run back.
//
// Every run is a whole program run (the same entry as the command line) in a
// child process of its own, so that its time and peak memory are its alone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/driver.h"
#include "io/units.h"
#include "io/writer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- decks

// The reservoir records of a case: rate as sized, or a tenth of the sized air
// rate, which runs the whole 200-entry schedule. IWRIT varies the summary.
void reservoir_case(std::FILE* f, int k, bool full_schedule, int iecon) {
  std::fprintf(f, "GENERATED CASE %d\n0 0 %d %d\n", k + 1, k % 3 == 0 ? 1 : 0, iecon);
  std::fputs("1000 500 0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n", f);
  std::fputs(full_schedule ? "160 8 93.95 -1 0 0\n" : "160 8 0 -1 0 0\n", f);
}

// Half of the cases as sized, half with the full schedule.
void mixed_reservoir_deck(std::FILE* f, int cases) {
  for (int k = 0; k < cases; ++k) {
    reservoir_case(f, k, k % 2 == 1, 0);
    std::fputs("END\n", f);
  }
}

void full_schedule_deck(std::FILE* f, int cases) {
  for (int k = 0; k < cases; ++k) {
    reservoir_case(f, k, true, 0);
    std::fputs("END\n", f);
  }
}

// The heaviest case there is: 50 project years of economics with the full
// print (mean-value table, rate-of-return trace, five yearly blocks), a loan,
// price records, capital schedules and patterns started over 25 years; no
// plots.
void economic_deck(std::FILE* f, int cases) {
  for (int k = 0; k < cases; ++k) {
    std::fprintf(f, "ECONOMIC CASE %d\n0 0 0 1\n", k + 1);
    std::fputs("1000 500 0\n20 500 0.3\n0.7 0 0.3\n25 100 1.05 1.0\n160 8 93.95 -1 0 0\n", f);
    std::fprintf(f, "ECONOMICS OF CASE %d: 50 YEARS, FULL PRINT\n", k + 1);
    std::fputs("50 42 8 2 1 1 1 1 1 0 1\n25. 12. 3 8\n0 0 0 0 0 0\n0 0 0 0 0\n6. 500. 0.1\n1 0 1 0\n", f);
    std::fprintf(f, "0.1 0.04 0.125 0.046 0.46 0.1 %s 0.06\n", k % 2 ? "0." : "7.");
    std::fputs("0.3 0 0 1985 0\n10 0 0\n0.03 0.04 0.02 0 0 0\n25*1. 25*0.\n", f);
    std::fputs("24 30 36\n15000 18000 21000\n2.5 3 3.5\n0.05 0.06 0.07\n", f);
    std::fputs("1 100000 120000 140000\n1 40000 50000 60000\nEND\n", f);
  }
}

struct Deck {
  const char* name;
  std::function<void(std::FILE*, int)> generate;
  bool runs;  // false for a deck whose steps are not part of the program
};

const std::vector<Deck>& decks() {
  static const std::vector<Deck> all = {
      {"reservoir, mixed", mixed_reservoir_deck, true},
      {"full schedules", full_schedule_deck, true},
      {"economic, IPRTEC = 2", economic_deck, true},
  };
  return all;
}

// ---------------------------------------------------------------- runs

std::string temp_path(const std::string& what) {
  return (fs::temp_directory_path() / ("pyrald-bench-" + std::to_string(::getpid()) + "-" + what)).string();
}

void write_deck(const Deck& deck, const std::string& path, int cases) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    std::exit(2);
  }
  deck.generate(f, cases);
  if (std::fclose(f) != 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
}

struct RunFigures {
  double seconds = 0;
  long peak_kb = 0;
  long report_bytes = 0;
  double calling_thread_seconds = 0;  // CPU time of the thread that ran the program
};

double thread_cpu_seconds() {
  struct timespec t {};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One whole run in a child process, console output discarded; 'extra'
// goes before the deck's name (the exports' options).
RunFigures run_whole(const std::string& deck, const std::string& report, unsigned jobs,
                     const std::vector<std::string>& extra = {}) {
  fs::remove(report);
  int busy[2];
  if (::pipe(busy) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    ::close(busy[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<std::string> args = {"--jobs", std::to_string(jobs)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {deck, report});
    const int status = pyrald::run_program(args);
    const double cpu = thread_cpu_seconds();
    if (::write(busy[1], &cpu, sizeof cpu) != static_cast<ssize_t>(sizeof cpu)) ::_exit(2);
    ::_exit(status);
  }
  ::close(busy[1]);
  RunFigures r;
  if (::read(busy[0], &r.calling_thread_seconds, sizeof r.calling_thread_seconds) !=
      static_cast<ssize_t>(sizeof r.calling_thread_seconds))
    r.calling_thread_seconds = 0;
  ::close(busy[0]);
  int status = 0;
  struct rusage ru {};
  ::wait4(pid, &status, 0, &ru);
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.peak_kb = ru.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "pyrald_bench: the run of %s ended with status %d\n", deck.c_str(),
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::exit(2);
  }
  r.report_bytes = static_cast<long>(fs::file_size(report));
  return r;
}

// Reads from and writes to new file in 128 KiB blocks, as cp does.
double copy_file(const std::string& from, const std::string& to) {
  fs::remove(to);
  std::vector<char> block(128 * 1024);
  const auto start = Clock::now();
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (in < 0 || out < 0) {
    std::perror("copy");
    std::exit(2);
  }
  for (;;) {
    const ssize_t n = ::read(in, block.data(), block.size());
    if (n <= 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, block.data() + done, static_cast<std::size_t>(n - done));
      if (w <= 0) {
        std::perror("copy");
        std::exit(2);
      }
      done += w;
    }
  }
  ::close(in);
  ::close(out);
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  fs::remove(to);
  return s;
}

void time_deck(const Deck& deck, int cases, int repeat, unsigned jobs) {
  const std::string deck_path = temp_path("deck.dat"), report = temp_path("report.txt"),
                    copy = temp_path("copy.txt");
  write_deck(deck, deck_path, cases);
  double run = 1e30, cp = 1e30, busy = 0;
  long bytes = 0;
  for (int k = 0; k < repeat; ++k) {  // best of each, taken turn about
    const RunFigures r = run_whole(deck_path, report, jobs);
    if (r.seconds < run) busy = r.calling_thread_seconds / r.seconds;  // of the best run
    run = std::min(run, r.seconds);
    bytes = r.report_bytes;
    cp = std::min(cp, copy_file(report, copy));
  }
  fs::remove(report);
  fs::remove(deck_path);
  const double mb = bytes / 1e6;
  std::printf("%-22s %4u %8d %9.1f %10.0f %10.1f %10.4f %10.4f %8.1f %7.0f\n", deck.name, jobs, cases, mb,
              cases / run, mb / run, run, cp, run / cp, 100 * busy);
  std::fflush(stdout);
}

long peak_memory(const Deck& deck, int cases, unsigned jobs, const std::vector<std::string>& extra = {}) {
  const std::string deck_path = temp_path("deck.dat"), report = temp_path("report.txt");
  write_deck(deck, deck_path, cases);
  const RunFigures r = run_whole(deck_path, report, jobs, extra);
  fs::remove(report);
  fs::remove(deck_path);
  return r.peak_kb;
}

// ---------------------------------------------------------------- exports

struct ExportSet {
  const char* name;
  std::vector<const char*> options;  // each takes a directory
};

const std::vector<ExportSet>& export_sets() {
  static const std::vector<ExportSet> all = {
      {"--csv", {"--csv"}}, {"--svg", {"--svg"}}, {"--html", {"--html"}}, {"all three", {"--csv", "--svg", "--html"}}};
  return all;
}

// The options of an export set, each directory in 'out'.
std::vector<std::string> export_args(const ExportSet& set, const std::string& out) {
  std::vector<std::string> args;
  for (const char* o : set.options) {
    args.push_back(o);
    args.push_back((fs::path(out) / (std::string(o).substr(2))).string());
  }
  return args;
}

// Every file of the run (the report and the exports) copied as cp copies
// them: the time, and the bytes.
double copy_outputs(const std::string& report, const std::string& out, long& bytes) {
  const std::string copies = temp_path("copies");
  fs::remove_all(copies);
  fs::create_directories(copies);
  bytes = static_cast<long>(fs::file_size(report));
  double s = copy_file(report, (fs::path(copies) / "report").string());
  int k = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    bytes += static_cast<long>(e.file_size());
    s += copy_file(e.path().string(), (fs::path(copies) / std::to_string(k++)).string());
  }
  fs::remove_all(copies);
  return s;
}

void time_exports(const Deck& deck, const ExportSet& set, int cases, int repeat, unsigned jobs) {
  const std::string deck_path = temp_path("deck.dat"), report = temp_path("report.txt"), out = temp_path("out");
  write_deck(deck, deck_path, cases);
  double run = 1e30, cp = 1e30;
  long bytes = 0;
  for (int k = 0; k < repeat; ++k) {  // best of each, taken turn about
    fs::remove_all(out);
    const RunFigures r = run_whole(deck_path, report, jobs, export_args(set, out));
    run = std::min(run, r.seconds);
    cp = std::min(cp, copy_outputs(report, out, bytes));
  }
  fs::remove_all(out);
  fs::remove(report);
  fs::remove(deck_path);
  const double mb = bytes / 1e6;
  std::printf("%-22s %-9s %4u %8d %9.1f %10.0f %10.4f %10.4f %8.1f\n", deck.name, set.name, jobs, cases, mb,
              cases / run, run, cp, run / cp);
  std::fflush(stdout);
}

// The writer alone: records of the pattern report's widest real layout put
// to a unit that keeps its records, per real field; the best of a few passes,
// so that a moment's load on the machine does not count.
void print_writer_figure() {
  const int records = 200000, per_record = 10, passes = 5;
  double best_ns = 1e30;
  for (int pass = 0; pass < passes; ++pass) {
    pyrald::Units units;
    units.report = pyrald::OutputUnit::recording("report", true);
    pyrald::Writer w(units);
    float v[per_record];
    for (int k = 0; k < per_record; ++k) v[k] = 1234.5678f / (k + 1);
    const auto start = Clock::now();
    for (int r = 0; r < records; ++r) {
      v[r % per_record] += 0.25f;
      w.write(pyrald::kReportUnit, "(1X,F8.2,F10.4,F10.1,F9.3,F10.2,F10.1,F8.4,F10.2,F9.1,F10.3)", v[0], v[1],
              v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
      if (r % 1000 == 999) units.report = pyrald::OutputUnit::recording("report", true);  // bounded memory
    }
    best_ns = std::min(best_ns, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
  }
  std::printf("writer: %.1f ns per real field (%d records of %d F fields, kept in memory; best of %d)\n\n",
              best_ns / (records * per_record), records, per_record, passes);
}

}  // namespace

int main(int argc, char** argv) {
  int cases = 2000, repeat = 3, memory_cases = 100000;
  bool memory = true, writer_only = false, exports = true;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--cases" && k + 1 < argc) cases = std::atoi(argv[++k]);
    else if (a == "--repeat" && k + 1 < argc) repeat = std::atoi(argv[++k]);
    else if (a == "--memory-cases" && k + 1 < argc) memory_cases = std::atoi(argv[++k]);
    else if (a == "--no-memory") memory = false;
    else if (a == "--no-exports") exports = false;
    else if (a == "--writer-only") writer_only = true;
    else {
      std::fprintf(stderr,
                   "usage: pyrald_bench [--cases N] [--repeat R] [--memory-cases N] [--no-memory] [--no-exports] "
                   "[--writer-only]\n");
      return 2;
    }
  }
  cases = std::max(cases, 1);
  repeat = std::max(repeat, 1);
  if (writer_only) {
    print_writer_figure();
    return 0;
  }

  std::printf("whole runs, best of %d; copy = the same report read and written again in 128 KiB blocks\n\n",
              repeat);
  print_writer_figure();
  const unsigned all_cores = std::max(1u, std::thread::hardware_concurrency());
  std::printf("%-22s %4s %8s %9s %10s %10s %10s %10s %8s %7s\n", "deck", "jobs", "cases", "report MB", "cases/s",
              "MB/s", "run s", "copy s", "x copy", "read %");
  for (const Deck& d : decks()) {
    if (!d.runs) {
      std::printf("%-22s (not run yet: its steps are not part of the program)\n", d.name);
      continue;
    }
    time_deck(d, cases, repeat, 1);
    if (all_cores > 1) time_deck(d, cases, repeat, all_cores);
  }
  if (memory) {
    const Deck& d = decks().front();
    for (unsigned jobs : {1u, all_cores}) {
      std::printf("\npeak memory (%s, --jobs %u): ", d.name, jobs);
      std::fflush(stdout);
      const long small = peak_memory(d, 1000, jobs);
      std::printf("%d cases %ld kB, ", 1000, small);
      std::fflush(stdout);
      const long large = peak_memory(d, memory_cases, jobs);
      std::printf("%d cases %ld kB", memory_cases, large);
      if (all_cores == 1) break;
    }
    std::printf("\n");
  }
  if (exports) {
    std::printf("\nwith exports; copy = the report and every export file, each read and written again\n\n");
    std::printf("%-22s %-9s %4s %8s %9s %10s %10s %10s %8s\n", "deck", "exports", "jobs", "cases", "files MB",
                "cases/s", "run s", "copy s", "x copy");
    for (const Deck& d : decks()) {
      if (!d.runs || &d == &decks()[1]) continue;  // the full schedules draw as the mixed deck does
      for (const ExportSet& set : export_sets()) {
        time_exports(d, set, cases, repeat, 1);
        if (all_cores > 1) time_exports(d, set, cases, repeat, all_cores);
      }
    }
    if (memory) {
      const Deck& d = decks().front();
      const std::string out = temp_path("out");
      const std::vector<std::string> html = export_args(export_sets()[2], out);
      std::printf("\npeak memory with --html (%s, --jobs %u): ", d.name, all_cores);
      std::fflush(stdout);
      for (int n : {1000, memory_cases / 10, memory_cases}) {
        fs::remove_all(out);
        std::printf("%d cases %ld kB%s", n, peak_memory(d, n, all_cores, html), n == memory_cases ? "" : ", ");
        std::fflush(stdout);
      }
      fs::remove_all(out);
      std::printf("\n");
    }
  }
  return 0;
}
