/*
 * Draws a page of framed character plots into lines of text. build_plot_page reads each curve's
 * peak, the last x and the largest x step once, as the frames share them, then derives each shown
 * frame's scales and draws its parts onto one canvas. The canvas drops marks that fall off the
 * page, so the drawing functions need not test its edges, and PlotData cuts the caller's counts
 * down to what the array's stated size can hold.
 */
#include "plot/plot_page.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "plot/plot_scales.h"
#include "records/extended_precision.h"

namespace pyrald {

namespace {

class PageCanvas {
 public:
  PageCanvas() { lines_.fill(std::string(kPageColumns, ' ')); }
  void put(int64_t line, int64_t column, char c) {
    if (line < 1 || line > kPageLines || column < 1 || column > kPageColumns) return;
    lines_[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(column - 1)] = c;
  }
  PlotPage take() { return std::move(lines_); }

 private:
  PlotPage lines_;
};

// An offset from a frame's corner, rounded half away from zero; false when it
// is not a number that could reach the page.
bool page_offset(ext v, int64_t& offset) {
  const ext r = ext_round(v);
  // Negated so that a NaN fails too; infinities and huge values also stop here, before a cast to
  // int64_t that could not hold them.
  if (!(ext_fabs(r) <= ext(1e6))) return false;
  offset = static_cast<int64_t>(r);
  return true;
}

// The caller's PDATA, read only where it exists.
class PlotData {
 public:
  PlotData(int32_t NCOLS, int32_t NPOINT, int32_t NCURVE, int32_t NROWS, const float* PDATA)
      : data_(PDATA), rows_(std::max(NROWS, 0)) {
    const bool any = PDATA != nullptr && rows_ > 0;
    // Without an array or rows both counts become 0, so loops over them read nothing. NPOINT 120
    // with NCOLS 100 gives 100 points.
    points_ = any ? std::clamp(NPOINT, 0, std::max(NCOLS, 0)) : 0;
    curves_ = any ? std::clamp(NCURVE, 0, rows_) : 0;
  }
  int32_t points() const { return points_; }
  int32_t curves() const { return curves_; }
  float y(int32_t k, int32_t i) const { return at(k, i); }
  float x(int32_t i) const { return at(rows_, i); }
  std::vector<float> xs() const {
    std::vector<float> v;
    for (int32_t i = 1; i <= points_; ++i) v.push_back(x(i));
    return v;
  }

 private:
  float at(int32_t k, int32_t i) const {
    // Widened before multiplying, so a large array does not overflow int32_t. With 5 rows, row 2
    // of column 3 is at 1 + 2 * 5 = 11.
    return data_[static_cast<std::size_t>(k - 1) +
                 static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(rows_)];
  }
  const float* data_;
  int32_t rows_;
  int32_t points_ = 0;
  int32_t curves_ = 0;
};

struct FrameScales {
  float SY;
  std::optional<float> SX;  // none: no horizontal labels, every point in column L
};

struct Frame {
  FrameGeometry at;
  int32_t mask;
  const char (&xtitle)[kTitleWidth];
  const char (&ytitle)[kTitleWidth];
};

// Curve k is the mask bit of value 2 to the power k, so mask 6 (2 + 4) shows curves 1 and 2; mask
// 1 shows none and gives 0.
float frame_reference_peak(const Frame& f, const std::vector<float>& YMAX) {
  float Y = 0.0f;  // a frame that shows no curve scales as one of zeros
  bool have_reference = false;
  for (int32_t k = 1; k <= static_cast<int32_t>(YMAX.size()); ++k) {
    if (!VALVAR(f.mask, k)) continue;
    const float peak = YMAX[static_cast<std::size_t>(k - 1)];
    if (!have_reference || peak > Y) Y = peak;
    have_reference = true;
  }
  return Y;
}

void draw_border(PageCanvas& page, const FrameGeometry& g) {
  for (int32_t c = g.L; c <= g.L + g.W; ++c) {
    page.put(g.T, c, '-');
    page.put(g.T + kFrameHeight, c, '-');
  }
  // The sides come after the rules, so the top corners end as '+'.
  for (int32_t d = 0; d <= kFrameHeight; ++d) {
    const char side = d % 2 == 0 ? '+' : '|';
    page.put(g.T + d, g.L, side);
    page.put(g.T + d, g.L + g.W, side);
  }
}

void draw_vertical_labels(PageCanvas& page, const FrameGeometry& g, float SY) {
  const int32_t decimals = vertical_label_decimals(SY);
  for (int32_t m = 0; m <= kFrameHeight; m += 2) {
    char text[kLabelWidth];
    CONVERT(text, vertical_label_value(SY, m), decimals);
    const int32_t n = LENGTH8(text);
    char right_justified[kLabelWidth];
    std::fill(right_justified, right_justified + kLabelWidth, ' ');
    // Shifts the text right by 8 - n: "2.5" lands in columns L-3 to L-1, against the border.
    std::copy(text, text + n, right_justified + (kLabelWidth - n));
    for (int32_t i = 0; i < kLabelWidth; ++i)
      page.put(g.T + kFrameHeight - m, g.L - kLabelWidth + i, right_justified[i]);
  }
}

void draw_horizontal_labels(PageCanvas& page, const FrameGeometry& g, float SX, float DX) {
  const int32_t M = horizontal_label_interval(DX, SX, g.W);
  // A scale of 1 or more keeps the last label within the frame's W columns.
  const int32_t last = static_cast<int32_t>(ext_trunc(static_cast<ext>(g.W) / SX));
  // M must be at least 1 for this loop to end. With SX 1.5 and W 55, last is trunc(36.67) = 36,
  // and the value 30 stands 45 columns right of L.
  for (int32_t v = 0; v <= last; v += M) {
    char text[kLabelWidth];
    CONVERT(text, v, 0);
    const int32_t column = g.L + static_cast<int32_t>(ext_trunc(static_cast<ext>(v) * SX));
    if (LENGTH8(text) == 1) {
      page.put(g.T + kFrameHeight + 1, column, text[0]);
    } else {
      // A two-digit value starts one column early, so that its units digit stands under the tick.
      page.put(g.T + kFrameHeight + 1, column - 1, text[0]);
      page.put(g.T + kFrameHeight + 1, column, text[1]);
    }
    page.put(g.T, column, '+');
    page.put(g.T + kFrameHeight, column, '+');
  }
}

void draw_titles(PageCanvas& page, const Frame& f) {
  const FrameGeometry& g = f.at;
  const int32_t nx = LENGTH35(f.xtitle);
  for (int32_t i = 0; i < nx; ++i) page.put(g.T + kFrameHeight + 2, g.L + (g.W - nx) / 2 + i, f.xtitle[i]);
  const int32_t ny = LENGTH35(f.ytitle);
  // One character a line, downwards, in the column just left of the 8 label columns.
  for (int32_t i = 0; i < ny; ++i) page.put(g.T + (kFrameHeight + 1 - ny) / 2 + i, g.L - 9, f.ytitle[i]);
}

void draw_points(PageCanvas& page, const Frame& f, const FrameScales& s, const PlotData& data,
                 const char* SYMBOL) {
  const FrameGeometry& g = f.at;
  for (int32_t i = 1; i <= data.points(); ++i) {
    // Without a scale even an infinite x stays in column L (0 * inf would not).
    int64_t across = 0;
    if (s.SX && !page_offset(static_cast<ext>(*s.SX) * data.x(i), across)) continue;
    for (int32_t k = 1; k <= data.curves(); ++k) {
      const float y = data.y(k, i);
      // The negated test skips a NaN as well as a negative y.
      if (!VALVAR(f.mask, k) || !(y >= 0.0f)) continue;
      int64_t up = 0;
      if (!page_offset(static_cast<ext>(s.SY) * y, up)) continue;
      // Lines count downwards, so up is subtracted. Where curves meet at a point, the highest k
      // stays visible.
      page.put(g.T + kFrameHeight - up, g.L + across, SYMBOL[k - 1]);
    }
  }
}

}  // namespace

// Four frames stand two by two: frame 3 gets W 55, L 10 and T 41, the lower left. Two frames are
// each 110 wide at L 10, one above the other; a single one takes the lower place.
FrameGeometry frame_geometry(int32_t NFRAME, int32_t J) {
  FrameGeometry g{};
  g.W = NFRAME < 4 ? 110 : 55;
  g.L = (NFRAME != 2 && J % 2 == 0) ? 76 : 10;
  g.T = ((NFRAME == 4 && J <= 2) || (NFRAME == 2 && J == 1)) ? 3 : 41;
  return g;
}

PlotPage build_plot_page(int32_t NCOLS, int32_t NPOINT, int32_t NFRAME, int32_t NCURVE,
                         int32_t NROWS, const char (*XTITLE)[kTitleWidth],
                         const char (*YTITLE)[kTitleWidth], const int32_t* MASK,
                         const char* SYMBOL, const float* PDATA) {
  PageCanvas page;
  const PlotData data(NCOLS, NPOINT, NCURVE, NROWS, PDATA);

  std::vector<float> YMAX(static_cast<std::size_t>(data.curves()), 0.0f);
  // Peaks start at 0, so a curve of negative values peaks at 0. std::max keeps its first argument
  // when the second is NaN, so the order of the arguments matters.
  for (int32_t k = 1; k <= data.curves(); ++k)
    for (int32_t i = 1; i <= data.points(); ++i)
      YMAX[static_cast<std::size_t>(k - 1)] = std::max(YMAX[static_cast<std::size_t>(k - 1)], data.y(k, i));

  // The last point's x, not the largest: the x values are expected to rise.
  const float XMAX = data.points() > 0 ? data.x(data.points()) : 0.0f;
  const float DX = largest_x_step(data.xs());

  for (int32_t J = 1; J <= NFRAME; ++J) {
    const Frame f{frame_geometry(NFRAME, J), MASK[J - 1], XTITLE[J - 1], YTITLE[J - 1]};
    // A mask of 0 leaves the frame's place blank, border included.
    if (f.mask == 0) continue;
    const FrameScales s{vertical_scale(frame_reference_peak(f, YMAX)), horizontal_scale(XMAX, f.at.W)};
    // Later marks overwrite earlier ones: border, labels, titles, then points.
    draw_border(page, f.at);
    draw_vertical_labels(page, f.at, s.SY);
    if (s.SX) draw_horizontal_labels(page, f.at, *s.SX, DX);
    draw_titles(page, f);
    draw_points(page, f, s, data, SYMBOL);
  }
  return page.take();
}

}  // namespace pyrald
