// What the threads of a run do when something goes wrong on one of them,
// stepped into at the points a real run cannot be made to reach on demand: a
// case that was learned to start from the wrong records, a worker out of
// memory, a second stop signal, a Monte Carlo run stopped in the middle of a
// wave; and how many threads fit a memory limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "export/csv_writer.h"
#include "export/html_report.h"
#include "export/monte_carlo_export.h"
#include "export/summary_table.h"
#include "studies/monte_carlo_files.h"
#include "studies/sample_spill.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "io/stop_signal.h"
#include "records/run_state.h"
#include "run/case_exports.h"
#include "run/case_loop.h"
#include "run/deck_warnings.h"
#include "run/parallel_cases.h"
#include "run/thread_memory.h"
#include "studies/monte_carlo.h"
#include "studies/sweep.h"
#include "studies/sweep_plan.h"
#include "support/deck_cases.h"
#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

const fs::path kExamples = fs::path(PYRALD_SOURCE_DIR) / "examples";

// Exports made of each case where it runs: its summary row and its HTML
// section (charts included), collected in the order they are written.
struct TextPiece final : CaseExportPiece {
  std::string text;
};
CaseExports collecting_exports(std::string& into) {
  CaseExports e;
  e.make = [](const CaseIdentity& id, const RunState& st) {
    auto piece = std::make_unique<TextPiece>();
    CsvRows row;
    write_summary_row(*CsvFile::record(row), id, st, MeasureSettings{});
    piece->text = row.bytes + html_case_section(id, st);
    return std::unique_ptr<CaseExportPiece>(std::move(piece));
  };
  e.write = [&into](const CaseExportPiece& p) { into += static_cast<const TextPiece&>(p).text; };
  return e;
}

// A plain run of deck in this process, its report as it would be written
// and then what its exports wrote; jobs 1 is the case loop on one thread.
// scratch_bytes, when given, learns the bytes written to the scratch file.
std::string report_of(const TempDir& dir, const std::string& deck, unsigned jobs, const ParallelRunSeams* seams = nullptr,
                      unsigned long long* scratch_bytes = nullptr) {
  auto st = testing::in_memory_run(dir.path(), deck);
  DeckWarnings warnings;
  std::string exported;
  const CaseExports exports = collecting_exports(exported);
  if (jobs > 1) run_cases_in_parallel(*st, warnings, {}, jobs, true, seams, exports);
  else run_cases(*st, warnings, with_exports({}, exports));
  st->write(st->cc.LUOUT, "(1H1)");
  const std::string report = st->units.report->contents();
  if (scratch_bytes) *scratch_bytes = st->units.scratch.out->bytes();
  st->units.scratch.close();
  EXPECT_GT(exported.size(), 0u);
  return report + "\n-- exports --\n" + exported;
}

// Cases that leave the initial pressure out (",," keeps the case before's)
// after one that gives it, among economic cases.
std::string deck_that_carries() {
  std::string deck;
  const std::string econ = read_file(kExamples / "economics_unprofitable.dat");
  for (int i = 0; i < 12; ++i) {
    deck += testing::reservoir_case("GIVEN " + std::to_string(i), "0 0 0 0", "1000 650 0") + "END\n";
    deck += testing::reservoir_case("CARRIED " + std::to_string(i), "0 0 0 0", "1000,,0") + "END\n";
    deck += econ;
  }
  return deck;
}

TEST(ParallelSeams, ACaseLearnedFromAWrongStartIsRunAgainFromTheTrueOne) {
  TempDir dir;
  const std::string deck = deck_that_carries();
  const std::string one = report_of(dir, deck, 1);
  ParallelRunSeams seams;
  std::atomic<int> changed{0};
  // Every carried case is handed to its worker with a wrong initial pressure.
  seams.learned_start = [&](long number, CarriedRecords& start) {
    if (number % 3 == 2) {
      start.res.PINIT = 900.0f;
      ++changed;
    }
  };
  EXPECT_EQ(report_of(dir, deck, 4, &seams), one);
  EXPECT_EQ(changed.load(), 12);
  // Every case after the first (whose start is the run's own) wrong, the
  // economic ones too.
  ParallelRunSeams wrong_everywhere;
  wrong_everywhere.learned_start = [](long number, CarriedRecords& start) {
    if (number > 1) start.res.PINIT = 900.0f;
  };
  EXPECT_EQ(report_of(dir, deck, 4, &wrong_everywhere), one);
}

// A parallel run reads its cases from memory: it writes the scratch copy
// only of a case longer than every one before it (so that a disk too full
// for it stops the run as one thread is stopped), also one longer than the
// copy's block, which is written as it is read; its report is still that of
// one thread, which writes every case's copy.
TEST(ParallelSeams, TheScratchCopyIsWrittenOnlyForACaseLongerThanAnyBefore) {
  auto with_records_not_read = [](const std::string& title, int extra) {
    std::string c = testing::reservoir_case(title);
    for (int k = 0; k < extra; ++k) c += "A RECORD NOT READ " + std::to_string(k) + "\n";
    return c + "END\n";
  };
  struct Row {
    const char* name;
    std::vector<int> extra;  // records beyond the reservoir records' 7, case by case
    std::vector<int> written;  // the cases (from 0) whose copy a parallel run writes
  };
  // 3,500 records of 82 bytes fill more than the copy's 256 KiB block.
  const Row rows[] = {
      {"short cases", {0, 0, 3, 0}, {0, 2}},
      {"cases longer than the copy's block", {0, 3500, 3500, 4000, 10}, {0, 1, 3}},
  };
  constexpr unsigned long long kRecord = 82;  // 80 columns and CR LF
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    std::string deck;
    unsigned long long every_copy = 0, longer_copies = 0;
    for (std::size_t k = 0; k < row.extra.size(); ++k) {
      deck += with_records_not_read("CASE " + std::to_string(k), row.extra[k]);
      every_copy += kRecord * (7 + row.extra[k]);
      if (std::find(row.written.begin(), row.written.end(), static_cast<int>(k)) != row.written.end())
        longer_copies += kRecord * (7 + row.extra[k]);
    }
    unsigned long long one_thread = 0, parallel = 0;
    const std::string one = report_of(dir, deck, 1, nullptr, &one_thread);
    EXPECT_EQ(report_of(dir, deck, 3, nullptr, &parallel), one);
    EXPECT_EQ(one_thread, every_copy);
    EXPECT_EQ(parallel, longer_copies);
  }
}

TEST(ParallelSeams, AThreadOutOfMemoryLeavesItsCaseToTheOthersAndTheFilesAreThoseOfOneThread) {
  TempDir dir;
  std::string deck;
  for (int i = 0; i < 4; ++i) deck += deck_that_carries();
  const std::string one = report_of(dir, deck, 1);
  struct Row {
    const char* name;
    unsigned jobs;
    // Whether formatting case 'number' runs out of memory; 'first' is true
    // on the calling thread's first attempt only.
    std::function<bool(long number, bool on_worker, bool first)> fails;
    bool caller_failure_expected = false;
  };
  const Row rows[] = {
      {"a worker, on one case", 6, [](long n, bool on_worker, bool) { return on_worker && n == 5; }},
      {"workers, on every third case", 6, [](long n, bool on_worker, bool) { return on_worker && n % 3 == 0; }},
      {"workers, on every case: the calling thread runs them all", 6,
       [](long, bool on_worker, bool) { return on_worker; }},
      // The calling thread once: the workers stop, and it goes on alone.
      {"the calling thread, once", 2, [](long, bool on_worker, bool first) { return !on_worker && first; }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::atomic<bool> caller_failed{false};
    ParallelRunSeams seams;
    seams.formats = [&](long number, bool on_worker) {
      const bool first = !on_worker && !caller_failed.load();
      if (!row.fails(number, on_worker, first)) return;
      if (!on_worker) caller_failed = true;
      throw std::bad_alloc();
    };
    EXPECT_EQ(report_of(dir, deck, row.jobs, &seams), one);
    EXPECT_EQ(caller_failed.load(), row.caller_failure_expected);
  }
  // Out of memory on the calling thread alone too: the run is out of memory.
  ParallelRunSeams none_left;
  none_left.formats = [](long number, bool) {
    if (number == 7) throw std::bad_alloc();
  };
  EXPECT_THROW(report_of(dir, deck, 3, &none_left), std::bad_alloc);
}

TEST(ParallelSeams, ThreadsAndArenasFitTheAddressSpace) {
  constexpr unsigned long long MiB = 1ull << 20;
  const unsigned long long stack = 8 * MiB + 4096;
  struct Row {
    unsigned wanted;
    unsigned long long limit, used;
    ThreadPlan plan;
  };
  const Row rows[] = {
      {15, 0, 30 * MiB, {15, kMostArenas}},   // no limit: as asked, arenas bounded
      {2, 0, 30 * MiB, {2, 2}},               // never more arenas than threads
      {15, 256 * MiB, 16 * MiB, {10, 1}},     // 120 MiB for threads of 12 MiB each
      {15, 700000 * 1024ull, 16 * MiB, {15, 2}},
      {15, 64 * MiB, 60 * MiB, {1, 1}},       // no room: the calling thread alone
      {15, 32 * MiB, 40 * MiB, {1, 1}},       // already beyond the limit
      {0, 0, 0, {1, 1}},
  };
  for (const Row& r : rows) {
    const ThreadPlan p = plan_threads(r.wanted, {r.limit, r.used, stack});
    EXPECT_EQ(p.threads, r.plan.threads) << r.wanted << " threads, limit " << r.limit / MiB << " MiB";
    EXPECT_EQ(p.arenas, r.plan.arenas) << r.wanted << " threads, limit " << r.limit / MiB << " MiB";
  }
}

// SA_RESETHAND: the first signal asks the run to stop, a second one (the
// run did not stop) ends the program at once, killed by that signal.
TEST(ParallelSeams, ASecondStopSignalEndsTheProgramAtOnce) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      install_stop_handlers();
      ::raise(sig);
      if (stop_signal() != sig) ::_exit(3);  // the first one was not noted
      ::raise(sig);
      ::_exit(4);  // the second one did not end it
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == sig)
        << signal_name(sig) << ": " << (WIFEXITED(wstatus) ? "exit " + std::to_string(WEXITSTATUS(wstatus)) : "signal");
  }
}

TEST(ParallelSeams, AMonteCarloStoppedInTheMiddleOfAWaveKeepsWholeRowsAndNoTemporaryFile) {
  TempDir dir;
  const std::string deck = (dir / "deck.dat").string();
  testing::write_file(deck, read_file(kExamples / "economics_unprofitable.dat"));
  // The run to the end, then the same stopped by a worker after the 8000th sample, in the second wave.
  auto run = [&](const std::string& out, int stop_after) {
    MonteCarloPlan plan;
    std::string error;
    EXPECT_TRUE(make_monte_carlo_plan(20000, 5, {}, plan, error)) << error;
    plan.jobs = 3;
    std::atomic<int> seen{0};
    plan.after_sample = [&](long, long long) {
      if (++seen == stop_after) request_stop(SIGTERM);
    };
    OutputFiles outputs;
    MonteCarloFiles files(outputs, (dir / out).string());
    outputs.begin_run();
    DeckWarnings warnings;
    std::string message;
    try {
      run_monte_carlo(deck, plan, files, warnings);
    } catch (const StopRequest& e) {
      message = e.what() + std::to_string(e.exit_status());
    }
    clear_stop_request();
    files.close();
    // As the command line ends: the files get their names only after a run
    // that was not stopped.
    if (message.empty()) outputs.finish();
    else outputs.finish_or_abandon();
    return message;
  };
  EXPECT_EQ(run("whole", 0), "");
  const std::string message = run("stopped", 8000);
  EXPECT_TRUE(message.starts_with("pyrald: stopped by SIGTERM during the Monte Carlo run, after ")) << message;
  EXPECT_TRUE(message.ends_with("samples\n143")) << message;
  // The whole run has its rows; the stopped one leaves no samples file at
  // all (never a cut one) and no file of its own under a temporary name.
  const std::string whole = read_file(dir / "whole" / "samples.csv");
  EXPECT_GT(std::count(whole.begin(), whole.end(), '\n'), 20000);
  EXPECT_FALSE(fs::exists(dir / "stopped" / "samples.csv"));
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
}

// Each sample's figures, as the sink gets them.
struct SampleRows : MonteCarloSink {
  std::vector<std::string> rows;
  void start(const std::vector<std::string>&) override {}
  void start_case(const MonteCarloCase&) override {}
  void sample(const MonteCarloCase& c, long long s, std::span<const float> in, const SweepOutcome& o) override {
    std::string r = std::to_string(c.number) + " " + std::to_string(s);
    for (float v : in) r += " " + std::to_string(v);
    rows.push_back(r + " " + std::to_string(o.mean_dcf));
  }
  void end_case(const MonteCarloCase&) override {}
};

TEST(ParallelSeams, AMonteCarloWorkerOutOfMemoryLeavesItsChunkToTheCallingThread) {
  TempDir dir;
  const std::string deck = (dir / "deck.dat").string();
  testing::write_file(deck, read_file(kExamples / "economics_two_cases.dat") +
                                read_file(kExamples / "economics_unprofitable.dat"));
  const std::thread::id caller = std::this_thread::get_id();
  auto run = [&](const std::function<bool(long long sample)>& fails) {
    MonteCarloPlan plan;
    std::string error;
    EXPECT_TRUE(make_monte_carlo_plan(3000, 9, {}, plan, error)) << error;
    plan.jobs = 4;
    plan.after_sample = [&](long, long long sample) {
      if (std::this_thread::get_id() != caller && fails(sample)) throw std::bad_alloc();
    };
    SampleRows rows;
    DeckWarnings warnings;
    run_monte_carlo(deck, plan, rows, warnings);
    return rows.rows;
  };
  const auto whole = run([](long long) { return false; });
  ASSERT_EQ(whole.size(), 6000u);
  EXPECT_EQ(run([](long long s) { return s == 700; }), whole);
  EXPECT_EQ(run([](long long) { return true; }), whole);  // every worker stops: the calling thread runs all
}

TEST(ParallelSeams, ASweepWorkerOutOfMemoryLeavesItsRunToTheCallingThread) {
  std::vector<SweptInput> plan(2);
  std::string error;
  ASSERT_TRUE(parse_vary("PERM=250:750:9", plan[0], error)) << error;
  ASSERT_TRUE(parse_vary("DISCNT=0.05:0.15:7", plan[1], error)) << error;
  const std::string deck = read_file(kExamples / "economics_two_cases.dat") + read_file(kExamples / "plots.dat");
  const std::thread::id caller = std::this_thread::get_id();
  // Each run's outcome, in the order of the list of runs.
  auto run = [&](const std::function<bool(std::size_t run)>& fails) {
    SweepComputation out;
    compute_sweep(InputUnit::from_string("deck.dat", deck), plan, 4, SweepShard{}, out, nullptr, [&](std::size_t r) {
      if (std::this_thread::get_id() != caller && fails(r)) throw std::bad_alloc();
    });
    std::vector<std::string> rows;
    for (const SweepCase& c : out.results.cases)
      for (const SweepSeries& series : c.inputs)
        for (const SweepRun& r : series.runs)
          rows.push_back(std::to_string(c.number) + " " + series.label + " " + std::to_string(r.value) + " " +
                         std::to_string(r.outcome.mean_dcf) + " " + std::to_string(r.outcome.rate_of_return));
    return rows;
  };
  const auto whole = run([](std::size_t) { return false; });
  ASSERT_GT(whole.size(), 30u);
  EXPECT_EQ(run([](std::size_t r) { return r == 5; }), whole);
  EXPECT_EQ(run([](std::size_t) { return true; }), whole);  // every worker stops: the calling thread runs all
}

// The temporary files of the exports are made in TMPDIR, as the case
// scratch file is, and an unusable one is named.
TEST(ParallelSeams, ExportTemporaryFilesAreMadeInTmpdir) {
  TempDir dir;
  testing::write_file(dir / "notadir", "");
  const std::string bad = (dir / "notadir").string();
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", bad.c_str(), 1);
  struct Row {
    const char* name;
    std::function<void()> make;
    std::string purpose;
  };
  OutputFiles outputs;
  const Row rows[] = {
      {"Monte Carlo figures", [] { SampleSpill spill(3); }, "temporary file of the Monte Carlo figures"},
      {"HTML sections", [&] { HtmlReport page(outputs, (dir / "html").string(), "deck.dat"); },
       "scratch file of the HTML page"},
  };
  for (const Row& row : rows) {
    std::string err;
    try {
      row.make();
    } catch (const FatalError& e) {
      err = e.what();
    }
    EXPECT_EQ(testing::unwrapped(err), "pyrald: " + bad + ": cannot create the " + row.purpose + ": Not a directory\n")
        << row.name;
  }
  if (before) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace pyrald
