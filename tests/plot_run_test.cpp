// Plots as a user gets them from a run: the plot file of a deck with two
// plotted cases, the prompt for its name, its closing at a fatal error, and
// the --svg pages beside an unchanged report, plot file and console text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/text_records.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

using testing::read_file;
using testing::run_pyrald;
using testing::split_crlf_records;
using testing::TempDir;
using testing::write_file;

constexpr std::size_t kRecordsPerPage = 1 + 77 + 1;
const std::string kExampleDeck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
const std::string kPlotPrompt = "PLEASE ENTER THE NAME FOR THE PLOT OUTPUT FILE";

// The deck's records up to and including the first END record, and the rest.
std::string first_case_of_example() {
  const std::string deck = read_file(kExampleDeck);
  return deck.substr(0, deck.find("\nEND\n") + 5);
}

std::vector<std::string> economic_titles_of_example() {
  // The economic title follows the six reservoir records after the case title.
  std::vector<std::string> titles;
  const std::string deck = read_file(kExampleDeck);
  std::size_t at = 0;
  while (at < deck.size()) {
    std::vector<std::string> lines;
    for (std::size_t end; lines.size() < 8 && (end = deck.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(deck.substr(at, end - at));
    if (lines.size() < 8) break;
    titles.push_back(testing::pad80(lines[7]));
    at = deck.find("\nEND\n", at) + 5;
  }
  return titles;
}

TEST(PlotRun, ThreePagesPerPlottedCaseAndOnePromptPerRun) {
  TempDir dir;
  const auto r = run_pyrald(dir.path(), {}, kExampleDeck + "\nreport.txt\nplot.txt\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "PLEASE ENTER THE INPUT FILE NAME : \r\nPLEASE ENTER THE OUTPUT FILE NAME : \r\n" + kPlotPrompt +
                       "\r\n");
  const std::vector<std::string> records = split_crlf_records(read_file(dir / "plot.txt"));
  const std::vector<std::string> titles = economic_titles_of_example();
  ASSERT_EQ(titles.size(), 2u);
  ASSERT_EQ(records.size(), 6 * kRecordsPerPage);
  for (std::size_t page = 0; page < 6; ++page) {
    const std::size_t first = page * kRecordsPerPage;
    EXPECT_EQ(records[first], titles[page / 3]) << "page " << page + 1;
    for (std::size_t line = 1; line <= 77; ++line) EXPECT_EQ(records[first + line].size(), 132u);
    EXPECT_EQ(records[first + 78], "\f   ");
  }
  // Each page's x axis is scaled to its case's economic life (15 and 20
  // years: 2 columns a year, labels every 3 years either way).
  EXPECT_EQ(records[38].substr(9, 55), "0     3     6     9    12    15    18    21    24    27");
}

TEST(PlotRun, AFatalErrorAfterAPlottedCaseKeepsItsPages) {
  TempDir dir;
  write_file(dir / "deck.dat", first_case_of_example() + "BROKEN CASE\n0 0 0 2\n1000 5OO 0\nEND\n");
  const auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt", "plot.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(split_crlf_records(read_file(dir / "plot.txt")).size(), 3 * kRecordsPerPage);
}

TEST(PlotRun, SvgPagesLeaveReportPlotFileAndConsoleUnchanged) {
  TempDir dir;
  const auto plain = run_pyrald(dir.path(), {kExampleDeck, "plain-report.txt", "plain-plot.txt"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  std::filesystem::rename(dir / "plain-report.txt", dir / "report.txt");
  std::filesystem::rename(dir / "plain-plot.txt", dir / "plot.txt");
  const std::string report = read_file(dir / "report.txt"), plot = read_file(dir / "plot.txt");
  std::filesystem::remove(dir / "report.txt");
  std::filesystem::remove(dir / "plot.txt");

  const auto with_svg = run_pyrald(dir.path(), {"--svg", "svg/out", kExampleDeck, "report.txt", "plot.txt"});
  ASSERT_EQ(with_svg.status, 0) << with_svg.err;
  EXPECT_EQ(with_svg.out, plain.out);
  EXPECT_EQ(with_svg.err, plain.err);
  EXPECT_EQ(read_file(dir / "report.txt"), report);
  EXPECT_EQ(read_file(dir / "plot.txt"), plot);
  for (const char* n : {"1", "2"})
    for (const char* page : {"production", "cumulative", "injection"}) {
      const std::string doc = read_file(dir / "svg" / "out" / (std::string("case") + n + "-" + page + ".svg"));
      EXPECT_EQ(testing::xml_problem(doc), "") << n << page;
      EXPECT_NE(doc.find("ECONOMICS"), std::string::npos);
    }

  // Run again into the same directory: refused before any file is opened.
  const auto again = run_pyrald(dir.path(), {"--svg", "svg/out", kExampleDeck, "report2.txt", "plot2.txt"});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(testing::unwrapped(again.err).find("file exists and is not overwritten (SVG plot file)"), std::string::npos)
      << again.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "report2.txt"));
}

TEST(PlotRun, SvgPagesOfAnEconomicCaseWithoutPlots) {
  TempDir dir;
  std::string deck = read_file(kExampleDeck);
  // Case 1 without plots (IECON 1), case 2 without economics (IECON 0).
  deck.replace(deck.find("0 0 0 2"), 7, "0 0 0 1");
  const std::size_t second = deck.find("\nEND\n") + 5;
  const std::string case2 = deck.substr(second);
  deck = deck.substr(0, second) + case2.substr(0, case2.find('\n') + 1) + "0 0 0 0\n" +
         case2.substr(case2.find("2500."), case2.find("SOUTH FLANK ECON") - case2.find("2500.")) + "END\n";
  write_file(dir / "deck.dat", deck);
  const auto r = run_pyrald(dir.path(), {"--svg", "svg", "deck.dat", "report.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");  // no plot file asked for
  EXPECT_TRUE(std::filesystem::exists(dir / "svg" / "case1-production.svg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "svg" / "case2-production.svg"));
  // Case 1: the plot pages, cash flows, NPV profile and performance; case 2
  // the performance alone.
  EXPECT_TRUE(std::filesystem::exists(dir / "svg" / "case2-performance.svg"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "svg"), std::filesystem::directory_iterator()), 8);  // and run.json
}

}  // namespace
}  // namespace pyrald
