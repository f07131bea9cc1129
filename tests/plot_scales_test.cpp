#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "plot/plot_scales.h"

namespace pyrald {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PlotScale, VerticalScaleIsTheLargestStepThatKeepsThePeakInside) {
  struct Case {
    float Y;
    float SY;
  };
  const Case cases[] = {
      {0.0f, 0.2f},  {1.0f, 20.0f}, {100.0f, 0.2f}, {34.0f, 1.0f},   {17.0f, 2.0f},
      {17.5f, 1.0f}, {50.0f, 0.5f}, {1.5f, 20.0f},  {0.015625f, 2000.0f},
      {0.000030517578125f, 1e6f}, {1000.0f, 0.02f}, {1e7f, 2e-6f},
      // The float nearest 1.7 lies above it, and 20 lines per unit would put
      // it past the top border.
      {1.7f, 10.0f},
      // Candidates are tried as stored: 5 times the float 0.1 rounds to
      // exactly 0.5, which holds 68, and 2 times the float 1e-7 lies above
      // 2e-7, which then misses 1.7e8.
      {68.0f, 0.5f}, {1.7e8f, 1e-7f},
      // Beyond float on either side no candidate is usable.
      {kInf, 0.2f}, {1e-45f, 0.2f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(vertical_scale(c.Y), c.SY) << "Y=" << c.Y;
}

TEST(PlotScale, VerticalLabelDecimalsFollowTheScale) {
  struct Case {
    float SY;
    int32_t decimals;
  };
  const Case cases[] = {{0.2f, 0},    {0.5f, 0},    {1.0f, 0},    {2.0f, 1},      {5.0f, 1},
                        {10.0f, 1},   {20.0f, 2},   {50.0f, 2},   {100.0f, 2},    {200.0f, 2},
                        {500.0f, 3},  {1000.0f, 3}, {2000.0f, 3}, {5000.0f, 4},   {20000.0f, 4},
                        {50000.0f, 5}, {200000.0f, 5}, {500000.0f, 6}, {1e7f, 6}};
  for (const Case& c : cases) EXPECT_EQ(vertical_label_decimals(c.SY), c.decimals) << "SY=" << c.SY;
}

TEST(PlotScale, VerticalLabelValues) {
  // Whole-number labels step by 1/SY per line, rounded.
  EXPECT_EQ(vertical_label_value(vertical_scale(100.0f), 34), 170.0);
  EXPECT_EQ(vertical_label_value(vertical_scale(100.0f), 2), 10.0);
  EXPECT_EQ(vertical_label_value(0.05f, 34), 680.0);
  EXPECT_EQ(vertical_label_value(1.0f, 0), 0.0);
  // Decimal labels are m / SY, kept as floats.
  EXPECT_EQ(vertical_label_value(20.0f, 34), static_cast<double>(1.7f));
  EXPECT_EQ(vertical_label_value(20.0f, 2), static_cast<double>(0.1f));
  EXPECT_EQ(vertical_label_value(2000.0f, 34), static_cast<double>(0.017f));
}

TEST(PlotScale, HorizontalScaleIsTheLargestStepThatKeepsTheLastXInside) {
  struct Case {
    float XMAX;
    int32_t W;
    float SX;
  };
  const Case cases[] = {
      {50.0f, 55, 1.0f}, {50.0f, 110, 2.0f}, {20.0f, 55, 2.0f},  {12.0f, 55, 4.0f},
      {10.0f, 55, 5.0f}, {5.0f, 55, 10.0f},  {1.0f, 55, 50.0f},  {55.0f, 55, 1.0f},
      {0.5f, 55, 100.0f},
      // 5 times the float 1e11 rounds below 5e11 and fits, so 5 is the last
      // candidate tried against the unrounded product, 4 the last that fits
      // as stored.
      {1.1e-10f, 55, 4e11f}};
  for (const Case& c : cases) {
    const std::optional<float> SX = horizontal_scale(c.XMAX, c.W);
    ASSERT_TRUE(SX.has_value()) << "XMAX=" << c.XMAX << " W=" << c.W;
    EXPECT_FLOAT_EQ(*SX, c.SX) << "XMAX=" << c.XMAX << " W=" << c.W;
  }
}

TEST(PlotScale, NoHorizontalScaleOutsideTheFrame) {
  // Beyond W nothing fits, including 5500 in 55 columns, which the float 0.01
  // (just below 0.01) would otherwise squeeze in; at 0 or below, or without a
  // number, there is nothing to scale by.
  for (const float XMAX : {55.001f, 56.0f, 100.0f, 550.0f, 5500.0f, 1e30f, kInf, 0.0f, -3.0f, kNaN})
    EXPECT_FALSE(horizontal_scale(XMAX, 55).has_value()) << "XMAX=" << XMAX;
  EXPECT_FALSE(horizontal_scale(11000.0f, 110).has_value());
  EXPECT_TRUE(horizontal_scale(110.0f, 110).has_value());
}

TEST(PlotScale, LargestXStepHasAFloor) {
  EXPECT_FLOAT_EQ(largest_x_step(std::vector<float>{1, 2, 4, 5}), 2.0f);
  EXPECT_FLOAT_EQ(largest_x_step(std::vector<float>{5, 4, 3}), 1e-6f);
  EXPECT_FLOAT_EQ(largest_x_step(std::vector<float>{7}), 1e-6f);
  EXPECT_FLOAT_EQ(largest_x_step(std::vector<float>{1, kNaN, 3}), 1e-6f);
}

// The sum of DX steps is worked out a binade at a time: held to the plain
// sum, step by step, for steps of every size from the smallest up (those that
// land on 1 exactly, odd numbers of half units, the float just above and
// below a power of two among them).
TEST(PlotScale, TheSumOfStepsReachingOneIsThePlainSum) {
  auto plain = [](float DX) {
    float sum = 0.0f;
    while (sum < 1.0f) sum = static_cast<float>(static_cast<long double>(sum) + DX);
    return sum;
  };
  std::vector<float> steps = {1e-6f, 1.5e-6f, 3e-6f, 1e-5f, 0.1f, 0.3f, 0.25f, 1.0f, 2.0f, 0.999f, 1e-3f, kInf};
  for (int e = -20; e <= 1; ++e)
    for (float f : {1.0f, 1.5f, 1.25f, 1.75f, 1.1f}) {
      const float p = std::ldexp(f, e);
      steps.insert(steps.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 4.0f)});
    }
  std::mt19937 g(7);
  for (int k = 0; k < 3000; ++k)  // log-uniform from 1e-4 up to 2
    steps.push_back(static_cast<float>(std::pow(10.0, -4.0 + 4.3 * (g() % 100000) / 100000.0)));
  for (float DX : steps) {
    if (!(DX >= 1e-6f)) continue;
    const float want = plain(DX), got = sum_of_steps_reaching_one(DX);
    EXPECT_EQ(std::memcmp(&want, &got, sizeof got), 0) << "DX=" << DX << ": " << got << " against " << want;
  }
}

TEST(PlotScale, HorizontalLabelsClearTheWidestLabel) {
  struct Case {
    float DX, SX;
    int32_t W;
    int32_t M;
  };
  const Case cases[] = {
      {1.0f, 1.0f, 55, 4},   // C 1, LEN 2 ("55")
      {2.0f, 1.0f, 55, 2},   // C 2
      {0.3f, 2.0f, 55, 3},   // sum 1.2, C 2 (2.4 rounded), LEN 3 ("110")
      {0.25f, 1.0f, 55, 4},  // four steps reach exactly 1
      {1.0f, 50.0f, 55, 1},  // C 50, LEN 4 ("2750")
      {1e-6f, 1.0f, 55, 4},  // a million steps to reach 1
      {0.0f, 1.0f, 55, 4},   // held at the floor, so the sum still ends
      {kInf, 1.0f, 55, 1},
      {1.0f, 2e38f, 55, 1},  // the widest label overflows into 8 asterisks
  };
  for (const Case& c : cases)
    EXPECT_EQ(horizontal_label_interval(c.DX, c.SX, c.W), c.M) << "DX=" << c.DX << " SX=" << c.SX;
}

}  // namespace
}  // namespace pyrald
