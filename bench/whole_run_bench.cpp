// Whole runs over generated decks: cases per second and report megabytes per
// second, and the peak memory after a short and a ten times longer deck (a
// streaming run does not grow with the number of cases).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "driver/driver.h"
#include "records/run_state.h"

namespace {

// Alternates the sized-rate case (24 schedule entries) with one at a tenth of
// the air rate, which runs the full 200-entry schedule.
void write_generated_deck(const std::string& path, int cases, bool full_schedule_only) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int k = 0; k < cases; ++k) {
    bool full = full_schedule_only || k % 2;
    std::fprintf(f, "GENERATED CASE %d\n0 0 %d 0\n", k + 1, k % 3 == 0 ? 1 : 0);
    std::fputs("1000 500 0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n", f);
    std::fputs(full ? "160 8 93.95 -1 0 0\n" : "160 8 0 -1 0 0\n", f);
    std::fputs("END\n", f);
  }
  std::fclose(f);
}

struct RunFigures {
  long report_bytes = 0;
};

std::string temp_path(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("pyrald-bench-" + std::to_string(::getpid()) + what)).string();
}

// Deck and report are files, as in a real run, so that the peak memory shows
// what the run itself holds.
RunFigures run_deck(const std::string& deck_path) {
  auto st = std::make_unique<pyrald::RunState>();
  std::string path = temp_path(".txt");
  std::filesystem::remove(path);
  st->units.deck = pyrald::InputUnit::open_old(deck_path, "input deck");
  st->units.report = pyrald::OutputUnit::create_new(path, true, "report file");
  st->units.scratch = pyrald::ScratchFile::create();
  st->cc.LUSCR = pyrald::kScratchUnit;
  st->cc.LUOUT = pyrald::kReportUnit;
  st->cc.LUPLT = pyrald::kPlotUnit;
  pyrald::DeckWarnings warnings;
  pyrald::run_cases(*st, warnings);
  st->write(st->cc.LUOUT, "(1H1)");
  st->units.report->close();
  st->units.scratch.close();
  RunFigures f;
  f.report_bytes = static_cast<long>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  return f;
}

long peak_rss_kb() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

void run_benchmark(benchmark::State& state, bool full_only) {
  const int cases = static_cast<int>(state.range(0));
  const std::string deck = temp_path(".dat");
  write_generated_deck(deck, cases, full_only);
  long bytes = 0;
  for (auto _ : state) bytes = run_deck(deck).report_bytes;
  std::filesystem::remove(deck);
  state.counters["cases/s"] = benchmark::Counter(static_cast<double>(cases) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  state.counters["report MB/s"] = benchmark::Counter(bytes / 1e6 * state.iterations(),
                                                     benchmark::Counter::kIsRate);
  state.counters["peak RSS kB"] = static_cast<double>(peak_rss_kb());
}

void BM_MixedDeck(benchmark::State& state) { run_benchmark(state, false); }
void BM_FullScheduleDeck(benchmark::State& state) { run_benchmark(state, true); }

BENCHMARK(BM_MixedDeck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullScheduleDeck)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
