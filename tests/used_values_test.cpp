// One meaning of "used": the value the computation took, after the checks
// and adjustments, in the deck's units; where the report prints another
// figure, the listing names the rule or factor that makes it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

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

namespace pyrald {
namespace {

// The listing's fields whose used value carries a "no effect" note.
std::set<std::string> noted_without_effect(const std::string& listing) {
  std::set<std::string> names;
  std::string field, joined;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ') {
      if (joined.find("no effect:") != std::string::npos) names.insert(field);
      field = line.substr(2, line.find(' ', 2) - 2);
      joined.clear();
    } else {
      for (char ch : line)
        if (ch != ' ' || (!joined.empty() && joined.back() != ' ')) joined += ch;
      joined += ' ';
    }
  }
  if (joined.find("no effect:") != std::string::npos) names.insert(field);
  return names;
}

// With capital schedules that give pattern year 1, the surface and well cost
// inputs that would price it have no effect (the drilling cost per foot only
// while the case has one burn zone); without schedules they all count. A note
// changes no status.
TEST(UnusedInputs, TheListingNamesTheInputsTheScheduleOverrides) {
  struct Case {
    const char* deck;
    std::set<std::string> noted;
  };
  const Case cases[] = {
      {"economics_borrowing.dat", {"CAPSUR", "CAPWEL", "WPP1", "WPP2", "WPP3", "WPP4", "OILPL(1)", "OILPH(1)"}},
      {"economics_burn_zones.dat", {}},
      {"economics_secondary_oil.dat", {"SECBAS", "SECRT0", "SECDCL", "CAPSUR", "CAPWEL", "WPP1"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "deck.dat", example(c.deck));
    const auto r = run_pyrald(dir.path(), {"--explain", "deck.dat"});
    const auto check = run_pyrald(dir.path(), {"--check", "deck.dat"});
    EXPECT_EQ(r.status, check.status) << c.deck;
    // The check names the same inputs, each a note on its record.
    for (const std::string& name : c.noted)
      EXPECT_NE(check.out.find(": note: " + name + " has no effect: "), std::string::npos) << c.deck << ": " << name;
    if (c.noted.empty()) {
      EXPECT_EQ(check.out.find("has no effect"), std::string::npos) << check.out;
    }
    std::set<std::string> got = noted_without_effect(r.out);
    for (const std::string& name : c.noted) EXPECT_TRUE(got.count(name)) << c.deck << ": " << name;
    for (const char* counts : {"CAPSUR", "CAPWEL", "WPP1", "PERM", "DEPTH", "TANPM(1)"})
      if (!c.noted.count(counts)) {
        EXPECT_FALSE(got.count(counts)) << c.deck << ": " << counts;
      }
  }
}

// A sweep of an input without effect runs (its rows are in sweep.csv) but the
// charts leave it out with the note, and the console says so.
TEST(UnusedInputs, TheSweepLeavesAnInputWithoutEffectOutOfItsCharts) {
  TempDir dir;
  write_file(dir / "deck.dat", example("economics_borrowing.dat"));
  const auto r = run_pyrald(dir.path(), {"--sweep", "out", "--vary", "CAPWEL=80:150:3", "--vary", "PERM=400:600:3",
                                         "deck.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(testing::unwrapped(r.err),
            "pyrald: note: case 1: CAPWEL has no effect (the tangible capital schedule gives pattern year 1 and the "
            "case has one burn zone); the charts leave it out\n");
  const std::string tornado = read_file(dir / "out/case1-tornado.svg");
  EXPECT_EQ(tornado.find("data-input=\"CAPWEL\""), std::string::npos);
  EXPECT_NE(tornado.find("data-input=\"PERM\""), std::string::npos);
  EXPECT_NE(tornado.find("CAPWEL is left out, it has no effect"), std::string::npos);
  EXPECT_NE(read_file(dir / "out/sweep.csv").find(",CAPWEL,"), std::string::npos);
}

}  // namespace
}  // namespace pyrald
