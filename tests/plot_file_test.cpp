#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "records/run_state.h"
#include "plot/newplot.h"
#include "support/golden_file.h"
#include "support/text_records.h"
#include "plot/plot_page.h"

namespace pyrald {
namespace {

constexpr int32_t kYears = 50;
constexpr int32_t kRows = 5;

using testing::split_crlf_records;

// The first page of a case's plots: yearly production over a 20-year economic
// life, with 50 yearly columns declared and filled.
class PlotFileProductionPage : public ::testing::Test {
 protected:
  PlotFileProductionPage() {
    const float pattern_oil[20] = {3.2f,  8.7f,  15.4f, 22.9f, 31.6f, 40.2f, 47.3f,
                                   45.1f, 39.8f, 33.0f, 27.4f, 22.1f, 17.9f, 14.2f,
                                   11.0f, 8.3f,  6.1f,  4.4f,  3.0f,  1.9f};
    const float pattern_water[20] = {0.0f,  0.0f,  0.05f, 0.12f, 0.2f,  0.31f, 0.44f,
                                     0.58f, 0.7f,  0.79f, 0.84f, 0.83f, 0.8f,  0.74f,
                                     0.66f, 0.55f, 0.43f, 0.31f, 0.2f,  0.11f};
    for (int32_t i = 1; i <= kYears; ++i) {
      const bool in_life = i <= 20;
      set(1, i, in_life ? pattern_oil[i - 1] : 0.0f);
      set(2, i, in_life ? pattern_water[i - 1] : 0.0f);
      set(3, i, in_life ? pattern_oil[i - 1] * 26.1f : 0.0f);    // peaks at 1234.53
      set(4, i, in_life ? pattern_water[i - 1] / 39.4f : 0.0f);  // peaks at 0.0213
      set(5, i, static_cast<float>(i));
    }
    const char* ytitles[4] = {"PATTERN OIL PROD. IN MBBL PER YR", "PATTERN WATER PROD. IN MBBL PER YR",
                              "PROJECT OIL PROD. IN MBBL PER YR", "PROJECT WATER PROD. IN MBBL PER YR"};
    for (int j = 0; j < 4; ++j) {
      pad(xtitle[j], "TIME IN YEARS");
      pad(ytitle[j], ytitles[j]);
    }
    std::memset(ptitle, ' ', sizeof ptitle);
    std::memcpy(ptitle, "DEMONSTRATION FIRE FLOOD, 40-ACRE PATTERNS", 42);
    st.units.plot = OutputUnit::in_memory("plot", false);
  }
  void set(int32_t k, int32_t i, float v) { pdata[(k - 1) + (i - 1) * kRows] = v; }
  static void pad(char (&t)[kTitleWidth], const char* s) {
    std::memset(t, ' ', kTitleWidth);
    std::memcpy(t, s, std::strlen(s));
  }
  std::string plot(int32_t npoint) {
    NEWPLOT(st.writer, kYears, kPlotUnit, npoint, 4, 4, kRows, xtitle, ytitle, mask, ptitle, symbol, pdata);
    return st.units.plot->contents();
  }
  PlotPage page(int32_t npoint) const {
    return build_plot_page(kYears, npoint, 4, 4, kRows, xtitle, ytitle, mask, symbol, pdata);
  }

  RunState st;
  float pdata[kRows * kYears] = {};
  char xtitle[4][kTitleWidth];
  char ytitle[4][kTitleWidth];
  const int32_t mask[4] = {2, 4, 8, 16};
  const char symbol[4] = {'O', 'W', 'O', 'W'};
  char ptitle[80];
};

TEST_F(PlotFileProductionPage, WritesTitlePageLinesAndFormFeed) {
  const std::string bytes = plot(20);
  EXPECT_EQ(bytes.size(), (80u + 2) + 77u * (132 + 2) + (4 + 2));
  const std::vector<std::string> records = split_crlf_records(bytes);
  ASSERT_EQ(records.size(), 79u);
  EXPECT_EQ(records[0], std::string(ptitle, 80));
  const PlotPage expected = page(20);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(records[i + 1], expected[i]) << "line " << i + 1;
  EXPECT_EQ(records[78], "\f   ");

  // Every call adds one more page of 79 records.
  EXPECT_EQ(split_crlf_records(plot(20)).size(), 2 * 79u);
}

TEST_F(PlotFileProductionPage, TwentyYearsOfFiftyColumns) {
  const PlotPage p = page(20);
  const auto at = [&p](int line, int column) { return p[line - 1][column - 1]; };
  const auto span = [&p](int line, int first, int n) { return p[line - 1].substr(first - 1, n); };
  // The x axis is scaled to the last plotted year: 2 columns a year and, with
  // "110" the widest label, labels every 3 years.
  EXPECT_EQ(span(38, 10, 55), "0     3     6     9    12    15    18    21    24    27");
  EXPECT_EQ(span(38, 76, 55), span(38, 10, 55));
  EXPECT_EQ(span(3, 57, 9), "-+-----++");  // the tick of year 27 beside the corner
  // Pattern oil peaks at 47.3: half a line per unit, labels 0 to 68.
  EXPECT_EQ(span(3, 2, 8), "      68");
  EXPECT_EQ(at(37 - 24, 10 + 14), 'O');  // year 7, 47.3
  EXPECT_EQ(at(37 - 1, 10 + 40), 'O');   // year 20, 1.9 rounds to 1 line
  EXPECT_EQ(at(37 - 2, 10 + 38), 'O');   // year 19, 3.0: 1.5 lines rounds up
  // Only the 20 years of the economic life are plotted.
  for (int line = 3; line <= 77; ++line)
    for (int column : {10 + 42, 76 + 42}) EXPECT_EQ(at(line, column) == 'O' || at(line, column) == 'W', false);
  // The other peaks: 0.84, 1234.53 and 0.0213.
  EXPECT_EQ(span(3, 68, 8), "    1.70");
  EXPECT_EQ(span(41, 2, 8), "    1700");
  EXPECT_EQ(span(41, 68, 8), "   0.034");
  EXPECT_EQ(span(73, 68, 8), "   0.002");
  EXPECT_EQ(span(75, 68, 8), "   0.000");
  EXPECT_EQ(span(37, 77, 5), "-W-W-");  // years without water sit on the border
}

TEST_F(PlotFileProductionPage, MatchesTheGoldenPage) {
  const std::string bytes = plot(20);
  testing::expect_golden_bytes(bytes, std::string(PYRALD_SOURCE_DIR) + "/tests/golden/plot/production_page.txt");
}

}  // namespace
}  // namespace pyrald
