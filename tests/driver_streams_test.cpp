// The program in a hostile environment: standard streams closed or full, and
// file names that are empty or look like the program's own marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace pyrald {
namespace {

using testing::private_full_device;
using testing::read_file;
using testing::run_pyrald;
using testing::Streams;
using testing::TempDir;
using testing::write_file;

// A case that asks for plots (IECON = 2), with its economic title and records.
// The blank records between the controls and the depth record (passed over
// by the reader) put the depth record across byte 4096 of the case's scratch
// copy, just past the first buffer-full read from it: a console stream that
// shared the scratch file's descriptor would write the plot prompt over the
// depth record (the run then reads the thickness, 20, as the depth), or read
// the plot file name from the scratch copy.
std::string plotted_case(const std::string& title) {
  std::string blanks;
  for (int k = 0; k < 48; ++k) blanks += "\n";
  return title + "\n0 0 0 2\n" + blanks +
         "1000 500 0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 0 -1 0 0\n"
         "ECONOMIC TITLE\n"
         "5 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0\n0 0 0 0 0\n0 0 0\n0 0 0 0\n0 0 0 0 0 0 0 0\n0 0 0 0 0\n"
         "0 0 0\n0 0 0 0 0 0\n1 1 1 1 1\nEND\n";
}

const std::string kDeck = plotted_case("PLOTS") + plotted_case("PLOTS AGAIN");

struct Outcome {
  testing::RunResult r;
  std::string report, plot;
  std::vector<std::string> files;  // what the run left in its directory
};

Outcome run_in_fresh_dir(const std::vector<std::string>& args, const std::string& input, const Streams& streams,
                         const std::string& plot_name = "plot.out") {
  TempDir dir;
  write_file(dir / "deck.dat", kDeck);
  Outcome o{run_pyrald(dir.path(), args, input, 0, streams), "", "", {}};
  o.report = read_file(dir / "report.txt");
  o.plot = read_file(dir / plot_name);
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) o.files.push_back(e.path().filename());
  std::sort(o.files.begin(), o.files.end());
  return o;
}

TEST(ClosedStreams, AClosedStreamNeverTakesAFilesPlace) {
  struct Way {
    const char* name;
    std::vector<std::string> args;
    std::string input;
  };
  const Way ways[] = {
      {"names on the command line", {"deck.dat", "report.txt", "plot.out"}, ""},
      {"plot name at its prompt", {"deck.dat", "report.txt"}, "plot.out\n"},
      {"every name at its prompt", {}, "deck.dat\nreport.txt\nplot.out\n"},
  };
  for (const Way& w : ways) {
    Outcome normal = run_in_fresh_dir(w.args, w.input, {});
    ASSERT_EQ(normal.r.status, 0) << w.name << normal.r.err;
    ASSERT_NE(normal.report.find("PLOTS AGAIN"), std::string::npos) << w.name;
    std::vector<std::vector<int>> closings = {{1}, {2}, {1, 2}};
    if (w.input.empty()) closings.insert(closings.end(), {{0}, {0, 1, 2}});
    for (const std::vector<int>& closed : closings) {
      Outcome o = run_in_fresh_dir(w.args, w.input, {closed, ""});
      std::string label = std::string(w.name) + ", closed " + std::to_string(closed.front()) + "+" +
                          std::to_string(closed.size() - 1);
      EXPECT_EQ(o.r.status, 0) << label << o.r.err;
      EXPECT_EQ(o.report, normal.report) << label;
      EXPECT_EQ(o.plot, normal.plot) << label;
      EXPECT_EQ(o.files, normal.files) << label;
    }
  }
}

TEST(ClosedStreams, ClosedInputAtAPromptIsTheEndOfInput) {
  Outcome o = run_in_fresh_dir({"deck.dat", "report.txt"}, "", {{0}, ""});
  EXPECT_EQ(o.r.status, 2);
  EXPECT_EQ(o.r.err, "pyrald: console input: end of input at the plot file prompt\n");
  // No file was created from text the prompt should not have read.
  EXPECT_EQ(o.files, (std::vector<std::string>{"deck.dat", "report.txt"}));
}

TEST(FullOutput, HelpAndVersionReportAWriteError) {
  TempDir dir, devices;
  const std::string full = private_full_device(devices.path());
  if (full.empty()) GTEST_SKIP() << "a private full device (mknod) needs root";
  for (const char* option : {"--help", "--version"}) {
    auto r = run_pyrald(dir.path(), {option}, "", 0, {{}, full});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(r.err, "pyrald: standard output: write failed: No space left on device\n") << option;
  }
  auto help = run_pyrald(dir.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: pyrald")) << help.out;  // its statuses: DriverOptions
  // The prompts of a run going to a full device are a write error too.
  auto prompted = run_pyrald(dir.path(), {}, "deck.dat\n", 0, {{}, full});
  EXPECT_EQ(prompted.status, 2);
  EXPECT_NE(prompted.err.find("console output"), std::string::npos) << prompted.err;
}

TEST(FileNames, ThePlotMarkIsAnOrdinaryName) {
  const std::string mark = "..." + std::string(61, ' ');
  Outcome normal = run_in_fresh_dir({"deck.dat", "report.txt", "plot.out"}, "", {});
  Outcome o = run_in_fresh_dir({"deck.dat", "report.txt", mark}, "", {}, mark);
  EXPECT_EQ(o.r.status, 0) << o.r.err;
  EXPECT_EQ(o.report, normal.report);
  EXPECT_EQ(o.plot, normal.plot);
  EXPECT_EQ(o.files, (std::vector<std::string>{mark, "deck.dat", "report.txt"}));
}

TEST(FileNames, AnEmptyNameSaysForWhichFile) {
  struct Case {
    std::vector<std::string> args;
    std::string input, error;
  };
  const Case cases[] = {
      {{"", "report.txt"}, "", "pyrald: input deck: the file name is empty\n"},
      {{"deck.dat", ""}, "", "pyrald: report file: the file name is empty\n"},
      {{"deck.dat", "report.txt", ""}, "", "pyrald: plot file: the file name is empty\n"},
      {{}, "\n", "pyrald: input deck: the file name is empty\n"},
      {{}, "deck.dat\n   \n", "pyrald: report file: the file name is empty\n"},
      {{"deck.dat", "report.txt"}, " \n", "pyrald: plot file: the file name is empty\n"},
  };
  for (const Case& c : cases) {
    Outcome o = run_in_fresh_dir(c.args, c.input, {});
    EXPECT_EQ(o.r.status, 2) << c.error;
    EXPECT_EQ(o.r.err, c.error);
  }
}

}  // namespace
}  // namespace pyrald
