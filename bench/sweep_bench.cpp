// The sensitivity sweep on a 10-case economic deck, five inputs over nine
// values each (460 case runs with the base runs): seconds and runs per second
// with one job and with one job per core, and the speed-up between them.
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
  return 0;
}
