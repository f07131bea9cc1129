// What the three plot pages of a case hold, from hand-filled economic data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plot/plot_selection.h"

namespace pyrald {
namespace {

// The tests fill an EconData by hand, pass it to select_plot_pages with a column count, and
// compare the returned pages exactly, float for float. Page 0 holds production, page 1 running
// totals and water/oil ratios, page 2 injection. In y(k, I) both row and column count from 1,
// while the yearly arrays count from 0. A -1 on page 1 marks a year without a point.
std::string text(const char (&t)[kTitleWidth]) {
  std::string s(t, kTitleWidth);
  // On an all-blank title find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // an empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

class PlotSelectionTest : public ::testing::Test {
 protected:
  PlotSelectionTest() {
    econ.s.NYRS = 12;
    // The title is a blank-padded field of 80 characters without a terminator, so it is compared
    // by length and not as a C string.
    std::memset(econ.y.ECTITL, ' ', 80);
    std::memcpy(econ.y.ECTITL, "ECONOMICS OF THE NORTH LEASE", 28);
    // The rows get different values, so that two swapped rows show up. All the years are filled
    // although NYRS is only 12.
    for (int i = 0; i < kYears; ++i) {
      econ.y.PTOIL[i] = 10.0f + i;
      econ.y.PTWTP[i] = 0.5f * i;
      econ.y.POILM[i] = 1234.5f * (i + 1);
      econ.y.PWTP[i] = 100.0f * i;
      econ.y.PTAIR[i] = 300.0f - i;
      econ.y.PTWTI[i] = 2.0f;
      econ.y.PAIR[i] = 45678.0f;
      econ.y.PWTI[i] = 7.0f;
    }
  }
  EconData econ;
};

TEST_F(PlotSelectionTest, ProductionAndInjectionPagesInThousands) {
  const PlotSelection sel = select_plot_pages(econ, 50);
  EXPECT_EQ(sel.NPOINT, 12);
  EXPECT_EQ(std::string(sel.PTITLE, 80), std::string(econ.y.ECTITL, 80));
  const PlotPageSeries& prod = sel.pages[0];
  const PlotPageSeries& inj = sel.pages[2];
  for (int32_t I = 1; I <= 50; ++I) {
    EXPECT_EQ(prod.y(1, I), econ.y.PTOIL[I - 1]);
    EXPECT_EQ(prod.y(2, I), econ.y.PTWTP[I - 1]);
    // The quotient is formed in long double and rounded to float at the end, which the exact
    // comparison relies on. Year 1 gives 1.2345.
    EXPECT_EQ(prod.y(3, I), static_cast<float>(1234.5L * I / 1000));
    EXPECT_EQ(prod.y(4, I), static_cast<float>(100.0L * (I - 1) / 1000));
    EXPECT_EQ(inj.y(1, I), econ.y.PTAIR[I - 1]);
    EXPECT_EQ(inj.y(2, I), 2.0f);
    EXPECT_EQ(inj.y(3, I), 45.678f);
    EXPECT_EQ(inj.y(4, I), 0.007f);
    for (const PlotPageSeries& p : sel.pages) EXPECT_EQ(p.x(I), static_cast<float>(I));
  }
}

TEST_F(PlotSelectionTest, TitlesMasksAndSymbols) {
  const PlotSelection sel = select_plot_pages(econ, 50);
  const char* y[3][4] = {
      {"PATTERN OIL PROD. IN MBBL PER YR", "PATTERN WATER PROD. IN MBBL PER YR",
       "PROJECT OIL PROD. IN MBBL PER YR", "PROJECT WATER PROD. IN MBBL PER YR"},
      {"CUMULATIVE PROJECT OIL IN MBBL", "CUMULATIVE PROJECT WATER IN MBBL", "PATTERN WATER OIL RATIO",
       "PROJECT WATER OIL RATIO"},
      {"PATTERN AIR INJECTED IN MMSCF", "PATTERN WATER INJECTED IN MBBL", "PROJECT AIR INJECTED IN MMSCF",
       "PROJECT WATER INJECTED IN MBBL"}};
  const char* symbols[3] = {"OWOW", "OW**", "AWAW"};
  for (int p = 0; p < 3; ++p) {
    const PlotPageSeries& page = sel.pages[p];
    EXPECT_EQ(std::string(page.SYMBOL, 4), symbols[p]);
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(text(page.XTITLE[j]), "TIME IN YEARS");
      EXPECT_EQ(text(page.YTITLE[j]), y[p][j]);
      EXPECT_EQ(page.MASK[j], 2 << j);
    }
  }
}

// The running totals of page 2, year by year, for project oil (row 1) and
// water (row 2) with gaps; -1 is a year without a point.
TEST_F(PlotSelectionTest, RunningTotalsRestartAfterAYearWithoutProduction) {
  struct Row {
    int32_t k;
    float volumes[7];
    float totals[7];
  };
  // In row 1, 1000 and 2500 give 1 and 1 + 2.5 = 3.5. The 0 gives -1 and drops the total, so 3000
  // starts again at 3. A negative volume does the same: after -4, 250 gives 0.25 and not 3.75.
  const Row rows[] = {
      {1, {1000, 2500, 0, 3000, 500, -4, 250}, {1, 3.5f, -1, 3, 3.5f, -1, 0.25f}},
      {2, {0, 2000, 500, -0.5f, 0, 4000, 1000}, {-1, 2, 2.5f, -1, -1, 4, 5}},
  };
  for (const Row& r : rows) {
    for (int i = 0; i < 7; ++i) (r.k == 1 ? econ.y.POILM : econ.y.PWTP)[i] = r.volumes[i];
    const PlotPageSeries cum = select_plot_pages(econ, 50).pages[1];
    for (int32_t I = 1; I <= 7; ++I) EXPECT_EQ(cum.y(r.k, I), r.totals[I - 1]) << "row " << r.k << " year " << I;
  }
}

TEST_F(PlotSelectionTest, RunningTotalStoresTheYearBeforeAddingLastYear) {
  // 65.75 BBL is 0.06575 MBBL, stored as 0.0657500029; added to last year's
  // 3 that gives 3.06575012, where the sum taken in one go would round to
  // 3.06574988.
  econ.y.POILM[0] = 3000.0f;
  econ.y.POILM[1] = 65.75f;
  const PlotPageSeries cum = select_plot_pages(econ, 50).pages[1];
  EXPECT_EQ(cum.y(1, 1), 3.0f);
  EXPECT_EQ(cum.y(1, 2), 3.06575012f);
  // Proves that the two orders of rounding differ for these figures; otherwise the check above
  // could pass with either.
  EXPECT_NE(cum.y(1, 2), static_cast<float>(65.75L / 1000 + 3));
}

TEST_F(PlotSelectionTest, WaterOilRatiosNeedAtLeastAFiftiethOfABarrelUnit) {
  // Pattern oil in MBBL, project oil in BBL: the same 0.05 threshold on both.
  const float oil[] = {0.04f, 0.0499999f, 0.05f, 0.06f, 0.0f, -3.0f};
  for (int i = 0; i < 6; ++i) {
    econ.y.PTOIL[i] = oil[i];
    econ.y.POILM[i] = oil[i];
    econ.y.PTWTP[i] = 0.3f;
    econ.y.PWTP[i] = 0.9f;
  }
  const PlotPageSeries cum = select_plot_pages(econ, 50).pages[1];
  for (int32_t I = 1; I <= 6; ++I) {
    // The limit itself is plotted: 0.3 / 0.05 gives 6 and 0.9 / 0.05 gives 18, while 0.0499999,
    // zero and negative oil give -1.
    const bool plotted = oil[I - 1] >= 0.05f;
    EXPECT_EQ(cum.y(3, I), plotted ? static_cast<float>(static_cast<long double>(0.3f) / oil[I - 1]) : -1.0f)
        << I;
    EXPECT_EQ(cum.y(4, I), plotted ? static_cast<float>(static_cast<long double>(0.9f) / oil[I - 1]) : -1.0f)
        << I;
  }
}

// Column 20 is the last one filled. Column 21 stays at 0, which differs from the -1 of a year
// without a point.
TEST_F(PlotSelectionTest, FillsOnlyTheColumnsAskedFor) {
  const PlotSelection sel = select_plot_pages(econ, 20);
  EXPECT_EQ(sel.pages[0].y(1, 20), econ.y.PTOIL[19]);
  for (const PlotPageSeries& p : sel.pages)
    for (int32_t k = 1; k <= kPlotRows; ++k) EXPECT_EQ(p.y(k, 21), 0.0f);
  // More columns than the record holds fill the 50 there are.
  EXPECT_EQ(select_plot_pages(econ, 80).pages[2].y(1, 50), econ.y.PTAIR[49]);
}

}  // namespace
}  // namespace pyrald
