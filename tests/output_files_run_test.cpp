// The output files as a user meets them through the real program: targets
// that are refused before anything is created (and leave nothing behind),
// --force reruns, a full disk under the whole-file writes, and stop signals
// sent to a run of a big deck.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "support/manifest_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::kNormalStop;
using testing::catches_signal;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

// Starts the built program as a child process in a temporary directory and judges it from outside:
// exit status, text on stderr, and the names and contents of the files left behind. Most tests
// fill a Workspace, call run_pyrald, then compare a tree() or outputs() snapshot with an earlier
// or separate run. The stop tests use run_and_signal instead, which forks by hand because it has
// to act while the program is still running. Relative names in the arguments resolve in the
// temporary directory, so expected messages can be written out in full.
const fs::path kExamples = fs::path(PYRALD_SOURCE_DIR) / "examples";

// Every entry under dir, as relative paths ("plots/case1-production.svg").
std::set<std::string> tree(const fs::path& dir) {
  // Directories are entries too, so an empty one left behind by a refused run shows up as a
  // difference. Only names are collected; a test that cares about contents must read the files
  // itself. The iterator throws if dir does not exist.
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(e.path(), dir).string();
    // The prefix is tested on the relative path, so the exception covers entries at the top of
    // dir; "res/.stdout" would still be reported.
    if (!name.starts_with(".std")) out.insert(name);  // the captured streams of the test
  }
  return out;
}

// A directory holding deck.dat (the plotted example) and a plain file 'afile'.
struct Workspace {
  // As a member it is built before the constructor body runs, so the body can already put files in
  // it.
  TempDir dir;
  Workspace() {
    // Tests work on a copy, so a run that damaged its deck could not spoil the example, and the
    // example stays available as the reference to compare with.
    fs::copy_file(kExamples / "plots.dat", dir / "deck.dat");
    // Used as a path component, as in "afile/r.txt", this makes the system answer "Not a
    // directory", a failure that holds for root as well.
    write_file(dir / "afile", "x");
  }
};

// One refused command line. The setup runs in a new Workspace before the snapshot is taken, so
// what it creates counts as already there; err is the complete stderr text, compared for equality.
// A table may leave setup null only if its loop does not call it, since calling an empty
// std::function throws.
struct Refusal {
  const char* name;
  std::function<void(const fs::path&)> setup;
  std::vector<std::string> args;
  std::string err;
};

// Each row must end with status 2, the exact message and an unchanged tree. Several rows pair a
// good target that would need creating with a bad one elsewhere: with "--svg new/svg" and an
// existing report.txt, neither "new" nor "new/svg" may remain after the refusal.
TEST(OutputTargets, RefusedBeforeAnyFileIsCreated) {
  // The helpers return closures that keep the bare pointer d or f. That is sound because the rows
  // pass string literals, which live as long as the program.
  auto mkdir = [](const char* d) { return [d](const fs::path& p) { fs::create_directories(p / d); }; };
  // Parents are created first so that nested names such as "res/summary.csv" work; for a plain
  // name the parent is the workspace itself and the call does nothing.
  auto file = [](const char* f) { return [f](const fs::path& p) { fs::create_directories((p / f).parent_path()); write_file(p / f, "old"); }; };
  // The target "nowhere" is not created by any row, so a check that follows the link would find no
  // file and take the name for free.
  auto dangling = [](const char* f) { return [f](const fs::path& p) { fs::create_symlink("nowhere", p / f); }; };
  auto none = [](const fs::path&) {};
  const Refusal rows[] = {
      {"existing report", file("report.txt"), {"deck.dat", "report.txt"},
       "pyrald: report.txt: file exists and is not overwritten (report file)\n"},
      {"report is a directory", mkdir("out"), {"deck.dat", "out"}, "pyrald: out: is a directory (report file)\n"},
      {"report is a dangling link", dangling("r.txt"), {"deck.dat", "r.txt"},
       "pyrald: r.txt: is a dangling link (report file)\n"},
      {"report in a file", none, {"deck.dat", "afile/r.txt"},
       "pyrald: afile/r.txt: cannot create: Not a directory (report file)\n"},
      {"existing plot file", file("plot.txt"), {"deck.dat", "report.txt", "plot.txt"},
       "pyrald: plot.txt: file exists and is not overwritten (plot file)\n"},
      {"plot file is the report", none, {"deck.dat", "report.txt", "./report.txt"},
       "pyrald: ./report.txt: is also the report file (plot file)\n"},
      {"plot file is a dangling link", dangling("p.txt"), {"deck.dat", "report.txt", "p.txt"},
       "pyrald: p.txt: is a dangling link (plot file)\n"},
      {"CSV file there", file("res/summary.csv"), {"--csv", "res", "deck.dat", "report.txt"},
       "pyrald: res/summary.csv: file exists and is not overwritten (CSV file)\n"},
      {"CSV directory under a file", none, {"--csv", "afile/res", "deck.dat", "report.txt"},
       "pyrald: afile/res: cannot create the directory: Not a directory (CSV directory)\n"},
      {"CSV directory is a file", none, {"--csv", "afile", "deck.dat", "report.txt"},
       "pyrald: afile: is not a directory (CSV directory)\n"},
      {"SVG file there", dangling("case2-injection.svg"), {"--svg", ".", "deck.dat", "report.txt"},
       "pyrald: ./case2-injection.svg: is a dangling link (SVG plot file)\n"},
      {"SVG name is a directory", mkdir("svg/case1-production.svg"), {"--svg", "svg", "deck.dat", "report.txt"},
       "pyrald: svg/case1-production.svg: is a directory (SVG plot file)\n"},
      {"new SVG directory, existing report", file("report.txt"), {"--svg", "new/svg", "deck.dat", "report.txt"},
       "pyrald: report.txt: file exists and is not overwritten (report file)\n"},
      {"new CSV directory, missing deck", none, {"--csv", "new/csv", "nodeck.dat", "report.txt"},
       "pyrald: nodeck.dat: cannot open: No such file or directory (input deck)\n"},
      {"sweep file there", file("sens/sweep.csv"), {"--sweep", "sens", "--vary", "PERM=1:2:2", "deck.dat"},
       "pyrald: sens/sweep.csv: file exists and is not overwritten (sweep file)\n"},
      {"new sweep directory, missing deck", none, {"--sweep", "new/sens", "--vary", "PERM=1:2:2", "nodeck.dat"},
       "pyrald: nodeck.dat: cannot open: No such file or directory (input deck)\n"},
      {"--force: report is the deck", none, {"--force", "deck.dat", "deck.dat"},
       "pyrald: deck.dat: is the input deck, which is never replaced (report file)\n"},
      {"--force: plot file is the deck", none, {"--force", "deck.dat", "report.txt", "deck.dat"},
       "pyrald: deck.dat: is the input deck, which is never replaced (plot file)\n"},
      {"--force: report is a directory", mkdir("out"), {"--force", "deck.dat", "out"},
       "pyrald: out: is a directory (report file)\n"},
  };
  for (const Refusal& row : rows) {
    SCOPED_TRACE(row.name);
    Workspace w;
    row.setup(w.dir.path());
    // Taken after the setup and before the run, so the comparison below shows just what the
    // program did.
    const std::set<std::string> before = tree(w.dir.path());
    // The tree compares names, which would not reveal a deck overwritten in place. The --force
    // rows that name deck.dat as an output need this comparison of contents.
    const std::string deck = read_file(w.dir / "deck.dat");
    auto r = run_pyrald(w.dir.path(), row.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(tree(w.dir.path()), before);  // no file, no empty directory, no temporary file
    EXPECT_EQ(read_file(w.dir / "deck.dat"), deck);
  }
}

TEST(OutputTargets, UnwritableDirectoriesAreRefusedBeforeAnyFileIsCreated) {
  // Root may write in a directory whatever its mode bits say, so the expected refusals would not
  // happen.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  // The setups are null because every row needs the same read-only directory "ro", which the loop
  // makes itself.
  const Refusal rows[] = {
      {"report", nullptr, {"deck.dat", "ro/report.txt"},
       "pyrald: ro/report.txt: cannot create: Permission denied (report file)\n"},
      {"CSV directory", nullptr, {"--csv", "ro", "deck.dat", "report.txt"},
       "pyrald: ro: cannot write in the directory: Permission denied (CSV directory)\n"},
      {"new SVG directory", nullptr, {"--svg", "ro/svg", "deck.dat", "report.txt"},
       "pyrald: ro/svg: cannot create the directory: Permission denied (SVG directory)\n"},
      {"sweep directory", nullptr, {"--sweep", "ro", "--vary", "PERM=1:2:2", "deck.dat"},
       "pyrald: ro: cannot write in the directory: Permission denied (sweep directory)\n"},
  };
  for (const Refusal& row : rows) {
    SCOPED_TRACE(row.name);
    Workspace w;
    fs::create_directory(w.dir / "ro");
    // Read permission lets tree() list the directory and execute permission lets names in it be
    // looked up, so what fails is the creation of an entry.
    fs::permissions(w.dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const std::set<std::string> before = tree(w.dir.path());
    auto r = run_pyrald(w.dir.path(), row.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(tree(w.dir.path()), before);
  }
}

// The outputs of the plotted example with every export, as a fresh run
// writes them.
std::map<std::string, std::string> outputs(const fs::path& dir) {
  // Maps relative name to contents, leaving out the two Workspace files and the directories.
  // Contents go through comparable_file, so two maps are equal when that form of each file is
  // equal, not necessarily the raw bytes.
  std::map<std::string, std::string> out;
  for (const std::string& name : tree(dir))
    if (name != "deck.dat" && name != "afile" && fs::is_regular_file(dir / name))
      out[name] = testing::comparable_file(dir / name);
  return out;
}

TEST(ForceRun, TwiceGivesTheFilesOfAFreshRunAndLeavesNoTemporaryFile) {
  // --force must stay first: the fresh run below drops it by starting at begin() + 1, and
  // otherwise uses the same arguments.
  const std::vector<std::string> args = {"--force", "--csv", "res", "--svg", "svg", "deck.dat", "report.txt", "plot.txt"};
  Workspace fresh;
  auto first = run_pyrald(fresh.dir.path(), {args.begin() + 1, args.end()});
  ASSERT_EQ(first.status, 0) << first.err;
  // The reference for both forced passes. The expected count is 20, in which 12 stands for six
  // files for each of the deck's two economic cases.
  const auto want = outputs(fresh.dir.path());
  // Report, plot file, four CSV tables, and per economic case the three plot
  // pages, the cash flows, the NPV profile and the performance; a run.json
  // in each export directory.
  ASSERT_EQ(want.size(), 1u + 1u + 4u + 12u + 2u);

  Workspace w;
  write_file(w.dir / "report.txt", "an old report");
  write_file(w.dir / "plot.txt", "an old plot file");
  // "svg" exists beforehand and "res" does not, so the first pass both replaces files and creates
  // a directory; the second pass finds every output already there.
  fs::create_directory(w.dir / "svg");
  write_file(w.dir / "svg/case1-production.svg", "old");
  write_file(w.dir / "svg/notes.txt", "mine");
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    auto r = run_pyrald(w.dir.path(), args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, kNormalStop);
    auto got = outputs(w.dir.path());
    // The result 1 proves the file is still there, and erasing it leaves a map that can be
    // compared with the fresh run's.
    EXPECT_EQ(got.erase("svg/notes.txt"), 1u);  // not an output: left alone
    EXPECT_EQ(got, want);
  }
  // The same with --force given twice, and a sweep twice.
  EXPECT_EQ(run_pyrald(w.dir.path(), {"--force", "--force", "deck.dat", "report.txt", "plot.txt"}).status, 0);
  // The first pass creates "sens" and the second replaces its files, so both ways of writing a
  // sweep are run.
  for (int pass = 1; pass <= 2; ++pass) {
    auto r = run_pyrald(w.dir.path(), {"--force", "--sweep", "sens", "--vary", "PERM=250:750:3", "deck.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
  }
  // The last path component is tested, so a temporary file inside "res", "svg" or "sens" is found
  // as well.
  for (const std::string& name : tree(w.dir.path())) EXPECT_EQ(fs::path(name).filename().string()[0] == '.', false) << name;
  EXPECT_EQ(tree(w.dir / "sens"), (std::set<std::string>{"sweep.csv", "case1-spider.svg", "case1-tornado.svg",
                                                         "case2-spider.svg", "case2-tornado.svg", "run.json"}));
}

// With no plot file among the arguments the program asks for one, and the third argument of
// run_pyrald answers on stdin. This check comes later than the one on the command line, which is
// why the message for the report differs from that in the refusal table.
TEST(ForceRun, APlotFileNamedAtThePromptIsNeverTheReportNorTheDeck) {
  Workspace w;
  write_file(w.dir / "report.txt", "an old report");
  // The "./" makes the spelling differ from "report.txt", so comparing the names as text would not
  // detect that they are one file.
  auto same = run_pyrald(w.dir.path(), {"--force", "deck.dat", "report.txt"}, "./report.txt\n");
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(same.err, "pyrald: ./report.txt: is already an output of this run (plot file)\n");
  auto deck = run_pyrald(w.dir.path(), {"--force", "deck.dat", "report.txt"}, "deck.dat\n");
  EXPECT_EQ(deck.status, 2);
  EXPECT_EQ(deck.err, "pyrald: deck.dat: is the input deck, which is never replaced (plot file)\n");
  EXPECT_EQ(read_file(w.dir / "deck.dat"), read_file(kExamples / "plots.dat"));
  for (const std::string& name : tree(w.dir.path())) EXPECT_NE(name[0], '.') << name;
}

// Two outcomes are kept apart: a run refused at its targets or its deck leaves the old report as
// it was, while a run that fails after it has begun writing replaces it with the same partial
// report that a run without --force leaves.
TEST(ForceRun, AnOldReportSurvivesARefusedRunAndAFailedRunWritesWhatAPlainOneWould) {
  Workspace w;
  write_file(w.dir / "report.txt", "an old report");
  auto refused = run_pyrald(w.dir.path(), {"--force", "--csv", "afile", "deck.dat", "report.txt"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(read_file(w.dir / "report.txt"), "an old report");
  auto missing = run_pyrald(w.dir.path(), {"--force", "nodeck.dat", "report.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(read_file(w.dir / "report.txt"), "an old report");

  // A malformed number in the second case: the report keeps what was written.
  std::string deck = read_file(w.dir / "deck.dat");
  // Both strings have 11 characters, so the rest of the record keeps its columns. Should the
  // example lose this text, find returns npos and replace throws, which fails the test instead of
  // running an unaltered deck.
  deck.replace(deck.find("2500. 0. 0."), 11, "2500. 0. Q.");
  write_file(w.dir / "bad.dat", deck);
  auto plain = run_pyrald(w.dir.path(), {"bad.dat", "plain.txt", "plainplot.txt"});
  auto forced = run_pyrald(w.dir.path(), {"--force", "bad.dat", "report.txt", "plot.txt"});
  EXPECT_EQ(plain.status, 2);
  EXPECT_EQ(forced.status, 2);
  // Two empty reports would also be equal, so this gives the comparison below its meaning.
  EXPECT_NE(read_file(w.dir / "plain.txt").size(), 0u);
  EXPECT_EQ(read_file(w.dir / "report.txt"), read_file(w.dir / "plain.txt"));
  EXPECT_EQ(read_file(w.dir / "plot.txt"), read_file(w.dir / "plainplot.txt"));

  // The same for a full disk.
  auto plain_full = run_pyrald(w.dir.path(), {"deck.dat", "full.txt", "fullplot.txt"}, "", 20000);
  // The last argument limits the file size, so writes fail with "File too large". report.txt still
  // holds the report of the malformed deck here, and its match with full.txt shows that it was
  // replaced again.
  auto forced_full = run_pyrald(w.dir.path(), {"--force", "deck.dat", "report.txt", "plot.txt"}, "", 20000);
  EXPECT_EQ(plain_full.status, 2);
  EXPECT_EQ(forced_full.status, 2);
  EXPECT_NE(forced_full.err.find("write failed: File too large"), std::string::npos) << forced_full.err;
  EXPECT_EQ(read_file(w.dir / "report.txt"), read_file(w.dir / "full.txt"));
  for (const std::string& name : tree(w.dir.path())) EXPECT_NE(name[0], '.') << name;
}

// A full disk (a file-size limit) while a whole file is written: no file is
// left under its name or a temporary one, nor the directory the run made.
TEST(WholeFiles, AFullDiskLeavesNoTruncatedFile) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    // The export directory that the run has to create itself; the Workspace does not contain it,
    // so its absence afterwards means it was removed again or not made.
    const char* dir;
    // Searched for within stderr, not compared whole, so the row need not fix which file reached
    // the limit.
    std::string err_part;
  };
  const Row rows[] = {
      {"SVG page", {"--svg", "svg", "deck.dat", "report.txt", "plot.txt"}, "svg",
       "write failed: File too large (SVG plot file)"},
      {"sweep file", {"--sweep", "sens", "--vary", "PERM=250:750:3", "deck.dat"}, "sens",
       "write failed: File too large (sweep"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Workspace w;
    auto r = run_pyrald(w.dir.path(), row.args, "", 3000);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(row.err_part), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(w.dir / row.dir));
  }
}

// The program started on a big deck, stdin an open pipe; 'sig' is sent once
// the report (or, with no file names, the first prompt) is there.
struct Stopped {
  // The exit code if the program exited, 1000 plus the signal number if a signal killed it, or -1
  // if no pipe could be made.
  int status = -1;
  std::string err;
};

// Starts the program, waits until it has output and a handler for sig, sends sig, then reaps it
// and reads its stderr. An empty wait_for skips the wait for output. dir must be absolute, because
// the child opens the paths built from it after changing into it.
Stopped run_and_signal(const fs::path& dir, const std::vector<std::string>& args, int sig, const std::string& wait_for) {
  // The parent keeps the write end open until the program has ended. Otherwise a prompt would read
  // end of file and go on, instead of blocking until the signal comes.
  int in[2];
  if (::pipe(in) != 0) return {};
  const std::string err = (dir / ".stderr").string(), out = (dir / ".stdout").string();
  pid_t pid = ::fork();
  if (pid == 0) {
    // _exit leaves at once, without running the exit handlers or flushing the stdio buffers that
    // the child inherited from the test program.
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::close(in[1]);
    int fo = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Truncated because tests start several runs in one directory, and the message read at the end
    // must come from this run.
    int fe = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    std::vector<char*> argv{const_cast<char*>(PYRALD_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execv(PYRALD_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  // A file of that name, or a replacement being written for it under its
  // temporary name (".NAME.pyrald-XXXXXX"), that holds something.
  auto started_writing = [&] {
    std::error_code ec;
    // On error file_size returns the largest value of its type, which is above 0, so a missing
    // file would count as started without the test of ec.
    if (fs::file_size(dir / wait_for, ec) > 0 && !ec) return true;
    const fs::path target = dir / wait_for;
    const std::string temp_prefix = "." + target.filename().string() + ".pyrald-";
    // The end of the temporary name is not known beforehand, so the directory is searched by
    // prefix. With ec given, a directory that does not exist yet yields an empty loop instead of
    // an exception.
    for (const auto& e : fs::directory_iterator(target.parent_path(), ec))
      if (e.path().filename().string().starts_with(temp_prefix) && e.file_size(ec) > 0) return true;
    return false;
  };
  // Wait (up to 10 s) for the program to reach its work and to have its stop
  // handlers in place, so that a slow start (a sanitizer build on a busy
  // machine) is not taken for a missed signal.
  for (int i = 0; i < 1000 && !wait_for.empty() && !started_writing(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // A signal sent before the handler is installed would kill the program by default action, and
  // the status would be 1002 for SIGINT instead of 130.
  for (int i = 0; i < 1000 && !catches_signal(pid, sig); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Lets the program get beyond installing its handlers, which matters most when wait_for is empty
  // and nothing else shows its progress.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(pid, sig);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  ::close(in[1]);
  Stopped s;
  // The offset of 1000 keeps a program killed by the signal apart from one that noted it and
  // exited with 128 plus its number.
  s.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 1000 + WTERMSIG(wstatus);
  s.err = read_file(err);
  return s;
}

TEST(StopSignals, EveryCompleteRecordIsKeptAndTheSignalIsNamed) {
  TempDir dir;
  std::string one = read_file(kExamples / "plots.dat"), deck;
  // One copy holds two cases, so the deck has 8000 of them, enough work for the signal to arrive
  // while the run is busy.
  for (int i = 0; i < 4000; ++i) deck += one;
  write_file(dir / "big.dat", deck);
  // Where the signal lands depends on timing, so the record and case numbers are left open and the
  // rest of the message is fixed.
  const std::regex stopped_in_case("pyrald: big\\.dat record [0-9]+: stopped by (SIGINT|SIGTERM|SIGHUP) "
                                   "(in|after) case [0-9]+\n");
  // An empty extra also marks the plain run: the loop uses it to choose the starting files, the
  // file to wait for and the expected state of "res".
  struct Row {
    int sig;
    std::vector<std::string> extra;
  };
  // A stopped run writes no table: none where there was none, the old ones
  // under --force.
  const Row rows[] = {{SIGINT, {}}, {SIGTERM, {"--force"}}, {SIGHUP, {"--force"}}};
  write_file(dir / "report.txt", "old");
  write_file(dir / "plot.txt", "old");
  const std::string old_summary = "case,title\r\n1,OLD\r\n";
  std::string last_err;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sig);
    // Without --force existing targets would be refused before the run began, so they are removed.
    // The forced rows start with the report and plot file left by the row before.
    if (row.extra.empty()) {
      fs::remove(dir / "report.txt");
      fs::remove(dir / "plot.txt");
      fs::remove_all(dir / "res");
    } else {
      fs::create_directories(dir / "res");
      write_file(dir / "res/summary.csv", old_summary);
    }
    std::vector<std::string> args = row.extra;
    for (const char* a : {"--csv", "res", "big.dat", "report.txt", "plot.txt"}) args.push_back(a);
    // Under --force report.txt already holds text, so waiting for it would end at once.
    // pattern.csv does not exist under its own name, so the wait ends when its temporary file has
    // contents.
    Stopped s = run_and_signal(dir.path(), args, row.sig, row.extra.empty() ? "report.txt" : "res/pattern.csv");
    // This gives 130 for SIGINT, 143 for SIGTERM and 129 for SIGHUP.
    EXPECT_EQ(s.status, 128 + row.sig);
    EXPECT_TRUE(std::regex_match(s.err, stopped_in_case)) << s.err;
    const std::string report = read_file(dir / "report.txt");
    // Stops the test on a short report, where size() - 2 below could wrap around.
    ASSERT_GT(report.size(), 1000u);
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");  // the last record complete
    EXPECT_TRUE(report.starts_with("\f\r"));
    if (row.extra.empty()) {
      // The plain run had to create "res" itself, so the directory must be gone along with its
      // tables.
      EXPECT_FALSE(fs::exists(dir / "res"));
    } else {
      EXPECT_EQ(tree(dir / "res"), std::set<std::string>{"summary.csv"});
      EXPECT_EQ(read_file(dir / "res/summary.csv"), old_summary);
    }
    for (const std::string& name : tree(dir.path())) EXPECT_NE(fs::path(name).filename().string()[0], '.') << name;
    last_err = s.err;
  }
  // A plain run of the deck's first cases starts with what the stopped one kept.
  std::smatch m;
  // The match refers to positions in last_err, so it needs a string that stays alive while m is
  // used, not a temporary one.
  ASSERT_TRUE(std::regex_search(last_err, m, std::regex("case ([0-9]+)")));
  std::string head;
  // With two cases per copy, half the case number plus 2 is enough copies: stopped in case 7, 3 +
  // 2 = 5 copies give 10 cases.
  for (long i = 0; i < std::stol(m[1]) / 2 + 2; ++i) head += one;
  write_file(dir / "head.dat", head);
  ASSERT_EQ(run_pyrald(dir.path(), {"head.dat", "full.txt", "fullplot.txt"}).status, 0);
  const std::string kept = read_file(dir / "report.txt");
  // Compares the kept report with the start of the full one, leaving out its final CR LF, which
  // was checked above.
  EXPECT_EQ(read_file(dir / "full.txt").compare(0, kept.size() - 2, kept, 0, kept.size() - 2), 0);
}

TEST(StopSignals, ABlockedPromptAndASweepEndToo) {
  TempDir dir;
  // With no arguments the program asks for its file names, so text in .stdout means the first
  // prompt is out and the program is about to block on the open pipe.
  Stopped prompt = run_and_signal(dir.path(), {}, SIGINT, ".stdout");
  EXPECT_EQ(prompt.status, 130);
  EXPECT_EQ(prompt.err, "pyrald: stopped by SIGINT while reading console input\n");

  // The plot file's prompt of a case after many others, worker threads running.
  std::string before_plots;
  for (int i = 0; i < 40; ++i)
    before_plots += "CASE " + std::to_string(i + 1) +
                    "\n0 0 0 0\n1000 500 0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 93.95 -1 0 0\nEND\n";
  write_file(dir / "late_prompt.dat", before_plots + read_file(kExamples / "plots.dat"));
  // The plot file name is left out, so the run stops at a prompt when it reaches the plotted
  // example, behind the 40 cases put before it.
  Stopped late = run_and_signal(dir.path(), {"late_prompt.dat", "late_prompt.txt"}, SIGINT, ".stdout");
  EXPECT_EQ(late.status, 130);
  EXPECT_EQ(late.err, "pyrald: stopped by SIGINT while reading console input\n");

  std::string one = read_file(kExamples / "plots.dat"), deck;
  for (int i = 0; i < 400; ++i) deck += one;
  write_file(dir / "big.dat", deck);
  // A sweep has no early output to wait for, hence the empty name. The 400 copies of two cases
  // with 50 values each make the 40000 runs named in the message.
  Stopped sweep = run_and_signal(dir.path(), {"--sweep", "sens", "--vary", "PERM=250:750:50", "--jobs", "2", "big.dat"},
                                 SIGTERM, "");
  EXPECT_EQ(sweep.status, 143);
  // Two messages are accepted, because the signal may arrive while the deck's cases are being run
  // or later during the sweep itself.
  EXPECT_TRUE(std::regex_match(sweep.err, std::regex("pyrald: (big\\.dat record [0-9]+: stopped by SIGTERM (in|after) "
                                                     "case [0-9]+|stopped by SIGTERM during the sweep, after [0-9]+ "
                                                     "of 40000 runs: no sweep file is written)\n")))
      << sweep.err;
  EXPECT_FALSE(fs::exists(dir / "sens"));
}

}  // namespace
}  // namespace pyrald
