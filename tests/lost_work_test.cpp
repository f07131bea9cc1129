// No lost case, no half-written file, no unhandled signal: decks and
// environments through the real program, each with its exact messages and
// exit status. A deck whose work is partly missing or not to be trusted ends
// with status 1 and one warning per cause, and a deck check lists the same
// causes with the same records and reasons.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::kNormalStop;
using testing::read_file;
using testing::reservoir_case;
using testing::run_pyrald;
using testing::Streams;
using testing::Surroundings;
using testing::TempDir;
using testing::unwrapped;
using testing::write_file;

// An economic case of 23 records (the economic records from record 8 on),
// its startup cost in $1000 given as STRTUP (empty: a null value).
std::string econ_case(const std::string& title, const std::string& strtup = "0.") {
  return title + "\n0 0 0 1\n1000. 500. 0.\n20. 500. 0.30\n0.70 0. 0.30\n25. 100. 1.05 1.0\n160. 8. 0. -1. 0. 0.\n"
         "ECONOMICS\n10 42 8 1 2 1 0 0 0 0 1\n40. 12. 3 5\n0. 0. 0. 0. 0. 0.\n0. 0. 0. 0. 0.\n3.," +
         strtup +
         ",0.05\n1. 0. 1. 0.\n0.1 0.05 0.125 0.046 0.46 0.1 5. 0.06\n0. 0. 0. 1985. 0.\n0. 0. 0.\n"
         "0.03 0.05 0.02 0.02 0.02 0.02\n1. 1. 1. 0. 0. 0. 0. 0. 0. 0.\n30. 30. 30.\n18000. 20000. 22000.\n"
         "2.5 3. 3.5\n0.05 0.07 0.09\n";
}
// The economic records alone (records 8 to 23 of econ_case).
std::string econ_records() {
  const std::string c = econ_case("X");
  std::size_t at = 0;
  for (int k = 0; k < 7; ++k) at = c.find('\n', at) + 1;
  return c.substr(at);
}

const std::string kA = reservoir_case("A") + "END\n";

struct Row {
  const char* name;
  std::string deck;
  std::string warnings;  // the run's lines before the stop message, unwrapped
  int status;
  std::vector<std::string> args = {};  // before the deck and the report
};

// "pyrald: deck.dat record 8: warning: X (why)" as a deck check lists it.
std::vector<std::string> as_check_lines(const std::string& warnings) {
  std::vector<std::string> out;
  for (std::size_t at = 0, nl; (nl = warnings.find('\n', at)) != std::string::npos; at = nl + 1) {
    std::string line = warnings.substr(at, nl - at);
    if (line.find("characters beyond column 80") != std::string::npos) continue;
    line.erase(0, std::string("pyrald: ").size());
    line.erase(line.find("warning: "), std::string("warning: ").size());
    out.push_back(line);
  }
  return out;
}

TEST(LostWork, EveryCauseWarnsWithItsRecordAndTheCheckAgrees) {
  const std::string no_econ = reservoir_case("ECON", "0 0 0 1") + "END\n";
  const std::string nan_case =
      "THIN LIGHT OIL\n0 0 1 0\n3000. 0. 0.\n15. 200. 0.20\n0.55 0. 0.45\n45. 0.2 0. 0.\n80. 4. 0. 3. 0. 0.\nEND\n";
  const Row rows[] = {
      // 1: a missing END between two cases: the second is never read, and
      // the warning names the missing END whatever the first case's IECON.
      {"missing END after an economic case", econ_case("FIRST") + reservoir_case("SECOND") + "END\n",
       "pyrald: deck.dat: warning: records 24 to 30 of case 1 were not read: its END record is missing before the "
       "title of the next case\n",
       1},
      {"missing END after a reservoir case", reservoir_case("FIRST") + reservoir_case("SECOND") + "END\n",
       "pyrald: deck.dat: warning: records 8 to 14 of case 1 were not read: its END record is missing before the "
       "title of the next case\n",
       1},
      {"missing END before an economic case", reservoir_case("FIRST") + econ_case("SECOND") + "END\n",
       "pyrald: deck.dat: warning: records 8 to 30 of case 1 were not read: its END record is missing before the "
       "title of the next case\n",
       1},
      {"a title and too few records after it", reservoir_case("FIRST") + "NOT A CASE\n1 2 3\nEND\n",
       "pyrald: deck.dat: warning: records 8 to 9 of case 1 were not read: the case asks for no economics "
       "(IECON 0)\n",
       1},
      // The economics switched off with their records left in place.
      {"IECON 0 with economic records", reservoir_case("OFF") + econ_records() + "END\n",
       "pyrald: deck.dat: warning: records 8 to 23 of case 1 were not read: the case asks for no economics "
       "(IECON 0)\n",
       1},
      {"one stray record before END, blank records around it", kA.substr(0, kA.size() - 4) + "\nSTRAY\n\nEND\n",
       "pyrald: deck.dat: warning: record 9 of case 1 was not read: the case asks for no economics (IECON 0)\n", 1},
      {"stray records after the economic records", econ_case("E") + "1 2 3\n\nMORE\nEND\n",
       "pyrald: deck.dat: warning: records 24 to 26 of case 1 were not read (2 non-blank): is an END missing?\n",
       1},
      // 2: an economic case at the end of the deck without its economic records.
      {"economic case without economic records, last", kA + no_econ,
       "pyrald: deck.dat record 16: warning: end of case 2 before its economic title record\n", 1},
      // 3: results that hold NaN or Infinity.
      {"non-finite results", kA + nan_case,
       "pyrald: deck.dat: warning: case 2 (record 9): its results hold non-finite values (NaN or Infinity): an "
       "input is out of range\n",
       1},
      // 10: one line per cause.
      {"missing last END and a Ctrl-Z mark", kA + "LAST\n0 0 0 0\n\x1a" "MORE\nEND\n",
       "pyrald: deck.dat record 9: warning: 2 non-blank records are not run (the last case has no END record)\n"
       "pyrald: deck.dat record 11: warning: 2 non-blank records are not run (after an end-of-file mark, character "
       "26)\n",
       1},
      {"an empty case with cases after it", kA + "END\n" + kA,
       "pyrald: deck.dat record 9: warning: empty case, the run ends here: 8 non-blank records after it are not "
       "run\n",
       1},
      // The clean deck: no word, status 0.
      {"a clean economic deck", econ_case("E") + "END\n" + kA, "", 0},
  };
  for (const Row& row : rows) {
    TempDir dir;
    write_file(dir / "deck.dat", row.deck);
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"deck.dat", "report.txt"});
    const auto r = run_pyrald(dir.path(), args);
    EXPECT_EQ(r.status, row.status) << row.name << "\n" << r.err;
    EXPECT_EQ(unwrapped(r.err), row.warnings + kNormalStop) << row.name;
    // Every line within 80 columns, the deck name whole.
    for (std::size_t at = 0, nl; (nl = r.err.find('\n', at)) != std::string::npos; at = nl + 1)
      EXPECT_LE(nl - at, 80u) << row.name << "\n" << r.err;

    const auto check = run_pyrald(dir.path(), {"--check", "deck.dat"});
    EXPECT_EQ(check.status, row.status == 0 ? 0 : 2) << row.name << "\n" << check.out;
    std::vector<std::string> listed;
    const std::string check_out = testing::without_no_effect_notes(check.out);
    for (std::size_t at = 0, nl; (nl = check_out.find('\n', at)) != std::string::npos; at = nl + 1)
      listed.push_back(check_out.substr(at, nl - at));
    ASSERT_FALSE(listed.empty()) << row.name;
    listed.pop_back();  // the count
    const std::vector<std::string> want = as_check_lines(row.warnings);
    ASSERT_EQ(listed.size(), want.size()) << row.name << "\n" << check.out;
    for (std::size_t k = 0; k < want.size(); ++k) {
      // The same record and reason; a listing adds the record's text.
      EXPECT_EQ(listed[k].substr(0, want[k].size()), want[k]) << row.name;
      const std::string rest = listed[k].substr(std::min(want[k].size(), listed[k].size()));
      EXPECT_TRUE(rest.empty() || rest.rfind(", '", 0) == 0) << row.name << ": " << listed[k];
    }
  }
}

// 4: a later case that leaves STRTUP out takes the deck's value as it stands,
// not the MM$ figure of the analysis before.
TEST(LostWork, ALeftOutStartupCostKeepsTheDeckUnits) {
  TempDir dir;
  write_file(dir / "deck.dat", econ_case("FIRST", "123.4") + "END\n" + econ_case("SECOND", "") + "END\n");
  const auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string report = read_file(dir / "report.txt");
  const std::string line = "PROJECT STARTUP COSTS";
  std::vector<std::string> shown;
  for (std::size_t at = report.find(line); at != std::string::npos; at = report.find(line, at + 1))
    shown.push_back(report.substr(at, report.find('\r', at) - at));
  ASSERT_EQ(shown.size(), 2u) << report;
  EXPECT_NE(shown[0].find("123.4  $1000"), std::string::npos) << shown[0];
  EXPECT_EQ(shown[1], shown[0]);
}

// 5: a title that a spreadsheet would take for a formula.
TEST(LostWork, CsvTitlesAreNeverFormulas) {
  TempDir dir;
  write_file(dir / "deck.dat", reservoir_case("=1+2") + "END\n" + reservoir_case("@SUM(A1:A9)\tX") + "END\n");
  const auto r = run_pyrald(dir.path(), {"--csv", "out", "deck.dat", "report.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string summary = read_file(dir / "out" / "summary.csv");
  EXPECT_NE(summary.find("\r\n1,'=1+2,"), std::string::npos) << summary.substr(0, 400);
  EXPECT_NE(summary.find("\r\n2,'@SUM(A1:A9) X,"), std::string::npos) << summary.substr(0, 400);
}

// 6 and 8: threads, pipes, full disks and the scratch directory.
TEST(LostWork, EnvironmentsThatFailAreReportedNeverAborted) {
  struct Env {
    const char* name;
    std::vector<std::string> args;
    Streams streams;
    Surroundings around;
    int status;
    std::string err = {}, out = {};  // err: unwrapped; out: what stdout got
    bool onto_full_device = false;     // stdout is the private full device
  };
  TempDir scratch_dir, devices;
  const std::string full = testing::private_full_device(devices.path());
  const std::string sweep_line = "pyrald: sweep of 2 cases, 1 input: 6 runs written to s\n";
  const Env envs[] = {
      {"--help into a closed pipe", {"--help"}, {}, {.stdout_broken_pipe = true}, 2,
       "pyrald: standard output: write failed: Broken pipe\n"},
      {"--version into a closed pipe", {"--version"}, {}, {.stdout_broken_pipe = true}, 2,
       "pyrald: standard output: write failed: Broken pipe\n"},
      {"sweep summary onto a full disk", {"--sweep", "s", "--vary", "PERM=250:750:3", "deck.dat"},
       {.stdout_to = full}, {}, 2, "pyrald: standard output: write failed: No space left on device\n", "", true},
      // No thread can be made: the calling thread runs every task.
      {"sweep without new threads", {"--sweep", "s", "--vary", "PERM=250:750:3", "--jobs", "4", "deck.dat"},
       // (The leak checker of a sanitizer build needs a thread of its own at the end.)
       {}, {.env = {{"ASAN_OPTIONS", "detect_leaks=0"}}, .no_new_threads = true}, 0, "", sweep_line},
      {"scratch in a missing TMPDIR", {"deck.dat", "report.txt"}, {}, {.env = {{"TMPDIR", "/nonexistent-pyrald-dir"}}}, 2,
       "pyrald: /nonexistent-pyrald-dir: cannot create the scratch file: No such file or directory\n"},
      {"scratch in TMPDIR", {"deck.dat", "report.txt"}, {}, {.env = {{"TMPDIR", scratch_dir.path().string()}}}, 0,
       kNormalStop},
  };
  const bool without_threads = testing::runs_without_new_threads();
  if (!without_threads)
    std::printf("the runs without new threads are skipped: user nobody cannot reach %s\n", PYRALD_BINARY);
  if (full.empty()) std::printf("the run onto a full device is skipped: a private one (mknod) needs root\n");
  for (const Env& e : envs) {
    if (e.around.no_new_threads && !without_threads) continue;
    if (e.onto_full_device && full.empty()) continue;
    TempDir dir;
    write_file(dir / "deck.dat", kA + kA);
    const auto r = run_pyrald(dir.path(), e.args, "", 0, e.streams, e.around);
    EXPECT_EQ(r.status, e.status) << e.name << "\n" << r.err;
    EXPECT_EQ(unwrapped(r.err), e.err) << e.name;
    EXPECT_EQ(r.out, e.out) << e.name;
  }
  // The scratch file left nothing behind in its directory.
  EXPECT_TRUE(fs::is_empty(scratch_dir.path()));

  if (!without_threads) return;

  // A Monte Carlo without new threads: the calling thread runs every chunk.
  TempDir dir;
  write_file(dir / "deck.dat", read_file(fs::path(PYRALD_SOURCE_DIR) / "examples" / "economics_unprofitable.dat"));
  const auto mc = run_pyrald(dir.path(), {"--monte-carlo", "mc", "--samples", "600", "--jobs", "4", "deck.dat"}, "", 0,
                             {}, {.env = {{"ASAN_OPTIONS", "detect_leaks=0"}}, .no_new_threads = true});
  EXPECT_EQ(mc.status, 0) << mc.err;
  EXPECT_EQ(mc.err, "");
  EXPECT_TRUE(mc.out.starts_with("pyrald: Monte Carlo of 1 case, 600 samples each: 600 samples written to mc"))
      << mc.out;

  // A plain run on several threads without new threads writes what one thread writes.
  const auto many = run_pyrald(dir.path(), {"--jobs", "4", "deck.dat", "many.txt"}, "", 0, {},
                               {.env = {{"ASAN_OPTIONS", "detect_leaks=0"}}, .no_new_threads = true});
  EXPECT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(many.err, kNormalStop);
  ASSERT_EQ(run_pyrald(dir.path(), {"--jobs", "1", "deck.dat", "one.txt"}).status, 0);
  EXPECT_EQ(read_file(dir / "many.txt"), read_file(dir / "one.txt"));
}

// A sweep ends with the status and the warnings of a plain run of its deck.
TEST(LostWork, ASweepWarnsAsAPlainRunDoes) {
  TempDir dir;
  write_file(dir / "deck.dat",
             "THIN LIGHT OIL\n0 0 1 0\n3000. 0. 0.\n15. 200. 0.20\n0.55 0. 0.45\n45. 0.2 0. 0.\n80. 4. 0. 3. 0. 0.\n"
             "END\n" + reservoir_case("SECOND") + "EXTRA\nEND\n");
  const auto r = run_pyrald(dir.path(), {"--sweep", "s", "--vary", "PERM=100:200:2", "deck.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "pyrald: sweep of 2 cases, 1 input: 4 runs written to s\n");
  EXPECT_EQ(unwrapped(r.err),
            "pyrald: deck.dat: warning: case 1 (record 1): its results hold non-finite values (NaN or Infinity): an "
            "input is out of range\n"
            "pyrald: deck.dat: warning: record 16 of case 2 was not read: the case asks for no economics (IECON 0)\n");
}

// Notes of a deck check: a short record (the read goes on) and a long one
// (the rest is ignored) harm nothing; the run is clean.
TEST(LostWork, ShortAndLongRecordsAreNotesOfTheCheck) {
  TempDir dir;
  write_file(dir / "deck.dat", "T\n0 0 0 0 9 9\n1000 500\n0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 0 -1 0 0 3*1\nEND\n");
  const auto run = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, kNormalStop);
  const auto check = run_pyrald(dir.path(), {"--check", "deck.dat"});
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out,
            "deck.dat: note: record 2: 2 values beyond the 4 the record takes are ignored (controls record), "
            "'0 0 0 0 9 9'\n"
            "deck.dat: note: record 3 holds 2 of the 3 values its read asks for; the read continues on record 4 "
            "(depth record), '1000 500'\n"
            "deck.dat: note: record 8: 3 values beyond the 6 the record takes are ignored (development record), "
            "'160 8 0 -1 0 0 3*1'\n"
            "no problems in deck.dat\n");
  // A short record whose read runs into the end of the case is a problem.
  write_file(dir / "short.dat", "T\n0 0 0 0\n1000 500 0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 0\nEND\n");
  const auto cut = run_pyrald(dir.path(), {"--check", "short.dat"});
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.out.find("short.dat record 8: end of case, values missing (development record)\n"),
            std::string::npos)
      << cut.out;
}

// A long message wraps and keeps a short deck name whole.
TEST(LostWork, LongMessagesWrapAndKeepTheDeckName) {
  TempDir dir;
  write_file(dir / "notrun.dat", kA + "B\n0 0 0 0\n");
  const auto r = run_pyrald(dir.path(), {"notrun.dat", "report.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "pyrald: notrun.dat record 9: warning: 2 non-blank records are not run (the last\n"
            "  case has no END record)\n" +
                kNormalStop);
}

}  // namespace
}  // namespace pyrald
