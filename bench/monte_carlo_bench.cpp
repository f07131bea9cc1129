// The Monte Carlo run on the 10-case economic benchmark deck (the sweep
// benchmark's): samples per second with one job and with one job per core,
// for the economic draws alone (each sample restarts after the pattern) and
// with a reservoir input drawn (each sample runs the whole case); both with
// the files written and, for the economic draws, into a sink that keeps
// nothing (the sampling alone). Then a deck of 1,000 such cases with every
// core: samples per second should not fall with the number of cases, and
// the run beside a copy of the files it wrote.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "studies/monte_carlo.h"
#include "studies/monte_carlo_command.h"
#include "long_study_deck.h"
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
  o.samples = static_cast<std::uint64_t>(samples);
  o.seed = 1;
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

// The 1,000-case row: the whole command with one job per core, best of 3,
// each run followed by a copy of its directory.
void long_deck_row() {
  constexpr int kCases = 1000;
  constexpr long long kSamples = 1000;
  const std::string deck = pyrald_bench::write_long_deck(bench_dir(), "SAMPLED", kCases);
  const fs::path out = bench_dir() / "long";
  double run = 1e300, cp = 1e300;
  bool copied = true;
  for (int n = 0; n < 3; ++n) {
    fs::remove_all(out);
    pyrald::RunOptions o;
    o.files = {deck};
    o.monte_carlo_dir = out.string();
    o.samples = kSamples;
    o.seed = 1;
    o.quiet = true;
    std::FILE* sink = std::fopen("/dev/null", "w");
    const auto t0 = std::chrono::steady_clock::now();
    const int status = pyrald::run_monte_carlo_command(o, sink);
    run = std::min(run, seconds_since(t0));
    std::fclose(sink);
    if (status != 0) std::fprintf(stderr, "run ended with status %d\n", status);
    cp = std::min(cp, pyrald_bench::copy_directory_seconds(out, copied));
  }
  fs::remove_all(out);
  const double samples = static_cast<double>(kCases) * kSamples;
  std::printf("Monte Carlo of a %d-case economic deck, %lld samples a case, best of 3:\n", kCases, kSamples);
  line("economic draws, samples.csv and summary", pyrald_bench::cores(), samples, run);
  std::printf("  copy of its files %8.3f s   run %6.1f x the copy%s\n", cp, run / cp, copied ? "" : " (copy failed)");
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
  long_deck_row();
  fs::remove_all(bench_dir());
  return 0;
}
