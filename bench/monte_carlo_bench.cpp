// The Monte Carlo run on the 10-case economic benchmark deck (the sweep
// benchmark's): samples per second with one job and with one job per core,
// for the economic draws alone (each sample restarts after the pattern) and
// with a reservoir input drawn (each sample runs the whole case); both with
// the files written and, for the economic draws, into a sink that keeps
// nothing (the sampling alone).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "driver/monte_carlo.h"
#include "driver/options.h"

namespace {

namespace fs = std::filesystem;

fs::path bench_dir() {
  return fs::temp_directory_path() / ("pyrald-monte-carlo-bench-" + std::to_string(::getpid()));
}

std::string write_deck() {
  fs::create_directories(bench_dir());
  const std::string path = (bench_dir() / "deck.dat").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int k = 0; k < 10; ++k) {
    std::fprintf(f, "SAMPLED CASE %d\n0 0 0 1\n", k + 1);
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

struct NullSink : pyrald::MonteCarloSink {
  void start(const std::vector<std::string>&) override {}
  void start_case(const pyrald::MonteCarloCase&) override {}
  void sample(const pyrald::MonteCarloCase&, long long, std::span<const float>, const pyrald::SweepOutcome&) override {}
  void end_case(const pyrald::MonteCarloCase&) override {}
};

int cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The whole command, files included.
double command_seconds(const std::string& deck, int jobs, long long samples, const std::vector<std::string>& dists) {
  static int run = 0;
  pyrald::RunOptions o;
  o.files = {deck};
  o.monte_carlo_dir = (bench_dir() / ("out-" + std::to_string(run++))).string();
  o.samples = std::to_string(samples);
  o.seed = "1";
  o.dists = dists;
  o.jobs = jobs;
  o.quiet = true;
  std::FILE* sink = std::fopen("/dev/null", "w");
  const auto t0 = std::chrono::steady_clock::now();
  const int status = pyrald::run_monte_carlo_command(o, sink);
  const double s = seconds_since(t0);
  std::fclose(sink);
  if (status != 0) std::fprintf(stderr, "run ended with status %d\n", status);
  fs::remove_all(o.monte_carlo_dir);
  return s;
}

double sampling_seconds(const std::string& deck, int jobs, long long samples) {
  pyrald::MonteCarloPlan plan;
  std::string error;
  pyrald::make_monte_carlo_plan(samples, 1, {}, plan, error);
  plan.jobs = jobs;
  NullSink sink;
  pyrald::DeckWarnings w;
  const auto t0 = std::chrono::steady_clock::now();
  pyrald::run_monte_carlo(deck, plan, sink, w);
  return seconds_since(t0);
}

template <typename F>
double best_of_3(F f) {
  double best = 1e300;
  for (int n = 0; n < 3; ++n) best = std::min(best, f());
  return best;
}

void line(const char* what, int jobs, double samples, double s) {
  std::printf("  %-44s --jobs %-3d %8.3f s  %9.0f samples/s\n", what, jobs, s, samples / s);
}

}  // namespace

int main() {
  const std::string deck = write_deck();
  const long long econ = 20000, whole = 2000;  // samples per case
  std::printf("Monte Carlo of the 10-case economic deck, best of 3:\n");
  for (int jobs : {1, cores()}) {
    line("economic draws, no files", jobs, 10.0 * econ, best_of_3([&] { return sampling_seconds(deck, jobs, econ); }));
    line("economic draws, samples.csv and summary", jobs, 10.0 * econ,
         best_of_3([&] { return command_seconds(deck, jobs, econ, {}); }));
    line("with PERM drawn: whole case per sample", jobs, 10.0 * whole,
         best_of_3([&] { return command_seconds(deck, jobs, whole, {"PERM=triangular(200,400,800)"}); }));
  }
  fs::remove_all(bench_dir());
  return 0;
}
