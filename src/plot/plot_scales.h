// The scales of one plot frame: lines per unit of y, columns per unit of x,
// the values of the vertical labels and the spacing of the horizontal ones.
#pragma once
#include <cstdint>
#include <span>

namespace pyrald {

inline constexpr int32_t kFrameHeight = 34;  // lines from the top border to the bottom one

// SY, lines per unit of y, for a frame whose reference curve peaks at Y (0 or
// more): the largest of 1, 2 and 5 times a power of ten that keeps Y inside
// the frame. 0.2 when Y is 0, and also when Y leaves no finite candidate.
float vertical_scale(float Y);

// Decimals of the vertical labels for scale SY; 0 means whole numbers.
int32_t vertical_label_decimals(float SY);

// The value of the label m lines above the bottom border, as CONVERT is to
// show it with vertical_label_decimals(SY) decimals.
double vertical_label_value(float SY, int32_t m);

// SX, columns per unit of x, for a frame W columns wide whose last x is XMAX:
// the largest of 1, 2, 4, 5 and 10 times a power of ten (the power from the
// truncated logarithm of W / XMAX) that keeps XMAX inside the frame.
// Out-of-range XMAX, which the plots of this system never have:
// - above W: the power of ten is lowered until a candidate fits;
// - 0 or less, infinite or NaN: 1 column per unit.
float horizontal_scale(float XMAX, int32_t W);

// DX, the largest step between consecutive x values, but at least 1e-6.
float largest_x_step(std::span<const float> x);

// M: every M-th whole x value gets a label and a tick. Chosen so that the
// labels of consecutive data points (DX apart) clear the widest label. When SX
// is below 1 (XMAX above W, see horizontal_scale) the labels are in addition
// kept more than their own width apart in real columns, so that a page never
// needs more than a frame's width of labels.
long double horizontal_label_interval(float DX, float SX, int32_t W);

}  // namespace pyrald
