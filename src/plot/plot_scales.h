// The scales of one plot frame: lines per unit of y, columns per unit of x,
// the values of the vertical labels and the spacing of the horizontal ones.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace pyrald {

inline constexpr int32_t kFrameHeight = 34;  // lines from the top border to the bottom one

// SY, lines per unit of y, for a frame whose reference curve peaks at Y (0 or
// more): the largest of 1, 2 and 5 times a power of ten that keeps Y inside
// the frame. Each candidate is rounded to float before it is tried, so a
// candidate just above its decimal value can miss a peak it would touch.
// 0.2 when Y is 0, and also when no candidate fits (an infinite Y, or a Y so
// small that its power of ten is beyond float).
float vertical_scale(float Y);

// Decimals of the vertical labels for scale SY; 0 means whole numbers.
int32_t vertical_label_decimals(float SY);

// The value of the label m lines above the bottom border, as CONVERT is to
// show it with vertical_label_decimals(SY) decimals.
double vertical_label_value(float SY, int32_t m);

// SX, columns per unit of x, for a frame W columns wide whose last x is XMAX:
// the largest of 1, 2, 4, 5 and 10 times a power of ten (the power from the
// truncated logarithm of W / XMAX) that keeps XMAX inside the frame, each
// candidate rounded to float before it is tried. Empty when there is no
// scale: XMAX above W, 0 or less, or not a number, and whenever no candidate
// fits. A scale, when there is one, is at least 1 column per unit.
std::optional<float> horizontal_scale(float XMAX, int32_t W);

// DX, the largest step between consecutive x values, but at least 1e-6.
float largest_x_step(std::span<const float> x);

// The first of DX, DX + DX, ... (each sum rounded to float) that is 1 or
// more, DX being at least 1e-6; worked out in a few steps per binade, not one
// per DX (a million for the smallest).
float sum_of_steps_reaching_one(float DX);

// M: every M-th whole x value gets a label and a tick, chosen so that the
// labels of consecutive data points (DX apart) clear the label of SX * W.
// SX is a scale of horizontal_scale; M then lies between 1 and 10.
int32_t horizontal_label_interval(float DX, float SX, int32_t W);

}  // namespace pyrald
