#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plot/plot_page.h"

namespace pyrald {
namespace {

// A page as NEWPLOT's caller hands it over: up to four curves and the x row.
struct PlotInput {
  int32_t ncols, nrows, ncurve;
  std::vector<float> pdata;  // column by column
  std::vector<int32_t> mask;
  std::vector<std::array<char, kTitleWidth>> xtitle, ytitle;
  std::string symbol;

  PlotInput(int32_t cols, int32_t curves) : ncols(cols), nrows(curves + 1), ncurve(curves) {
    pdata.assign(static_cast<std::size_t>(nrows * ncols), 0.0f);
  }
  float& at(int32_t k, int32_t i) { return pdata[static_cast<std::size_t>((k - 1) + (i - 1) * nrows)]; }
  void add_frame(int32_t m, const char* xt, const char* yt) {
    mask.push_back(m);
    xtitle.push_back(padded(xt));
    ytitle.push_back(padded(yt));
  }
  static std::array<char, kTitleWidth> padded(const char* s) {
    std::array<char, kTitleWidth> t;
    t.fill(' ');
    std::memcpy(t.data(), s, std::strlen(s));
    return t;
  }
  PlotPage page(int32_t npoint) const {
    return build_plot_page(ncols, npoint, static_cast<int32_t>(mask.size()), ncurve, nrows,
                           reinterpret_cast<const char(*)[kTitleWidth]>(xtitle.data()),
                           reinterpret_cast<const char(*)[kTitleWidth]>(ytitle.data()), mask.data(),
                           symbol.data(), pdata.data());
  }
};

// 1-based access, as the page is described.
char at(const PlotPage& p, int32_t line, int32_t column) {
  return p[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(column - 1)];
}
std::string span(const PlotPage& p, int32_t line, int32_t first, int32_t last) {
  return p[static_cast<std::size_t>(line - 1)].substr(static_cast<std::size_t>(first - 1),
                                                      static_cast<std::size_t>(last - first + 1));
}
int count(const PlotPage& p, int32_t lines0, int32_t lines1, int32_t col0, int32_t col1, char c) {
  int n = 0;
  for (int32_t l = lines0; l <= lines1; ++l)
    for (int32_t k = col0; k <= col1; ++k) n += at(p, l, k) == c;
  return n;
}

// Four frames over 50 yearly points, each frame showing what one scale rule
// is about: a peak of 1, a peak of 100, nothing above 0, and two curves.
class PlotPageFourFrames : public ::testing::Test {
 protected:
  PlotPageFourFrames() : in(50, 4) {
    for (int32_t i = 1; i <= 50; ++i) {
      in.at(1, i) = static_cast<float>(i) / 50.0f;  // peaks at 1
      in.at(2, i) = 2.0f * static_cast<float>(i);   // peaks at 100
      in.at(3, i) = i % 2 == 1 ? 0.0f : -1.0f;      // zeros and gaps
      in.at(4, i) = static_cast<float>(i) / 5.0f;   // peaks at 10
      in.at(5, i) = static_cast<float>(i);
    }
    in.symbol = "OW*D";
    in.add_frame(2, "TIME IN YEARS", "PATTERN OIL PROD. IN MBBL PER YR");
    in.add_frame(4, "TIME IN YEARS", "Y2");
    in.add_frame(8, "TIME IN YEARS", "Y3");
    in.add_frame(2 + 16, "TIME", "");
  }
  PlotInput in;
};

TEST_F(PlotPageFourFrames, BordersAndTicksFrameA2By2Grid) {
  const PlotPage p = in.page(50);
  ASSERT_EQ(p.size(), 77u);
  for (const std::string& line : p) EXPECT_EQ(line.size(), 132u);

  // 55 columns between the borders, a tick every 4 years, corners "+".
  std::string rule;
  for (int v = 0; v < 52; v += 4) rule += "+---";
  rule += "+--+";
  for (int32_t line : {3, 41}) {
    EXPECT_EQ(span(p, line, 10, 65), rule) << "line " << line << " left";
    EXPECT_EQ(span(p, line, 76, 131), rule) << "line " << line << " right";
  }
  // The sides alternate "+" and "|", starting with "+" at the top line.
  for (int32_t d = 1; d < 34; ++d) {
    const char side = d % 2 == 0 ? '+' : '|';
    for (int32_t T : {3, 41})
      for (int32_t col : {10, 65, 76, 131}) EXPECT_EQ(at(p, T + d, col), side) << T + d << "," << col;
  }
  // Nothing beyond the right border or between the two rows of frames.
  EXPECT_EQ(count(p, 1, 77, 132, 132, ' '), 77);
  EXPECT_EQ(span(p, 40, 1, 132), std::string(132, ' '));
  EXPECT_EQ(span(p, 1, 1, 132), std::string(132, ' '));
}

TEST_F(PlotPageFourFrames, HorizontalLabelsEveryFourYears) {
  const PlotPage p = in.page(50);
  // "55" is the widest label (SX * W), so one column per year needs M = 4.
  std::string labels(66, ' ');
  for (int v = 0; v <= 52; v += 4) {
    const std::string t = std::to_string(v);
    if (t.size() == 1) labels[static_cast<std::size_t>(10 + v - 1)] = t[0];
    else labels.replace(static_cast<std::size_t>(10 + v - 2), 2, t);
  }
  EXPECT_EQ(span(p, 38, 1, 66), labels);
  EXPECT_EQ(span(p, 38, 67, 132), labels);
  EXPECT_EQ(span(p, 76, 1, 66), labels);
}

TEST_F(PlotPageFourFrames, VerticalLabelsFollowEachFramesPeak) {
  const PlotPage p = in.page(50);
  // Peak 1: 20 lines per unit, two decimals.
  EXPECT_EQ(span(p, 37, 2, 9), "    0.00");
  EXPECT_EQ(span(p, 35, 2, 9), "    0.10");
  EXPECT_EQ(span(p, 19, 2, 9), "    0.90");
  EXPECT_EQ(span(p, 3, 2, 9), "    1.70");
  // Peak 100: 0.2 lines per unit, whole numbers 5 per line.
  EXPECT_EQ(span(p, 37, 68, 75), "       0");
  EXPECT_EQ(span(p, 35, 68, 75), "      10");
  EXPECT_EQ(span(p, 3, 68, 75), "     170");
  // Nothing above 0 scales like a peak of 100.
  EXPECT_EQ(span(p, 75, 2, 9), "       0");
  EXPECT_EQ(span(p, 41, 2, 9), "     170");
  // Curves 1 and 4 share frame 4, scaled to curve 4's peak of 10: 2 lines per
  // unit, one decimal.
  EXPECT_EQ(span(p, 75, 68, 75), "     0.0");
  EXPECT_EQ(span(p, 73, 68, 75), "     1.0");
  EXPECT_EQ(span(p, 41, 68, 75), "    17.0");
  // Labels stand on every second line only.
  EXPECT_EQ(span(p, 36, 2, 9), std::string(8, ' '));
}

TEST_F(PlotPageFourFrames, PointsLandOnTheirScaledPositions) {
  const PlotPage p = in.page(50);
  // Frame 1: point i at column 10 + i, line 37 - round(20 * i / 50).
  for (int32_t i = 1; i <= 50; ++i) {
    const int32_t up = static_cast<int32_t>(0.4 * i + 0.5);
    EXPECT_EQ(at(p, 37 - up, 10 + i), 'O') << "point " << i;
    EXPECT_EQ(at(p, 37 - up, 76 + i), 'W') << "point " << i;
  }
  EXPECT_EQ(at(p, 17, 60), 'O');  // x = 50 in column L + 50, y = 1 twenty lines up
  EXPECT_EQ(count(p, 3, 37, 11, 60, 'O'), 50);

  // Frame 3: the zeros sit on the bottom border, overwriting it; the -1 gaps
  // leave the border as it was.
  for (int32_t i = 1; i <= 50; ++i)
    EXPECT_EQ(at(p, 75, 10 + i), i % 2 == 1 ? '*' : (i % 4 == 0 ? '+' : '-')) << "point " << i;
  EXPECT_EQ(count(p, 41, 77, 1, 66, '*'), 25);

  // Frame 4: both curves on curve 4's scale of 2 lines per unit.
  EXPECT_EQ(at(p, 55, 126), 'D');  // y = 10
  EXPECT_EQ(at(p, 73, 126), 'O');  // y = 1
  EXPECT_EQ(at(p, 73, 81), 'D');   // y = 1 at x = 5
  EXPECT_EQ(at(p, 75, 81), 'O');   // y = 0.1 at x = 5 rounds onto the bottom border
  EXPECT_EQ(count(p, 41, 75, 77, 131, 'D'), 50);
}

TEST_F(PlotPageFourFrames, TitlesCentredBelowAndVerticalBeside) {
  const PlotPage p = in.page(50);
  // 13 characters centred in 55 columns: (55 - 13) / 2 = 21 past L.
  EXPECT_EQ(span(p, 39, 30, 45), " TIME IN YEARS  ");
  EXPECT_EQ(span(p, 39, 96, 112), " TIME IN YEARS   ");
  EXPECT_EQ(span(p, 77, 100, 105), " TIME ");  // (55 - 4) / 2 = 25 past L
  // 32 characters down column L - 9 from line T + (35 - 32) / 2.
  const std::string title = "PATTERN OIL PROD. IN MBBL PER YR";
  EXPECT_EQ(at(p, 3, 1), ' ');
  for (std::size_t i = 0; i < title.size(); ++i)
    EXPECT_EQ(at(p, 4 + static_cast<int32_t>(i), 1), title[i]) << i;
  EXPECT_EQ(at(p, 36, 1), ' ');
  EXPECT_EQ(span(p, 19, 67, 67) + span(p, 20, 67, 67), "Y2");  // line 3 + 16
  EXPECT_EQ(count(p, 41, 77, 67, 67, ' '), 37);                // an empty title
}

TEST_F(PlotPageFourFrames, FrameWithoutMaskStaysBlank) {
  in.mask[1] = 0;
  const PlotPage p = in.page(50);
  EXPECT_EQ(count(p, 1, 40, 67, 132, ' '), 40 * 66);
  EXPECT_EQ(span(p, 3, 10, 13), "+---");  // the other frames are drawn
  EXPECT_EQ(span(p, 41, 76, 79), "+---");
}

TEST_F(PlotPageFourFrames, ReferenceCurveHasTheLargerPeak) {
  // Frame 4 again, curve 1 now peaking above curve 4.
  for (int32_t i = 1; i <= 50; ++i) in.at(1, i) = 0.4f * static_cast<float>(i);  // peak 20
  const PlotPage p = in.page(50);
  EXPECT_EQ(span(p, 41, 68, 75), "      34");  // SY 1: whole numbers up to 34
  EXPECT_EQ(at(p, 55, 126), 'O');              // y = 20 twenty lines up
  EXPECT_EQ(at(p, 65, 126), 'D');              // y = 10 ten lines up
}

TEST(PlotPageLayout, FrameGeometryByFrameCount) {
  struct Case {
    int32_t nframe, j, L, T, W;
  };
  const Case cases[] = {{4, 1, 10, 3, 55},  {4, 2, 76, 3, 55}, {4, 3, 10, 41, 55},
                        {4, 4, 76, 41, 55}, {2, 1, 10, 3, 110}, {2, 2, 10, 41, 110},
                        {1, 1, 10, 41, 110}, {3, 2, 76, 41, 110}};
  for (const Case& c : cases) {
    const FrameGeometry g = frame_geometry(c.nframe, c.j);
    EXPECT_EQ(g.L, c.L) << c.nframe << "/" << c.j;
    EXPECT_EQ(g.T, c.T) << c.nframe << "/" << c.j;
    EXPECT_EQ(g.W, c.W) << c.nframe << "/" << c.j;
  }
}

TEST(PlotPageLayout, FullWidthFrameScalesTwoColumnsPerYear) {
  PlotInput in(50, 1);
  for (int32_t i = 1; i <= 50; ++i) {
    in.at(1, i) = 100.0f;
    in.at(2, i) = static_cast<float>(i);
  }
  in.symbol = "O";
  in.add_frame(2, "TIME IN YEARS", "Y");
  const PlotPage p = in.page(50);
  // A single frame stands in the lower half.
  EXPECT_EQ(count(p, 1, 40, 1, 132, ' '), 40 * 132);
  EXPECT_EQ(span(p, 41, 10, 13), "+---");
  EXPECT_EQ(at(p, 41, 120), '+');
  // SX 2, so "220" is the widest label and labels go every 3 years: 0, 3,
  // ... 54 at columns L + 2v.
  EXPECT_EQ(span(p, 76, 9, 22), " 0     3     6");
  EXPECT_EQ(span(p, 76, 116, 119), " 54 ");
  EXPECT_EQ(at(p, 41, 16), '+');
  EXPECT_EQ(at(p, 41, 14), '-');
  EXPECT_EQ(at(p, 55, 110), 'O');  // x = 50, y = 100 at 0.2 lines per unit
}

TEST(PlotPageLayout, LastXOutsideTheFrameLeavesTheAxisBare) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float step, last;  // x = step * i, except the last point's
  };
  const Case cases[] = {{"beyond W", 10.0f, 200.0f}, {"100 widths", 1.0f, 11000.0f},
                        {"last at 0", 1.0f, 0.0f},   {"last below 0", 1.0f, -5.0f},
                        {"infinite", 1.0f, kInf},    {"not a number", 1.0f, kNaN}};
  for (const Case& c : cases) {
    PlotInput in(20, 1);
    for (int32_t i = 1; i <= 20; ++i) {
      in.at(1, i) = static_cast<float>(i);
      in.at(2, i) = i == 20 ? c.last : c.step * static_cast<float>(i);
    }
    in.at(2, 3) = kInf;  // even an infinite x has a column without a scale
    in.symbol = "O";
    in.add_frame(2, "TIME", "Y");
    const PlotPage p = in.page(20);
    // A single frame, L 10, T 41, W 110: plain borders, no labels below them.
    const std::string plain = "+" + std::string(109, '-') + "+";
    EXPECT_EQ(span(p, 41, 10, 120), plain) << c.what;
    EXPECT_EQ(span(p, 76, 1, 132), std::string(132, ' ')) << c.what;
    // Peak 20, SY 1: point i i lines up, all of them in column L.
    for (int32_t i = 1; i <= 20; ++i) EXPECT_EQ(at(p, 75 - i, 10), 'O') << c.what << " point " << i;
    EXPECT_EQ(span(p, 75, 10, 120), plain) << c.what;
    EXPECT_EQ(count(p, 41, 75, 11, 132, 'O'), 0) << c.what;
  }
}

TEST(PlotPageLayout, AwkwardInputStaysOnThePage) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  PlotInput in(200, 2);
  for (int32_t i = 1; i <= 200; ++i) {
    in.at(1, i) = i == 7 ? kNaN : (i == 9 ? kInf : static_cast<float>(i));
    in.at(2, i) = i == 5 ? -kInf : 3.0f;
    in.at(3, i) = i == 100 ? kNaN : static_cast<float>(i);  // x runs past W
  }
  in.symbol = "AB";
  // Three frames (the second leaves the page), then five and six (frames 3
  // onward overlap in the lower half), a mask without any curve of the page,
  // and curve bits past the last curve.
  in.add_frame(2, "X", "Y");
  in.add_frame(4, "X", "Y");
  in.add_frame(1 + 64, "X", "Y");
  for (const int32_t more : {0, 2, 1}) {
    for (int32_t j = 0; j < more; ++j) in.add_frame(2 + 4, "X", "Y");
    for (int32_t npoint : {200, 500, 0, -3, 1, 50}) {
      const PlotPage p = in.page(npoint);
      for (const std::string& line : p) ASSERT_EQ(line.size(), 132u);
    }
  }
  // More curves than rows (the second is then the x row itself) and a single
  // point at x = 0.
  PlotInput one(1, 1);
  one.at(1, 1) = 5.0f;
  one.at(2, 1) = 0.0f;
  one.symbol = "AB";
  one.ncurve = 2;
  one.add_frame(2 + 4, "X", "Y");
  const PlotPage p = one.page(1);
  EXPECT_EQ(at(p, 75 - 25, 10), 'A');  // 5 lines per unit for a peak of 5, x = 0 at column L
  EXPECT_EQ(at(p, 75, 10), 'B');
}

}  // namespace
}  // namespace pyrald
