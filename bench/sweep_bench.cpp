// The sensitivity sweep on a 10-case economic deck, five inputs over nine
// values each (460 case runs with the base runs): seconds and runs per second
// with one job and with one job per core, and the speed-up between them.
// Then a deck of 1,000 such cases, two inputs over nine values each: runs per
// second and the sweep beside a copy of the files it wrote.
#include <algorithm>
#include <chrono>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/options.h"
#include "studies/sweep_command.h"
#include "long_study_deck.h"
#include "ten_case_deck.h"

namespace {

namespace fs = std::filesystem;

fs::path bench_dir() {
  return fs::temp_directory_path() / ("pyrald-sweep-bench-" + std::to_string(::getpid()));
}

double sweep_seconds(const std::string& deck, int jobs, int n) {
  pyrald::RunOptions o;
  o.files = {deck};
  o.vary = {"PERM=200:800:9", "PORO=0.2:0.36:9", "OILPM(1)=20:40:9", "DISCNT=0.05:0.15:9",
            "TANPM(1)=80000:160000:9"};
  o.jobs = jobs;
  o.sweep_dir = (bench_dir() / ("out-" + std::to_string(jobs) + "-" + std::to_string(n))).string();
  std::FILE* sink = std::fopen("/dev/null", "w");
  const auto t0 = std::chrono::steady_clock::now();
  const int status = pyrald::run_sweep(o, sink);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::fclose(sink);
  if (status != 0) std::fprintf(stderr, "sweep ended with status %d\n", status);
  fs::remove_all(o.sweep_dir);
  return s;
}

constexpr double kRuns = 10 + 10 * 5 * 9;

// The 1,000-case row, best of 3 with one job and with every core, each
// sweep followed by a copy of its directory.
void long_deck_row() {
  constexpr int kCases = 1000;
  constexpr double kLongRuns = kCases + kCases * 2 * 9;
  const std::string deck = pyrald_bench::write_long_deck(bench_dir(), "SWEPT", kCases);
  const fs::path out = bench_dir() / "long";
  std::printf("sweep of %d cases x 2 inputs x 9 values (%.0f case runs), best of 3:\n", kCases, kLongRuns);
  for (int jobs : {1, pyrald_bench::cores()}) {
    double run = 1e300, cp = 1e300;
    bool copied = true;
    for (int n = 0; n < 3; ++n) {
      fs::remove_all(out);
      pyrald::RunOptions o;
      o.files = {deck};
      o.vary = {"PERM=200:800:9", "OILPM(1)=20:40:9"};
      o.jobs = jobs;
      o.sweep_dir = out.string();
      std::FILE* sink = std::fopen("/dev/null", "w");
      const auto t0 = std::chrono::steady_clock::now();
      const int status = pyrald::run_sweep(o, sink);
      run = std::min(run, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      std::fclose(sink);
      if (status != 0) std::fprintf(stderr, "sweep ended with status %d\n", status);
      cp = std::min(cp, pyrald_bench::copy_directory_seconds(out, copied));
    }
    std::printf("  --jobs %-3d %8.3f s  %8.0f runs/s   copy of its files %7.3f s   %6.1f x the copy%s\n", jobs, run,
                kLongRuns / run, cp, run / cp, copied ? "" : " (copy failed)");
  }
  fs::remove_all(out);
}

}  // namespace

// The figure asked for: the same sweep with one job and with every core, best
// of three each.
int main() {
  const std::string deck = pyrald_bench::write_ten_case_deck(bench_dir(), "SWEPT");
  double one = 1e300, all = 1e300;
  for (int n = 0; n < 3; ++n) {
    one = std::min(one, sweep_seconds(deck, 1, n));
    all = std::min(all, sweep_seconds(deck, pyrald_bench::cores(), n));
  }
  fs::remove_all(bench_dir());
  std::printf("sweep of 10 cases x 5 inputs x 9 values (%.0f case runs), best of 3:\n", kRuns);
  std::printf("  --jobs 1   %8.3f s  %8.0f runs/s\n", one, kRuns / one);
  std::printf("  --jobs %-3d %8.3f s  %8.0f runs/s\n", pyrald_bench::cores(), all, kRuns / all);
  std::printf("  speed-up   %8.2f times on %d cores\n", one / all, pyrald_bench::cores());
  long_deck_row();
  fs::remove_all(bench_dir());
  return 0;
}
