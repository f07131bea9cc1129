// The axis titles and symbols of the three pages have a copy in the plot
// cross-check, tools/plot_pages.py; change them together.
#include "plot/plot_selection.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include "records/extended_precision.h"

namespace pyrald {

namespace {

constexpr float kNoPoint = -1.0f;
// Below this a year's oil is too small for its water/oil ratio to mean much;
// MBBL for the pattern, BBL for the project.
constexpr float kLeastOilForRatio = 0.05f;

void set_text(char (&t)[kTitleWidth], std::string_view s) {
  std::memset(t, ' ', kTitleWidth);
  std::memcpy(t, s.data(), std::min<std::size_t>(s.size(), kTitleWidth));
}

void set_titles(PlotPageSeries& p, const std::array<std::string_view, kPlotFrames>& y) {
  for (int32_t j = 0; j < kPlotFrames; ++j) {
    set_text(p.XTITLE[j], "TIME IN YEARS");
    set_text(p.YTITLE[j], y[static_cast<std::size_t>(j)]);
  }
}

void set_symbols(PlotPageSeries& p, const char (&s)[kPlotFrames]) {
  std::copy(s, s + kPlotFrames, p.SYMBOL);
}

float& at(PlotPageSeries& p, int32_t k, int32_t i) { return p.PDATA[(k - 1) + (i - 1) * kPlotRows]; }

float thousandth(float v) { return static_cast<float>(static_cast<ext>(v) / ext(1000.0)); }

float ratio(float num, float den) {
  return static_cast<float>(static_cast<ext>(num) / static_cast<ext>(den));
}

// Year I's running total of a project volume, in thousands: the year's value
// is stored first, then last year's total is added, unless last year had no
// production, in which case the total starts again.
float running_total(const PlotPageSeries& p, int32_t k, int32_t I, float volume) {
  if (!(volume > 0.0f)) return kNoPoint;
  float total = thousandth(volume);
  if (I > 1) {
    const float previous = p.y(k, I - 1);
    if (previous > 0.0f)
      total = static_cast<float>(static_cast<ext>(total) + static_cast<ext>(previous));
  }
  return total;
}

void production_page(PlotPageSeries& p, const EconYearly& y, int32_t NYEARS) {
  for (int32_t I = 1; I <= NYEARS; ++I) {
    at(p, 1, I) = y.PTOIL[I - 1];
    at(p, 2, I) = y.PTWTP[I - 1];
    at(p, 3, I) = thousandth(y.POILM[I - 1]);
    at(p, 4, I) = thousandth(y.PWTP[I - 1]);
    at(p, 5, I) = static_cast<float>(I);
  }
  set_titles(p, {"PATTERN OIL PROD. IN MBBL PER YR", "PATTERN WATER PROD. IN MBBL PER YR",
                 "PROJECT OIL PROD. IN MBBL PER YR", "PROJECT WATER PROD. IN MBBL PER YR"});
  set_symbols(p, {'O', 'W', 'O', 'W'});
}

void cumulative_page(PlotPageSeries& p, const EconYearly& y, int32_t NYEARS) {
  for (int32_t I = 1; I <= NYEARS; ++I) {
    at(p, 1, I) = running_total(p, 1, I, y.POILM[I - 1]);
    at(p, 2, I) = running_total(p, 2, I, y.PWTP[I - 1]);
    at(p, 3, I) = y.PTOIL[I - 1] < kLeastOilForRatio ? kNoPoint : ratio(y.PTWTP[I - 1], y.PTOIL[I - 1]);
    at(p, 4, I) = y.POILM[I - 1] < kLeastOilForRatio ? kNoPoint : ratio(y.PWTP[I - 1], y.POILM[I - 1]);
    at(p, 5, I) = static_cast<float>(I);
  }
  set_titles(p, {"CUMULATIVE PROJECT OIL IN MBBL", "CUMULATIVE PROJECT WATER IN MBBL",
                 "PATTERN WATER OIL RATIO", "PROJECT WATER OIL RATIO"});
  set_symbols(p, {'O', 'W', '*', '*'});
}

void injection_page(PlotPageSeries& p, const EconYearly& y, int32_t NYEARS) {
  for (int32_t I = 1; I <= NYEARS; ++I) {
    at(p, 1, I) = y.PTAIR[I - 1];
    at(p, 2, I) = y.PTWTI[I - 1];
    at(p, 3, I) = thousandth(y.PAIR[I - 1]);
    at(p, 4, I) = thousandth(y.PWTI[I - 1]);
    at(p, 5, I) = static_cast<float>(I);
  }
  set_titles(p, {"PATTERN AIR INJECTED IN MMSCF", "PATTERN WATER INJECTED IN MBBL",
                 "PROJECT AIR INJECTED IN MMSCF", "PROJECT WATER INJECTED IN MBBL"});
  set_symbols(p, {'A', 'W', 'A', 'W'});
}

}  // namespace

PlotSelection select_plot_pages(const EconData& econ, int32_t NYEARS) {
  // The record holds 50 years; a larger request fills what there is.
  const int32_t n = std::clamp(NYEARS, 0, kYears);
  PlotSelection sel;
  production_page(sel.pages[0], econ.y, n);
  cumulative_page(sel.pages[1], econ.y, n);
  injection_page(sel.pages[2], econ.y, n);
  sel.NPOINT = econ.s.NYRS;
  std::memcpy(sel.PTITLE, econ.y.ECTITL, kPlotTitleWidth);
  return sel;
}

}  // namespace pyrald
