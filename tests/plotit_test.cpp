// The plots of a case as they reach the plot file: three pages per call,
// drawn from hand-filled economic data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plot/plotit.h"
#include "records/run_state.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::split_crlf_records;

constexpr int32_t kRecordsPerPage = 1 + 77 + 1;

// A 20-year economic life out of 50 filled years. Project oil is 1000 BBL a
// year with none in year 8; the years after the economic life hold volumes
// that would rescale every frame if they were plotted.
class PlotitTest : public ::testing::Test {
 protected:
  PlotitTest() {
    st.units.plot = OutputUnit::in_memory("plot", false);
    std::memset(st.econ.y.ECTITL, ' ', 80);
    std::memcpy(st.econ.y.ECTITL, "SOUTH FLANK FIRE FLOOD ECONOMICS", 32);
    st.econ.s.NYRS = 20;
    EconYearly& y = st.econ.y;
    for (int i = 0; i < kYears; ++i) {
      const bool in_life = i < 20;
      y.PTOIL[i] = in_life ? 4.0f : 900.0f;
      y.PTWTP[i] = in_life ? 1.0f : 900.0f;
      y.POILM[i] = in_life ? (i == 7 ? 0.0f : 1000.0f) : 1e6f;
      y.PWTP[i] = in_life ? 500.0f : 1e6f;
      y.PTAIR[i] = in_life ? 30.0f : 9000.0f;
      y.PTWTI[i] = in_life ? 2.0f : 900.0f;
      y.PAIR[i] = in_life ? 30000.0f : 9e6f;
      y.PWTI[i] = in_life ? 2000.0f : 9e5f;
    }
  }
  std::vector<std::string> plot() {
    PLOTIT(st.writer, kPlotUnit, st.econ, 50);
    return split_crlf_records(st.units.plot->contents());
  }
  // Line and column of a page (1-based) in the records of page p (0-based).
  static char at(const std::vector<std::string>& r, int p, int line, int column) {
    return r[static_cast<std::size_t>(p * kRecordsPerPage + line)][static_cast<std::size_t>(column - 1)];
  }
  static std::string span(const std::vector<std::string>& r, int p, int line, int column, int n) {
    return r[static_cast<std::size_t>(p * kRecordsPerPage + line)].substr(static_cast<std::size_t>(column - 1),
                                                                          static_cast<std::size_t>(n));
  }
  RunState st;
};

TEST_F(PlotitTest, WritesThreePagesOfTitlePageLinesAndFormFeed) {
  const std::vector<std::string> r = plot();
  ASSERT_EQ(r.size(), 3u * kRecordsPerPage);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(r[p * kRecordsPerPage], std::string(st.econ.y.ECTITL, 80));
    for (int line = 1; line <= 77; ++line) EXPECT_EQ(r[p * kRecordsPerPage + line].size(), 132u);
    EXPECT_EQ(r[p * kRecordsPerPage + 78], "\f   ");
  }
  // The next plotted case appends its pages to the same file.
  EXPECT_EQ(plot().size(), 6u * kRecordsPerPage);
}

TEST_F(PlotitTest, AxesScaleToTheEconomicLife) {
  const std::vector<std::string> r = plot();
  for (int p = 0; p < 3; ++p) {
    // 2 columns a year and labels every 3 years, in all four frames.
    for (int line : {38, 76})
      for (int column : {10, 76})
        EXPECT_EQ(span(r, p, line, column, 55), "0     3     6     9    12    15    18    21    24    27")
            << "page " << p + 1;
    // Nothing beyond year 20 (column L + 40) is plotted inside the frames.
    for (int top : {3, 41})
      for (int line = top + 1; line < top + 34; ++line)
        for (int column : {10 + 42, 76 + 42}) EXPECT_EQ(at(r, p, line, column), ' ') << p << " " << line;
  }
  // Pattern oil is 4 MBBL every year: 5 lines a unit, 6.8 at the top; the
  // frame's row 37 - 20 holds the 20 points from column 12 to 50.
  EXPECT_EQ(span(r, 0, 3, 2, 8), "     6.8");
  EXPECT_EQ(span(r, 0, 17, 11, 40), " O O O O O O O O O O O O O O O O O O O O");
}

TEST_F(PlotitTest, CumulativeOilShowsTheGapAndTheRestartedTotal) {
  const std::vector<std::string> r = plot();
  // Totals 1 to 7 MBBL, none in year 8, then 1 to 12 again: 2 lines a unit.
  EXPECT_EQ(span(r, 1, 3, 2, 8), "    17.0");
  EXPECT_EQ(at(r, 1, 37 - 2 * 7, 10 + 2 * 7), 'O');
  for (int line = 4; line <= 36; ++line) EXPECT_EQ(at(r, 1, line, 10 + 2 * 8), ' ') << line;
  EXPECT_EQ(at(r, 1, 37 - 2 * 1, 10 + 2 * 9), 'O');
  EXPECT_EQ(at(r, 1, 37 - 2 * 12, 10 + 2 * 20), 'O');
  // Project water/oil ratio 0.5 (frame 4, 50 lines a unit), with no point in year 8.
  EXPECT_EQ(at(r, 1, 75 - 25, 76 + 2 * 7), '*');
  EXPECT_EQ(at(r, 1, 75 - 25, 76 + 2 * 8), ' ');
  EXPECT_EQ(at(r, 1, 75 - 25, 76 + 2 * 9), '*');
}

TEST_F(PlotitTest, InjectionPageUsesItsSymbolsAndTitles) {
  const std::vector<std::string> r = plot();
  // Pattern air is 30 MMSCF a year: 1 line a unit, top label 34.
  EXPECT_EQ(span(r, 2, 3, 2, 8), "      34");
  EXPECT_EQ(at(r, 2, 37 - 30, 10 + 2), 'A');
  EXPECT_EQ(at(r, 2, 37 - 20, 76 + 2), 'W');  // 2 MBBL of water, 10 lines a unit
  // The vertical title of frame 1 runs down column 1.
  std::string title;
  for (int line = 3; line <= 37; ++line) title += at(r, 2, line, 1);
  EXPECT_NE(title.find("PATTERN AIR INJECTED IN MMSCF"), std::string::npos) << title;
}

}  // namespace
}  // namespace pyrald
