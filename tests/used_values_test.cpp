// One meaning of "used": the value the computation took, after the checks
// and adjustments, in the deck's units; where the report prints another
// figure, the listing names the rule or factor that makes it.
#include <gtest/gtest.h>

#include "support/csv_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

std::string example(const std::string& name) {
  return read_file(fs::path(PYRALD_SOURCE_DIR) / "examples" / name);
}

// The checks raise a given temperature to 60, put a burn zone limit of 0 to 1
// at 150 and adjust the oil price for gravity and state: value_used is the
// value after them, the net pay whole, not its share of a burn zone.
TEST(UsedValues, TheSweepGivesTheValueTheRunTook) {
  TempDir dir;
  write_file(dir / "deck.dat", example("economics_borrowing.dat"));
  const auto r = run_pyrald(dir.path(), {"--sweep", "out", "--vary", "TINIT=50:50:1", "--vary", "HBZMAX=0.5:0.5:1",
                                         "--vary", "OILPM(1)=30:30:1", "--vary", "PERM=600:600:1", "deck.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const testing::CsvTable t = testing::parse_csv_table(read_file(dir / "out/sweep.csv"));
  std::map<std::string, std::string> used;
  for (const auto& row : t.rows)
    if (row.at("run") == "varied") used[row.at("input")] = row.at("value_used");
  EXPECT_EQ(used["TINIT"], "60");
  EXPECT_EQ(used["HBZMAX"], "150");
  EXPECT_EQ(used["OILPM(1)"], "26.649");
  EXPECT_EQ(used["PERM"], "600");
}

// The listing's used values: a state code left out is the one the
// adjustments took (0), and the state the report names later is a note; the
// unit operating costs are used as given and the report's figure at the cost
// level is named beside them.
TEST(UsedValues, TheListingNamesWhatTheReportPrintsInstead) {
  TempDir dir;
  std::string deck = example("economics_borrowing.dat");
  deck.replace(deck.find("24. 30. 36."), 11, "20. 25. 50.");
  std::string second = example("economics_borrowing.dat");
  second.replace(second.find("15 42 8 1"), 9, "15 0 8 1");
  write_file(dir / "deck.dat", deck + second);
  const auto r = run_pyrald(dir.path(), {"--explain", "deck.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The listing's lines joined: its values wrap at 80 columns.
  std::string text;
  for (char c : r.out)
    if (!(c == ' ' || c == '\n') || (!text.empty() && text.back() != ' ')) text += c == '\n' ? ' ' : c;
  for (const char* want : {
           "as read 18000, used 18000: the report prints 17400, times the cost level 0.96666664",
           "as read 0, used 0: the report then names state 42, an earlier case's",
       })
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  ASSERT_EQ(run_pyrald(dir.path(), {"deck.dat", "report.txt"}).status, 0);
  EXPECT_NE(read_file(dir / "report.txt").find("FIXED OPERATING COST PER PATTERN ....  $/YR         14500.     17400."),
            std::string::npos);
}

}  // namespace
}  // namespace pyrald
