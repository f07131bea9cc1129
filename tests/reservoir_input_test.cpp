// The reservoir input step: records, negative controls, null values across
// cases, the termination message and the plot file prompt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "io/fatal.h"
#include "reservoir/reservoir_input.h"
#include "support/reservoir_fixture.h"

namespace pyrald {
namespace {

using testing::F;
using testing::kWorkedExampleRecords;
using testing::make_state;
using testing::report;
using testing::set_deck;

// The tests put a deck of records in memory, run INPUT on a RunState, and look at the stored
// values, the error flag and the report text. Values that a deck leaves out come from the state,
// so a second case run after next_case sees those of the first. The prompt tests add a console
// held in memory and a real file in the temporary directory, because INPUT opens the plot file
// itself.
bool ends_with(const std::string& s, std::string_view tail) {
  // The length is tested first: with a longer tail the unsigned difference would wrap and compare
  // would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What the driver does between cases for the fields this step looks at.
void next_case(RunState& st, std::string_view records) {
  // Clears the error flag and the results but leaves the reservoir and fluid inputs, which the
  // next deck may leave out.
  clear_case_state(st);
  // A new report, so that a test reads only the text of the second case.
  st.units.report = OutputUnit::in_memory("report", true);
  set_deck(st, records);
}

TEST(Input, WorkedExampleIsComplete) {
  auto st = make_state();
  set_deck(*st, kWorkedExampleRecords);
  INPUT(*st);
  EXPECT_EQ(st->cc.IERR, 0);
  EXPECT_EQ(st->res.DEPTH, 1000.0f);
  EXPECT_EQ(F(st->res.TINIT, 10, 1), "      81.0");
  EXPECT_EQ(st->res.HBURN, 20.0f);
  EXPECT_EQ(st->res.WAR, -1.0f);  // the sizing fills the default
  EXPECT_EQ(st->res.DEVARE, 160.0f);
  EXPECT_EQ(st->res.WELLS, 8.0f);
  EXPECT_NE(report(*st).find("TOTAL DEVELOPED AREA"), std::string::npos);
  EXPECT_EQ(report(*st).find("TERMINATED"), std::string::npos);
}

TEST(Input, NegativeMethodAndPatternControlsBecomeZero) {
  auto st = make_state();
  // The first record holds the controls. Its first two values are raised to 0, while the third and
  // fourth are stored as they stand.
  set_deck(*st, "-3 -1 -2 -4\n1000 500 0\n20 500 .3\n.7 0 .3\n20 100 1.05 1\n160 8 0 -1 0 0\n");
  INPUT(*st);
  EXPECT_EQ(st->cc.IRES, 0);
  EXPECT_EQ(st->cc.IPAT, 0);
  EXPECT_EQ(st->cc.IWRIT, -2);  // kept: only a positive value prints the table
  EXPECT_EQ(st->cc.IECON, -4);
}

TEST(Input, MissingAreaTerminatesAfterTheSummary) {
  auto st = make_state();
  // The comma that opens the last record leaves the area out. No earlier case has set it, so it
  // counts as missing.
  set_deck(*st, "0 0 0 0\n1000 500 0\n20 500 .3\n.7 0 .3\n20 100 1.05 1\n, 8 0 -1 0 0\n");
  INPUT(*st);
  // The flag is reduced to 1 once the run is terminated; the code of the missing value, 8, appears
  // only in the report.
  EXPECT_EQ(st->cc.IERR, 1);
  const std::string r = report(*st);
  EXPECT_EQ(r.find("\r\n    ***** REQUIRED DEVELOPED AREA NOT INPUT *****"), 0u);
  EXPECT_TRUE(ends_with(r, "  NO. BURN ZONES ......................       1.0"
                           "\r\n\r\n   ***** REQUIRED INPUT PARAMETER(S) NOT FOUND"
                           "\r\n  ***** PREDICTION RUN TERMINATED, IERR=       8"));
}

TEST(Input, LaterMissingValueGivesItsCode) {
  auto st = make_state();
  // Area and wells are both 0 here, so code 8 is set first and then replaced by 9.
  set_deck(*st, "0 0 0 0\n1000 500 0\n20 500 .3\n.7 0 .3\n20 100 1.05 1\n0 0 0 -1 0 0\n");
  INPUT(*st);
  EXPECT_TRUE(ends_with(report(*st), "IERR=       9"));
  EXPECT_EQ(st->cc.IERR, 1);
}

TEST(Input, LeftOutValuesKeepThePreviousCase) {
  auto st = make_state();
  set_deck(*st, "0 0 0 0\n1000 500 0\n400 350 .3\n.7 0 .3\n20 100 1.05 1\n160 8 0 -1 0 0\n");
  INPUT(*st);
  // The rest of the test depends on this split: 400 in three zones leaves 133.33 in HBURN for the
  // second case.
  ASSERT_EQ(st->cc.NBZ, 3);
  // Second case: net thickness and permeability left out, an early slash on
  // the fluid record.
  next_case(*st, "0 0 0 0\n1000 500 0\n,,0.25\n.7 0 .3\n25 /\n160 8 0 -1 0 0\n");
  INPUT(*st);
  EXPECT_EQ(st->cc.IERR, 0);
  // The first case's burn-zone thickness now counts as the net thickness.
  EXPECT_EQ(F(st->HNET, 10, 2), "    133.33");
  // 133.33 is below the maximum of 150, so it isn't split again.
  EXPECT_EQ(st->cc.NBZ, 1);
  EXPECT_EQ(F(st->res.HBURN, 10, 2), "    133.33");
  EXPECT_EQ(st->res.PERM, 350.0f);
  EXPECT_EQ(st->res.PORO, 0.25f);
  // The slash ends the record after the gravity, so viscosity and oil volume factor keep the first
  // case's 100 and 1.05.
  EXPECT_EQ(st->fluid.APIGRV, 25.0f);
  EXPECT_EQ(st->res.VISDO, 100.0f);
  EXPECT_EQ(st->res.BOI, 1.05f);
}

TEST(Input, TooFewRecordsIsFatal) {
  auto st = make_state();
  // Three records where a complete deck has six, so the input runs out partway through the step.
  set_deck(*st, "0 0 0 0\n1000 500 0\n20 500 .3\n");
  EXPECT_THROW(INPUT(*st), FatalError);
}

class PlotFilePrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side from using the same file.
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("pyrald_plot_" + std::to_string(::getpid()) + ".txt");
    // INPUT refuses a plot file that already exists, so one left by an earlier run has to go
    // first.
    std::filesystem::remove(path_);
    st_ = make_state();
    st_->units.console_out = OutputUnit::in_memory("console", false);
  }
  void TearDown() override {
    // The state goes first, and its plot unit with it, so that the file is no longer in use when
    // it is removed.
    st_.reset();
    std::filesystem::remove(path_);
  }
  std::filesystem::path path_;
  std::unique_ptr<RunState> st_;
};

TEST_F(PlotFilePrompt, AskedOnceByTheFirstPlottingCase) {
  // The console holds a single line, so a second request for a name would meet the end of input
  // and throw.
  st_->units.console_in = InputUnit::from_string("console", path_.string() + "\n");
  // The first 8 characters of the worked example are its control record, replaced here by one
  // whose fourth value, 2, asks for plots.
  set_deck(*st_, std::string("2 -1 0 2\n") + std::string(kWorkedExampleRecords.substr(8)));
  INPUT(*st_);
  EXPECT_EQ(st_->cc.IPAT, 0);
  EXPECT_EQ(st_->units.console_out->contents(), "PLEASE ENTER THE NAME FOR THE PLOT OUTPUT FILE\r\n");
  EXPECT_EQ(st_->PLTNAM, path_.string());
  ASSERT_TRUE(st_->units.plot && st_->units.plot->is_open());
  EXPECT_TRUE(std::filesystem::exists(path_));

  // The second case asks for plots too, but the console text stays as it was because the name is
  // already known.
  next_case(*st_, std::string("0 0 0 2\n") + std::string(kWorkedExampleRecords.substr(8)));
  INPUT(*st_);
  EXPECT_EQ(st_->units.console_out->contents(), "PLEASE ENTER THE NAME FOR THE PLOT OUTPUT FILE\r\n");
}

TEST_F(PlotFilePrompt, OnlyForExactlyTwo) {
  for (const char* controls : {"0 0 0 1\n", "0 0 0 3\n"}) {
    set_deck(*st_, std::string(controls) + std::string(kWorkedExampleRecords.substr(8)));
    INPUT(*st_);
  }
  EXPECT_EQ(st_->units.console_out->contents(), "");
  EXPECT_EQ(st_->PLTNAM, kNoPlotFile);
}

TEST_F(PlotFilePrompt, NamedOnTheCommandLine) {
  st_->plot_path_arg = path_.string();
  set_deck(*st_, std::string("0 0 0 2\n") + std::string(kWorkedExampleRecords.substr(8)));
  INPUT(*st_);
  EXPECT_EQ(st_->units.console_out->contents(), "");
  EXPECT_EQ(st_->PLTNAM, path_.string());
  EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(PlotFilePrompt, EndOfConsoleInputIsFatal) {
  st_->units.console_in = InputUnit::from_string("console", "");
  set_deck(*st_, std::string("0 0 0 2\n") + std::string(kWorkedExampleRecords.substr(8)));
  EXPECT_THROW(INPUT(*st_), FatalError);
}

TEST_F(PlotFilePrompt, ExistingFileIsRefused) {
  std::FILE* f = std::fopen(path_.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // The name comes from the command line, so no prompt is involved and the exception is due to the
  // existing file alone.
  st_->plot_path_arg = path_.string();
  set_deck(*st_, std::string("0 0 0 2\n") + std::string(kWorkedExampleRecords.substr(8)));
  EXPECT_THROW(INPUT(*st_), FatalError);
}

}  // namespace
}  // namespace pyrald
