#include "plot/newplot.h"

#include <string_view>

#include "plot/plot_page.h"

namespace pyrald {

namespace {
constexpr std::size_t kPlotTitleWidth = 80;
// The record after the page lines: a form feed (page eject when the file is
// printed) padded with three blanks.
constexpr std::string_view kPageEnd{"\f   ", 4};
}  // namespace

void NEWPLOT(Writer& w, int32_t NCOLS, int32_t IUNIT, int32_t NPOINT, int32_t NFRAME,
             int32_t NCURVE, int32_t NROWS, const char (*XTITLE)[kTitleWidth],
             const char (*YTITLE)[kTitleWidth], const int32_t* MASK, const char* PTITLE,
             const char* SYMBOL, const float* PDATA) {
  const PlotPage page =
      build_plot_page(NCOLS, NPOINT, NFRAME, NCURVE, NROWS, XTITLE, YTITLE, MASK, SYMBOL, PDATA);
  w.write(IUNIT, "(A)", std::string_view(PTITLE, kPlotTitleWidth));
  for (const std::string& line : page) w.write(IUNIT, "(A)", line);
  w.write(IUNIT, "(A)", kPageEnd);
}

}  // namespace pyrald
