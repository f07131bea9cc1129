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

#include "studies/monte_carlo.h"
#include "studies/monte_carlo_command.h"
#include "ten_case_deck.h"
#include "cli/options.h"

namespace {

namespace fs = std::filesystem;

fs::path bench_dir() {
  return fs::temp_directory_path() / ("pyrald-monte-carlo-bench-" + std::to_string(::getpid()));
}

struct NullSink : pyrald::MonteCarloSink {
  void start(const std::vector<std::string>&) override {}
  void start_case(const pyrald::MonteCarloCase&) override {}
  void sample(const pyrald::MonteCarloCase&, long long, std::span<const float>, const pyrald::SweepOutcome&) override {}
  void end_case(const pyrald::MonteCarloCase&) override {}
};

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
  const std::string deck = pyrald_bench::write_ten_case_deck(bench_dir(), "SAMPLED");
  const long long econ = 20000, whole = 2000;  // samples per case
  std::printf("Monte Carlo of the 10-case economic deck, best of 3:\n");
  for (int jobs : {1, pyrald_bench::cores()}) {
    line("economic draws, no files", jobs, 10.0 * econ, best_of_3([&] { return sampling_seconds(deck, jobs, econ); }));
    line("economic draws, samples.csv and summary", jobs, 10.0 * econ,
         best_of_3([&] { return command_seconds(deck, jobs, econ, {}); }));
    line("with PERM drawn: whole case per sample", jobs, 10.0 * whole,
         best_of_3([&] { return command_seconds(deck, jobs, whole, {"PERM=triangular(200,400,800)"}); }));
  }
  fs::remove_all(bench_dir());
  return 0;
}
