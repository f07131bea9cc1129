// Whole plot pages as NEWPLOT writes them, compared byte for byte with the
// files under tests/golden/plot (PYRALD_UPDATE_GOLDEN=1 rewrites them). Each
// test also asserts the page's key rows, worked out by hand from the scale
// rules, so that a rewritten golden cannot carry a wrong page unnoticed.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "records/run_state.h"
#include "plot/newplot.h"
#include "support/golden_file.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

// The arguments of one NEWPLOT call, built up frame by frame.
class PageInput {
 public:
  PageInput(int32_t npoint, int32_t ncurve) : npoint_(npoint), ncurve_(ncurve), nrows_(ncurve + 1) {
    pdata_.assign(static_cast<std::size_t>(nrows_ * npoint_), 0.0f);
    std::memset(ptitle_, ' ', sizeof ptitle_);
    std::memcpy(ptitle_, "PLOT PAGE CHECK", 15);
  }
  float& y(int32_t k, int32_t i) { return pdata_[static_cast<std::size_t>((k - 1) + (i - 1) * nrows_)]; }
  float& x(int32_t i) { return y(nrows_, i); }
  void frame(int32_t mask, const char* xt, const char* yt) {
    mask_.push_back(mask);
    xtitle_.push_back(testing::padded<kTitleWidth>(xt));
    ytitle_.push_back(testing::padded<kTitleWidth>(yt));
  }
  void symbols(const char* s) { symbol_ = s; }

  // The plot file's records, without their CR LF.
  std::vector<std::string> records() { return testing::split_crlf_records(bytes()); }
  std::string bytes() {
    RunState st;
    st.units.plot = OutputUnit::in_memory("plot", false);
    NEWPLOT(st.writer, npoint_, kPlotUnit, npoint_, static_cast<int32_t>(mask_.size()), ncurve_, nrows_,
            reinterpret_cast<const char(*)[kTitleWidth]>(xtitle_.data()),
            reinterpret_cast<const char(*)[kTitleWidth]>(ytitle_.data()), mask_.data(), ptitle_,
            symbol_.data(), pdata_.data());
    return st.units.plot->contents();
  }
  std::vector<int32_t>& masks() { return mask_; }

 private:

  int32_t npoint_, ncurve_, nrows_;
  std::vector<float> pdata_;
  std::vector<int32_t> mask_;
  std::vector<std::array<char, kTitleWidth>> xtitle_, ytitle_;
  std::string symbol_;
  char ptitle_[80];
};

void expect_golden(const std::string& bytes, const char* name) {
  testing::expect_golden_bytes(bytes, std::string(PYRALD_SOURCE_DIR) + "/tests/golden/plot/" + name);
}

// Page line n (1-based) of a plot file's records, and pieces of it.
class Page {
 public:
  explicit Page(std::vector<std::string> records) : r_(std::move(records)) {}
  const std::vector<std::string>& records() const { return r_; }
  char at(int32_t line, int32_t column) const { return row(line)[static_cast<std::size_t>(column - 1)]; }
  std::string span(int32_t line, int32_t first, int32_t last) const {
    return row(line).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
  }
  std::string column(int32_t col, int32_t first_line, int32_t last_line) const {
    std::string s;
    for (int32_t l = first_line; l <= last_line; ++l) s += at(l, col);
    return s;
  }

 private:
  const std::string& row(int32_t line) const { return r_.at(static_cast<std::size_t>(line)); }
  std::vector<std::string> r_;
};

void expect_file_layout(const Page& p) {
  const std::vector<std::string>& r = p.records();
  ASSERT_EQ(r.size(), 79u);
  EXPECT_EQ(r[0], "PLOT PAGE CHECK" + std::string(65, ' '));
  for (std::size_t i = 1; i <= 77; ++i) EXPECT_EQ(r[i].size(), 132u) << "page line " << i;
  EXPECT_EQ(r[78], "\f   ");
}

// Four frames over x = 1 to 50, one rule each: a peak of 1, a peak of 100,
// zeros and gaps (-1), and two curves of equal peaks that cross.
PageInput four_frames() {
  PageInput in(50, 4);
  for (int32_t i = 1; i <= 50; ++i) {
    const float fi = static_cast<float>(i);
    in.y(1, i) = fi / 50.0f;
    in.y(2, i) = 2.0f * fi;
    in.y(3, i) = i % 2 == 1 ? 0.0f : -1.0f;
    in.y(4, i) = 102.0f - 2.0f * fi;
    in.x(i) = fi;
  }
  in.symbols("OW*D");
  in.frame(2, "TIME IN YEARS", "PATTERN OIL PROD. IN MBBL PER YR");
  in.frame(4, "TIME IN YEARS", "PEAK 100");
  in.frame(8, "TIME IN YEARS", "ZERO");
  in.frame(4 + 16, "TIME IN YEARS", "TWO CURVES");
  return in;
}

TEST(PlotGolden, FourFrames) {
  PageInput in = four_frames();
  const std::string bytes = in.bytes();
  expect_golden(bytes, "four_frames.txt");
  const Page p(in.records());
  expect_file_layout(p);

  // SX 1 and "55" (SX * W) the widest label: C 1, M 4, labels 0 to 52 and a
  // tick at each, two-character labels ending in their column.
  const std::string labels = " 0   4   8  12  16  20  24  28  32  36  40  44  48  52";
  const std::string ticks = "+---+---+---+---+---+---+---+---+---+---+---+---+---+--+";
  for (int32_t L : {10, 76})
    for (int32_t T : {3, 41}) {
      EXPECT_EQ(p.span(T + 35, L - 1, L + 52), labels) << L << "," << T;
      EXPECT_EQ(p.span(T, L, L + 55), ticks) << L << "," << T;
    }
  // Peak 1: SY 20, two decimals from 0.00 to 1.70 every other line.
  EXPECT_EQ(p.span(37, 2, 9), "    0.00");
  EXPECT_EQ(p.span(35, 2, 9), "    0.10");
  EXPECT_EQ(p.span(3, 2, 9), "    1.70");
  EXPECT_EQ(p.at(17, 60), 'O');  // x 50 in column L + 50, y 1 twenty lines up
  // Peak 100: SY 0.2, whole numbers 0 to 170.
  EXPECT_EQ(p.span(37, 68, 75), "       0");
  EXPECT_EQ(p.span(35, 68, 75), "      10");
  EXPECT_EQ(p.span(3, 68, 75), "     170");
  EXPECT_EQ(p.at(17, 126), 'W');
  // Zeros and gaps: SY 0.2 as well; the zeros (odd x) overwrite the bottom
  // border, the -1 (even x) leave it and its ticks alone.
  EXPECT_EQ(p.span(41, 2, 9), "     170");
  EXPECT_EQ(p.span(75, 10, 65), "+*-*+*-*+*-*+*-*+*-*+*-*+*-*+*-*+*-*+*-*+*-*+*-*+*--+--+");
  // Equal peaks of 100: the same scale; where both curves fall on one point
  // (x 25 and 26, ten lines up) the later curve's symbol stays.
  EXPECT_EQ(p.span(75, 68, 75), "       0");
  EXPECT_EQ(p.span(65, 100, 102), "WDD");  // x 24: curve 4 is a line higher
  EXPECT_EQ(p.at(55, 77), 'D');  // x 1: curve 4 at 100
  EXPECT_EQ(p.at(75, 77), 'W');  // curve 2 at 2 rounds onto the border
  // Titles: centred (55 - 13) / 2 = 21 past L; vertical from T + (35 - 32) / 2.
  EXPECT_EQ(p.span(39, 31, 43), "TIME IN YEARS");
  EXPECT_EQ(p.column(1, 3, 36), " PATTERN OIL PROD. IN MBBL PER YR ");
  EXPECT_EQ(p.column(67, 16, 23), "PEAK 100");
  EXPECT_EQ(p.column(1, 56, 59), "ZERO");
  EXPECT_EQ(p.column(67, 53, 62), "TWO CURVES");
}

TEST(PlotGolden, FrameWithMaskZero) {
  PageInput in = four_frames();
  const Page full(in.records());
  in.masks()[1] = 0;
  expect_golden(in.bytes(), "masked_frame.txt");
  const Page p(in.records());
  expect_file_layout(p);
  // The page of four frames with its top right quarter left blank.
  for (int32_t line = 1; line <= 77; ++line) {
    if (line <= 40) {
      EXPECT_EQ(p.span(line, 1, 66), full.span(line, 1, 66)) << "line " << line;
      EXPECT_EQ(p.span(line, 67, 132), std::string(66, ' ')) << "line " << line;
    } else {
      EXPECT_EQ(p.span(line, 1, 132), full.span(line, 1, 132)) << "line " << line;
    }
  }
}

TEST(PlotGolden, TwoFramesAtFullWidth) {
  PageInput in(50, 2);
  for (int32_t i = 1; i <= 50; ++i) {
    const float fi = static_cast<float>(i);
    in.y(1, i) = fi / 5.0f;         // peaks at 10
    in.y(2, i) = 3.0f * fi / 5.0f;  // peaks at 30
    in.x(i) = fi;
  }
  in.symbols("AB");
  in.frame(2 + 4, "TIME IN YEARS", "OIL");
  in.frame(2, "TIME IN YEARS", "WATER");
  expect_golden(in.bytes(), "two_frames.txt");
  const Page p(in.records());
  expect_file_layout(p);

  // W 110: SX 2, "220" the widest label, C 2, so M 3: labels 0, 3, ... 54 at
  // columns L + 2v, ticks with them.
  for (int32_t T : {3, 41}) {
    EXPECT_EQ(p.span(T + 35, 9, 22), " 0     3     6") << T;
    EXPECT_EQ(p.span(T + 35, 32, 35), " 12 ") << T;
    EXPECT_EQ(p.span(T + 35, 115, 120), "  54  ") << T;
    EXPECT_EQ(p.span(T, 10, 22), "+-----+-----+") << T;
    EXPECT_EQ(p.span(T + 34, 116, 120), "--+-+") << T;
  }
  // Frame 1 (top): the later curve has the larger peak and sets the scale, SY
  // 1, whole labels 0 to 34; both curves end at x 50 in column L + 100.
  EXPECT_EQ(p.span(3, 2, 9), "      34");
  EXPECT_EQ(p.span(37, 2, 9), "       0");
  EXPECT_EQ(p.at(7, 110), 'B');
  EXPECT_EQ(p.at(27, 110), 'A');
  // Frame 2 (bottom): peak 10 alone gives SY 2 and one decimal.
  EXPECT_EQ(p.span(75, 2, 9), "     0.0");
  EXPECT_EQ(p.span(73, 2, 9), "     1.0");
  EXPECT_EQ(p.span(41, 2, 9), "    17.0");
  EXPECT_EQ(p.at(55, 110), 'A');
  // Title centred (110 - 13) / 2 = 48 past L; nothing right of the frames.
  EXPECT_EQ(p.span(77, 57, 71), " TIME IN YEARS ");
  EXPECT_EQ(p.column(1, 19, 21), "OIL");
  EXPECT_EQ(p.column(121, 1, 77), std::string(77, ' '));
}

TEST(PlotGolden, OneFrameInTheLowerHalf) {
  PageInput in(20, 1);
  for (int32_t i = 1; i <= 20; ++i) {
    const float fi = static_cast<float>(i);
    in.y(1, i) = i == 7 ? -1.0f : 0.002f * fi;  // peaks at 0.04
    in.x(i) = 0.5f * fi;                        // last x 10
  }
  in.symbols("O");
  in.frame(2, "TIME IN YEARS", "RATE");
  expect_golden(in.bytes(), "one_frame.txt");
  const Page p(in.records());
  expect_file_layout(p);

  for (int32_t line = 1; line <= 40; ++line) EXPECT_EQ(p.span(line, 1, 132), std::string(132, ' ')) << line;
  // SX 10 for a last x of 10; steps of 0.5 give C 10, so with "1100" the
  // widest label M is 1: every whole x from 0 to 11 is labelled.
  EXPECT_EQ(p.span(76, 9, 30), " 0         1         2");
  EXPECT_EQ(p.span(76, 100, 120), "9        10        11");
  EXPECT_EQ(p.span(41, 10, 30), "+---------+---------+");
  EXPECT_EQ(p.span(75, 110, 120), "+---------+");
  // Peak 0.04: SY 500, three decimals.
  EXPECT_EQ(p.span(75, 2, 9), "   0.000");
  EXPECT_EQ(p.span(73, 2, 9), "   0.004");
  EXPECT_EQ(p.span(41, 2, 9), "   0.068");
  // Point i at column 10 + 5i, i lines up; the negative seventh is missing.
  EXPECT_EQ(p.at(74, 15), 'O');
  EXPECT_EQ(p.at(55, 110), 'O');
  EXPECT_EQ(p.at(69, 40), 'O');
  EXPECT_EQ(p.at(68, 45), ' ');
  EXPECT_EQ(p.at(67, 50), 'O');
}

}  // namespace
}  // namespace pyrald
