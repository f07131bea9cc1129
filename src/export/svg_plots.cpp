#include "export/svg_plots.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "export/csv_writer.h"
#include "export/svg_writer.h"
#include "io/blanks.h"
#include "plot/label_text.h"
#include "plot/plot_scales.h"

namespace pyrald {

namespace {

// User-space geometry: 8 units to a character cell of the character page,
// so a frame keeps its 55 columns by 34 lines.
constexpr double kCell = 8.0;
constexpr int32_t kFrameColumns = 55;  // four frames to a page
constexpr double kBoxWidth = kFrameColumns * kCell;
constexpr double kBoxHeight = kFrameHeight * kCell;
constexpr double kLeft = 110.0, kTop = 134.0;
constexpr double kColumnPitch = 560.0, kRowPitch = 360.0;
constexpr double kPageWidth = kLeft + kColumnPitch + kBoxWidth + 50.0;
constexpr double kPageHeight = kTop + kRowPitch + kBoxHeight + 64.0;

constexpr std::array<std::string_view, kPlotPages> kPageSubjects = {
    "production per year", "cumulative project production and water/oil ratios", "injection per year"};

struct CurveStyle {
  std::string_view colour;
  char marker;  // 'o' circle, 's' square, 't' triangle, 'd' diamond
};

// Oil green, water blue, air red, ratios purple: the symbol of the character
// page says which volume a curve is.
CurveStyle style_of(char symbol) {
  switch (symbol) {
    case 'O': return {"#1b7837", 'o'};
    case 'W': return {"#2166ac", 's'};
    case 'A': return {"#b2182b", 't'};
    case '*': return {"#762a83", 'd'};
    default: return {"#4d4d4d", 'o'};
  }
}

std::string trimmed(const char* text, std::size_t width) {
  return std::string(without_trailing_blanks(std::string_view(text, width)));
}

// A scale label as the character page writes it; one too wide for its 8
// columns is written in full here, where there is room.
std::string label_text(double value, int32_t decimals) {
  char t[kLabelWidth];
  CONVERT(t, value, decimals);
  std::string s = trimmed(t, kLabelWidth);
  if (s.find('*') == std::string::npos || !std::isfinite(value)) return s;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : s;
}

// The shortest text that reads back as the same float, as the CSV export
// has it. Only finite values are plotted.
std::string exact(float v) { return csv_real(v); }

// A marker at (x, y); a plotted point's marker carries the point's own x
// and y and a tooltip.
void marker(SvgWriter& svg, const CurveStyle& s, double x, double y,
            const std::optional<std::pair<float, float>>& point = {}, std::string_view tooltip = {}) {
  constexpr double r = 3.2;
  const auto at = [](double px, double py) { return svg_number(px) + "," + svg_number(py); };
  std::string tag = "polygon";
  SvgAttributes a;
  switch (s.marker) {
    case 's':
      tag = "rect";
      a = {{"x", svg_number(x - r)}, {"y", svg_number(y - r)}, {"width", svg_number(2 * r)},
           {"height", svg_number(2 * r)}};
      break;
    case 't':
      a = {{"points", at(x, y - 1.25 * r) + " " + at(x - 1.15 * r, y + 0.85 * r) + " " +
                          at(x + 1.15 * r, y + 0.85 * r)}};
      break;
    case 'd':
      a = {{"points", at(x, y - 1.35 * r) + " " + at(x - 1.35 * r, y) + " " + at(x, y + 1.35 * r) + " " +
                          at(x + 1.35 * r, y)}};
      break;
    default:
      tag = "circle";
      a = {{"cx", svg_number(x)}, {"cy", svg_number(y)}, {"r", svg_number(r)}};
  }
  a.push_back({"fill", std::string(s.colour)});
  if (!point) {
    svg.empty(tag, a);
    return;
  }
  a.push_back({"data-x", exact(point->first)});
  a.push_back({"data-y", exact(point->second)});
  svg.open(tag, a);
  svg.text_element("title", {}, tooltip);
  svg.close();
}

// One frame's scales, as the character page finds them.
struct FrameScales {
  float SY;
  std::optional<float> SX;
  float DX;
};

class PageDrawing {
 public:
  PageDrawing(const PlotSelection& sel, int32_t page) : p_(sel.pages[static_cast<std::size_t>(page)]) {
    npoint_ = std::clamp(sel.NPOINT, 0, kYears);
    for (int32_t k = 1; k <= kPlotFrames; ++k) {
      float m = 0.0f;
      for (int32_t i = 1; i <= npoint_; ++i) m = std::max(m, p_.y(k, i));
      ymax_[static_cast<std::size_t>(k - 1)] = m;
    }
    std::vector<float> xs;
    for (int32_t i = 1; i <= npoint_; ++i) xs.push_back(p_.x(i));
    xmax_ = npoint_ > 0 ? p_.x(npoint_) : 0.0f;
    dx_ = largest_x_step(xs);
  }

  void frame(SvgWriter& svg, int32_t J) {
    const int32_t mask = p_.MASK[J - 1];
    if (mask == 0) return;
    const double x0 = kLeft + (J % 2 == 0 ? kColumnPitch : 0.0);
    const double y0 = kTop + (J <= 2 ? 0.0 : kRowPitch);
    const FrameScales s{vertical_scale(reference_peak(mask)), horizontal_scale(xmax_, kFrameColumns), dx_};
    // Lines per unit and columns per unit become user-space units.
    const auto px = [&](float x) { return x0 + (s.SX ? static_cast<double>(*s.SX) * x * kCell : 0.0); };
    const auto py = [&](double y) { return y0 + kBoxHeight - static_cast<double>(s.SY) * y * kCell; };

    svg.open("g", {{"class", "frame"}, {"data-frame", std::to_string(J)}});
    grid_and_labels(svg, s, x0, y0);
    svg.empty("rect", {{"x", svg_number(x0)}, {"y", svg_number(y0)}, {"width", svg_number(kBoxWidth)},
                       {"height", svg_number(kBoxHeight)}, {"fill", "none"}, {"stroke", "#333333"},
                       {"stroke-width", "1.2"}});
    axis_titles(svg, J, x0, y0);
    for (int32_t k = 1; k <= kPlotFrames; ++k)
      if (VALVAR(mask, k)) curve(svg, k, px, py);
    svg.close();
  }

  void legend(SvgWriter& svg) {
    svg.open("g", {{"class", "legend"}, {"font-size", "12"}});
    for (int32_t k = 1; k <= kPlotFrames; ++k) {
      const double x = kLeft + ((k - 1) % 2) * kColumnPitch;
      const double y = 82.0 + ((k - 1) / 2) * 20.0;
      const CurveStyle st = style_of(p_.SYMBOL[k - 1]);
      svg.empty("line", {{"x1", svg_number(x)}, {"y1", svg_number(y)}, {"x2", svg_number(x + 28)},
                         {"y2", svg_number(y)}, {"stroke", std::string(st.colour)}, {"stroke-width", "1.6"}});
      marker(svg, st, x + 14, y);
      svg.text_element("text", {{"x", svg_number(x + 36)}, {"y", svg_number(y + 4)}},
                       trimmed(p_.YTITLE[k - 1], kTitleWidth));
    }
    svg.close();
  }

 private:
  float reference_peak(int32_t mask) const {
    float Y = 0.0f;
    bool have = false;
    for (int32_t k = 1; k <= kPlotFrames; ++k) {
      if (!VALVAR(mask, k)) continue;
      const float peak = ymax_[static_cast<std::size_t>(k - 1)];
      if (!have || peak > Y) Y = peak;
      have = true;
    }
    return Y;
  }

  void grid_and_labels(SvgWriter& svg, const FrameScales& s, double x0, double y0) {
    svg.open("g", {{"class", "y-axis"}, {"font-size", "11"}, {"text-anchor", "end"}});
    const int32_t decimals = vertical_label_decimals(s.SY);
    for (int32_t m = 0; m <= kFrameHeight; m += 2) {
      const double y = y0 + kBoxHeight - m * kCell;
      if (m > 0 && m < kFrameHeight)
        svg.empty("line", {{"x1", svg_number(x0)}, {"y1", svg_number(y)}, {"x2", svg_number(x0 + kBoxWidth)},
                           {"y2", svg_number(y)}, {"stroke", "#e3e3e3"}, {"stroke-width", "0.8"}});
      svg.empty("line", {{"x1", svg_number(x0 - 5)}, {"y1", svg_number(y)}, {"x2", svg_number(x0)},
                         {"y2", svg_number(y)}, {"stroke", "#333333"}});
      svg.text_element("text", {{"x", svg_number(x0 - 8)}, {"y", svg_number(y + 4)}},
                       label_text(vertical_label_value(s.SY, m), decimals));
    }
    svg.close();
    if (!s.SX) return;
    svg.open("g", {{"class", "x-axis"}, {"font-size", "11"}, {"text-anchor", "middle"}});
    const int32_t M = horizontal_label_interval(s.DX, *s.SX, kFrameColumns);
    const int32_t last = static_cast<int32_t>(truncl(static_cast<long double>(kFrameColumns) / *s.SX));
    for (int32_t v = 0; v <= last; v += M) {
      const double x = x0 + static_cast<double>(*s.SX) * v * kCell;
      if (v > 0)
        svg.empty("line", {{"x1", svg_number(x)}, {"y1", svg_number(y0)}, {"x2", svg_number(x)},
                           {"y2", svg_number(y0 + kBoxHeight)}, {"stroke", "#e3e3e3"}, {"stroke-width", "0.8"}});
      svg.empty("line", {{"x1", svg_number(x)}, {"y1", svg_number(y0 + kBoxHeight)}, {"x2", svg_number(x)},
                         {"y2", svg_number(y0 + kBoxHeight + 5)}, {"stroke", "#333333"}});
      svg.text_element("text", {{"x", svg_number(x)}, {"y", svg_number(y0 + kBoxHeight + 18)}},
                       label_text(v, 0));
    }
    svg.close();
  }

  void axis_titles(SvgWriter& svg, int32_t J, double x0, double y0) {
    svg.text_element("text", {{"x", svg_number(x0 + kBoxWidth / 2)}, {"y", svg_number(y0 + kBoxHeight + 38)},
                              {"font-size", "12"}, {"text-anchor", "middle"}},
                     trimmed(p_.XTITLE[J - 1], kTitleWidth));
    const double x = x0 - 66, y = y0 + kBoxHeight / 2;
    svg.text_element("text", {{"x", svg_number(x)}, {"y", svg_number(y)}, {"font-size", "12"},
                              {"text-anchor", "middle"},
                              {"transform", "rotate(-90 " + svg_number(x) + " " + svg_number(y) + ")"}},
                     trimmed(p_.YTITLE[J - 1], kTitleWidth));
  }

  // The curve's plotted points joined by lines; a year without a point (a
  // negative value) breaks the line.
  template <typename PX, typename PY>
  void curve(SvgWriter& svg, int32_t k, const PX& px, const PY& py) {
    const CurveStyle st = style_of(p_.SYMBOL[k - 1]);
    const std::string name = trimmed(p_.YTITLE[k - 1], kTitleWidth);
    svg.open("g", {{"class", "curve"}, {"data-curve", std::to_string(k)}, {"data-name", name}});
    std::string run;
    int32_t in_run = 0;
    const auto end_run = [&] {
      if (in_run > 1)
        svg.empty("polyline", {{"points", run}, {"fill", "none"}, {"stroke", std::string(st.colour)},
                               {"stroke-width", "1.6"}, {"stroke-linejoin", "round"}});
      run.clear();
      in_run = 0;
    };
    std::vector<int32_t> plotted;
    for (int32_t i = 1; i <= npoint_; ++i) {
      const float y = p_.y(k, i);
      if (!(y >= 0.0f) || !std::isfinite(y) || !std::isfinite(p_.x(i))) {
        end_run();
        continue;
      }
      if (!run.empty()) run += ' ';
      run += svg_number(px(p_.x(i))) + "," + svg_number(py(y));
      ++in_run;
      plotted.push_back(i);
    }
    end_run();
    for (int32_t i : plotted) {
      const float y = p_.y(k, i);
      marker(svg, st, px(p_.x(i)), py(y), std::pair{p_.x(i), y}, "YEAR " + label_text(p_.x(i), 0) + ": " + exact(y));
    }
    svg.close();
  }

  const PlotPageSeries& p_;
  int32_t npoint_ = 0;
  std::array<float, kPlotFrames> ymax_{};
  float xmax_ = 0.0f;
  float dx_ = 0.0f;
};

}  // namespace

std::string plot_page_svg(const PlotSelection& sel, int32_t page, long case_number) {
  if (page < 0 || page >= kPlotPages) throw std::logic_error("no such plot page");
  const std::string title = trimmed(sel.PTITLE, kPlotTitleWidth);
  const std::string subject =
      "Case " + std::to_string(case_number) + ": " + std::string(kPageSubjects[static_cast<std::size_t>(page)]);
  SvgWriter svg(kPageWidth, kPageHeight, title.empty() ? subject : title + " - " + subject);
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
  svg.text_element("text", {{"x", svg_number(kPageWidth / 2)}, {"y", "34"}, {"font-size", "20"},
                            {"font-weight", "bold"}, {"text-anchor", "middle"}, {"xml:space", "preserve"}},
                   title);
  svg.text_element("text", {{"x", svg_number(kPageWidth / 2)}, {"y", "58"}, {"font-size", "14"},
                            {"text-anchor", "middle"}, {"fill", "#444444"}},
                   subject);
  PageDrawing d(sel, page);
  d.legend(svg);
  for (int32_t J = 1; J <= kPlotFrames; ++J) d.frame(svg, J);
  return svg.finish();
}

}  // namespace pyrald
