// Small text helpers of the plot file writer: number-to-text for scale labels,
// the used length of a blank-padded text and a bit test on a frame's mask.
// Texts are fixed-length character arrays, blank-padded on the right, never
// NUL-terminated.
#pragma once
#include <cstdint>

namespace pyrald {

inline constexpr int kLabelWidth = 8;   // a scale label
inline constexpr int kTitleWidth = 35;  // an axis title

// Position (1-based) of the last non-blank character; 0 when all blank.
int32_t LENGTH8(const char (&TEXT)[kLabelWidth]);
int32_t LENGTH35(const char (&TEXT)[kTitleWidth]);

// True when bit K (value 2 to the power K) of N is set. K outside 0 to 62
// names no bit of a 32-bit mask and gives false.
bool VALVAR(int32_t N, int32_t K);

// Appends the digits of N right after the last non-blank character of TEXT:
// no sign and no digits for a negative N, zeros in front up to MINW
// characters, then (NDEC not 0) zeros after them up to NDEC characters.
// Whatever passes the 8th column is dropped.
void ADDIT(int32_t N, int32_t MINW, int32_t NDEC, char (&TEXT)[kLabelWidth]);

// TEXT receives X in decimal form, left-justified: up to 4 significant
// decimals when NDEC is 0 (or below), exactly NDEC decimals otherwise. A
// number whose text would not fit in 8 columns (or an infinity or NaN) becomes
// 8 asterisks. A negative X gets no sign and no digits for its whole part; no
// caller passes one.
void CONVERT(char (&TEXT)[kLabelWidth], double X, int32_t NDEC);

}  // namespace pyrald
