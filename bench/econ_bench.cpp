// The heaviest case there is: 50 project years of economics with the full
// print option (mean-value table, rate-of-return trace, five yearly blocks).
// Prints cases per second and report megabytes per second beside the rate of
// copying the same report bytes from file to file, and the peak memory after
// a short and a ten times longer deck.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "records/run_state.h"

namespace {

std::string temp_path(const char* what) {
  return (std::filesystem::temp_directory_path() / ("pyrald-econ-bench-" + std::to_string(::getpid()) + what))
      .string();
}

// The worked reservoir with 50 project years of economics: a loan, price
// records, capital schedules and patterns started over 25 years.
void write_econ_deck(const std::string& path, int cases) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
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
  std::fclose(f);
}

long run_deck(const std::string& deck_path, const std::string& report_path) {
  auto st = std::make_unique<pyrald::RunState>();
  std::filesystem::remove(report_path);
  st->units.deck = pyrald::InputUnit::open_old(deck_path, "input deck");
  st->units.report = pyrald::OutputUnit::create_new(report_path, true, "report file");
  st->units.scratch = pyrald::ScratchFile::create();
  st->cc.LUSCR = pyrald::kScratchUnit;
  st->cc.LUOUT = pyrald::kReportUnit;
  st->cc.LUPLT = pyrald::kPlotUnit;
  pyrald::DeckWarnings warnings;
  pyrald::run_cases(*st, warnings);
  st->write(st->cc.LUOUT, "(1H1)");
  st->units.report->close();
  st->units.scratch.close();
  return static_cast<long>(std::filesystem::file_size(report_path));
}

// Seconds to copy a file's bytes to another file through a buffer, as a
// floor for writing that much report.
double copy_seconds(const std::string& from, const std::string& to) {
  const auto t0 = std::chrono::steady_clock::now();
  std::FILE* in = std::fopen(from.c_str(), "rb");
  std::FILE* out = std::fopen(to.c_str(), "wb");
  std::vector<char> buf(1 << 16);
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), in)) > 0;) std::fwrite(buf.data(), 1, n, out);
  std::fclose(in);
  std::fclose(out);
  std::filesystem::remove(to);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FiftyYearEconomicDeck(benchmark::State& state) {
  const int cases = static_cast<int>(state.range(0));
  const std::string deck = temp_path(".dat"), report = temp_path(".txt");
  write_econ_deck(deck, cases);
  long bytes = 0;
  for (auto _ : state) bytes = run_deck(deck, report);
  double copy = 0;
  for (int k = 0; k < 5; ++k) copy += copy_seconds(report, temp_path(".copy"));
  copy /= 5;
  std::filesystem::remove(report);
  std::filesystem::remove(deck);
  state.counters["cases/s"] =
      benchmark::Counter(static_cast<double>(cases) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["report MB/s"] = benchmark::Counter(bytes / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["copy MB/s"] = bytes / 1e6 / copy;
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  state.counters["peak RSS kB"] = static_cast<double>(ru.ru_maxrss);
}

BENCHMARK(BM_FiftyYearEconomicDeck)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
