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

#include "driver/options.h"
#include "driver/sweep.h"

namespace {

namespace fs = std::filesystem;

fs::path bench_dir() {
  return fs::temp_directory_path() / ("pyrald-sweep-bench-" + std::to_string(::getpid()));
}

// Ten 25-year economic cases with a loan, price records and a capital
// schedule; the reservoir differs from case to case.
std::string write_deck() {
  fs::create_directories(bench_dir());
  const std::string path = (bench_dir() / "deck.dat").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int k = 0; k < 10; ++k) {
    std::fprintf(f, "SWEPT CASE %d\n0 0 0 1\n", k + 1);
    std::fprintf(f, "%d 500 0\n%d %d 0.3\n0.7 0 0.3\n25 100 1.05 1.0\n160 8 0 -1 0 0\n", 900 + 50 * k, 15 + k,
                 300 + 40 * k);
    std::fprintf(f, "ECONOMICS OF CASE %d\n", k + 1);
    std::fputs("25 42 8 1 1 1 1 1 0 0 1\n25. 12. 3 8\n0 0 0 0 0 0\n0 0 0 0 0\n3. 100. 0.1\n1 0 1 0\n", f);
    std::fputs("0.1 0.04 0.125 0.046 0.46 0.1 5. 0.06\n0.3 0 0 1985 0\n0 0 0\n0.03 0.04 0.02 0 0 0\n", f);
    std::fputs("10*1. 15*0.\n24 30 36\n15000 18000 21000\n2.5 3 3.5\n0.05 0.06 0.07\n", f);
    std::fputs("1 100000 120000 140000\n1 40000 50000 60000\nEND\n", f);
  }
  std::fclose(f);
  return path;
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

int cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

// The figure asked for: the same sweep with one job and with every core, best
// of three each.
int main() {
  const std::string deck = write_deck();
  double one = 1e300, all = 1e300;
  for (int n = 0; n < 3; ++n) {
    one = std::min(one, sweep_seconds(deck, 1, n));
    all = std::min(all, sweep_seconds(deck, cores(), n));
  }
  fs::remove_all(bench_dir());
  std::printf("sweep of 10 cases x 5 inputs x 9 values (%.0f case runs), best of 3:\n", kRuns);
  std::printf("  --jobs 1   %8.3f s  %8.0f runs/s\n", one, kRuns / one);
  std::printf("  --jobs %-3d %8.3f s  %8.0f runs/s\n", cores(), all, kRuns / all);
  std::printf("  speed-up   %8.2f times on %d cores\n", one / all, cores());
  return 0;
}
