#include "plot/plot_scales.h"

#include <cmath>

#include "plot/label_text.h"
#include "records/extended_precision.h"

namespace pyrald {

namespace {

// 10 to an integer power by repeated multiplication: exact in long double up
// to 10^27, so P rounds once, when it is stored.
ext ten_to(int32_t n) {
  ext p = ext(1.0);
  for (int32_t i = 0; i < (n < 0 ? -n : n); ++i) p *= ext(10.0);
  return n < 0 ? ext(1.0) / p : p;
}

}  // namespace

float vertical_scale(float Y) {
  constexpr float kUnscaled = 0.2f;
  if (Y == 0.0f) return kUnscaled;
  const float g = static_cast<float>(ext_log10(static_cast<ext>(kFrameHeight) / Y));
  if (!std::isfinite(g)) return kUnscaled;
  // |g| stays below 50 for any finite Y, so the conversion is in range.
  int32_t n = static_cast<int32_t>(ext_trunc(static_cast<ext>(g) - ext(0.5)));
  if (g < 0.0f) --n;
  const float P = static_cast<float>(ten_to(n));
  // A candidate beyond float is infinite and fails the test, as Y > 0 here.
  float SY = kUnscaled;
  for (const int32_t factor : {1, 2, 5, 10, 20, 50, 100}) {
    const float candidate = static_cast<float>(factor * static_cast<ext>(P));
    if (static_cast<ext>(candidate) * Y <= kFrameHeight) SY = candidate;
  }
  return SY;
}

int32_t vertical_label_decimals(float SY) {
  if (ext(1.0) / SY >= ext(1.0)) return 0;
  // SY is always 1, 2 or 5 times a power of ten here, so its decade band
  // decides. The bands follow the label step of two lines, 2/SY: a step of
  // 0.1 (SY 20) already takes 2 decimals, while steps of 0.01, 0.001, 0.0001
  // and 0.00001 (SY 200, 2000, 20000, 200000) keep the smaller count.
  if (SY < 15.0f) return 1;
  if (SY < 300.0f) return 2;
  if (SY < 3000.0f) return 3;
  if (SY < 30000.0f) return 4;
  if (SY < 300000.0f) return 5;
  return 6;
}

double vertical_label_value(float SY, int32_t m) {
  const int32_t decimals = vertical_label_decimals(SY);
  if (decimals == 0) {
    // Kept in floating point: a tiny SY gives a step beyond any integer type.
    const ext step = ext_trunc(ext(1.0) / SY + ext(0.5));
    return static_cast<double>(m * step);
  }
  const ext shift = ten_to(decimals);
  const float value = static_cast<float>(ext_round(static_cast<ext>(m) / SY * shift) / shift);
  return value;
}

std::optional<float> horizontal_scale(float XMAX, int32_t W) {
  // Tested before the candidates: a power of ten stored just below its
  // decimal value (0.01 as a float, say) would let a last x of 100 frame
  // widths fit at 0.01 columns per unit.
  if (!(XMAX > 0.0f) || !(XMAX <= static_cast<float>(W))) return std::nullopt;
  // W / XMAX lies between 1 and about 1e47, so p is in range and P at least 1.
  const int32_t p = static_cast<int32_t>(ext_trunc(ext_log10(static_cast<ext>(W) / XMAX)));
  const float P = static_cast<float>(ten_to(p));
  std::optional<float> SX;
  for (const int32_t factor : {1, 2, 4, 5, 10}) {
    const float candidate = static_cast<float>(factor * static_cast<ext>(P));
    if (static_cast<ext>(candidate) * XMAX <= W) SX = candidate;
  }
  return SX;
}

float largest_x_step(std::span<const float> x) {
  float DX = 1e-6f;
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const float step = static_cast<float>(static_cast<ext>(x[i + 1]) - x[i]);
    if (step > DX) DX = step;
  }
  return DX;
}

float sum_of_steps_reaching_one(float DX) {
  // Both floats, so each extended sum is exact and its rounding the float
  // sum. Within one binade the sums are multiples of its unit u, and a step
  // adds DX rounded to a multiple of u: the same each time, but where DX is
  // an odd number of half units, when the rounding to even makes the step
  // depend on the sum until a step from within the binade has made the sum an
  // even multiple, after which it is the same each time too. So once two
  // steps in a row within one binade are equal, the steps that follow are
  // that step while the sums stay below the binade's end: they are taken at
  // once (a million steps of 1e-6 become a few per binade).
  float before = -1.0f, sum = 0.0f;
  while (sum < 1.0f) {
    const float next = static_cast<float>(static_cast<ext>(sum) + DX);
    int e_before = 0, e_sum = 0, e_next = 0;
    std::frexp(before, &e_before);
    std::frexp(sum, &e_sum);
    std::frexp(next, &e_next);
    const float step = next - sum;  // exact: both are multiples of the unit
    if (before > 0.0f && e_before == e_sum && e_sum == e_next && sum - before == step && std::isfinite(next)) {
      const ext end = ext_ldexp(ext(1.0), e_next);  // the binade is [end / 2, end)
      const ext more = ext_ceil((end - next) / step) - ext(1.0);  // steps that stay below end
      if (more > 0) {
        before = static_cast<float>(next + (more - ext(1.0)) * step);  // exact: multiples of the unit below end
        sum = static_cast<float>(next + more * step);
        continue;
      }
    }
    before = sum;
    sum = next;
  }
  return sum;
}

int32_t horizontal_label_interval(float DX, float SX, int32_t W) {
  if (!(DX >= 1e-6f)) DX = 1e-6f;  // the sum below must reach 1
  const float sum = sum_of_steps_reaching_one(DX);
  ext C = ext_round(static_cast<ext>(sum) * SX);
  // A sum of 1 or more and a scale of 1 or more make C at least 1; the floor
  // only keeps a smaller scale from leaving no M at all.
  if (!(C >= ext(1.0))) C = ext(1.0);

  char widest[kLabelWidth];
  CONVERT(widest, static_cast<double>(ext_trunc(static_cast<ext>(SX) * W)), 0);
  const int32_t LEN = LENGTH8(widest);

  // The smallest M from 1 up with C * M - 1 > LEN: at most LEN + 2.
  return static_cast<int32_t>(ext_floor((LEN + 1) / C)) + 1;
}

}  // namespace pyrald
