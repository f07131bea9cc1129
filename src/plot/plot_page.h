// One page of framed character plots, built in memory: 77 lines of 132
// characters, line 1 at the top, column 1 at the left.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "plot/label_text.h"

namespace pyrald {

inline constexpr int32_t kPageLines = 77;
inline constexpr int32_t kPageColumns = 132;

using PlotPage = std::array<std::string, kPageLines>;

// Where frame J (1-based) of a page of NFRAME frames stands: its x axis spans
// columns L to L + W, its border lines T to T + 34.
struct FrameGeometry {
  int32_t L;
  int32_t T;
  int32_t W;
};
FrameGeometry frame_geometry(int32_t NFRAME, int32_t J);

// The page of NEWPLOT, with its arguments (PDATA column by column, element
// (row k, column i) at PDATA[(k-1) + (i-1)*NROWS]). Characters that would fall
// outside the page (frame counts other than 1, 2 and 4, points beyond a
// frame) are dropped. A last x above the frame width, or not above 0, leaves
// a frame without horizontal scale: no labels and ticks on its x axis, and
// all its points in its left column. Points beyond the NCOLS declared columns
// and curves beyond the NROWS rows do not exist and are not read.
PlotPage build_plot_page(int32_t NCOLS, int32_t NPOINT, int32_t NFRAME, int32_t NCURVE,
                         int32_t NROWS, const char (*XTITLE)[kTitleWidth],
                         const char (*YTITLE)[kTitleWidth], const int32_t* MASK,
                         const char* SYMBOL, const float* PDATA);

}  // namespace pyrald
