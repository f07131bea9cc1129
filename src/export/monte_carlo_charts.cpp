#include "export/monte_carlo_charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "export/chart.h"
#include "export/svg_shapes.h"
#include "export/svg_writer.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

constexpr double kWidth = 820, kHeight = 545;
constexpr double kLeft = 80, kRight = 780, kBottom = 440;
// The plot's top with one row of mark labels over it; each further row
// moves it down a row.
constexpr double kTop = 70, kLabelRow = 13, kMarkSize = 10;
constexpr std::string_view kSampleColour = "#0072b2", kReportColour = "#d55e00";

std::string fixed(double v, int decimals) {
  if (!std::isfinite(v)) return "0";
  // With 2 decimals the bound is 0.005, so -0.004 is shown as 0.00.
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // no "-0.00"
  // The largest double has 309 digits before the point, which leaves ample room for the sign, the
  // point and the few decimals used here.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "0";
}

// An axis over [lo, hi] widened to round steps (1, 2 or 5 times a power of
// ten, about six of them).
struct Axis {
  double lo = 0, hi = 1, step = 1;
  int decimals = 0;
  // Takes lo to from and hi to to, so hi must differ from lo. from may be the larger of the two:
  // the y axes pass kBottom first, because y grows downwards in SVG.
  double at(double v, double from, double to) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

Axis round_axis(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi < lo) std::swap(lo, hi);
  // A range without width would give a step of zero and the logarithm of zero, so it is widened
  // first: 5 to 5 becomes 4.5 to 5.5, and 0 to 0 becomes -1 to 1.
  if (hi - lo < 1e-12 * std::max(1.0, std::fabs(hi))) {
    const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= pad, hi += pad;
  }
  const double raw = (hi - lo) / 6.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  // For -3 to 9 raw is 2 and p is 1, so the step is 2 and the axis runs from -4 to 10. For 0 to 37
  // raw is about 6.17, more than 5 * p, so the step stays at 10 and the axis ends at 40.
  double step = 10 * p;
  for (double m : {1.0, 2.0, 5.0})
    if (m * p >= raw) {
      step = m * p;
      break;
    }
  Axis a;
  a.step = step;
  // The 1e-9 keeps an end that is already a multiple of the step from moving out by a whole step
  // through rounding error.
  a.lo = std::floor(lo / step + 1e-9) * step;
  a.hi = std::ceil(hi / step - 1e-9) * step;
  // A step of 0.5 gives -1 from the floor and so one decimal; steps of 1 and above need none.
  a.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  return a;
}

// The DCF axis: round steps (1, 2 or 5 times a power of ten, 4 to 12 of
// them) whose ends hug the data: of the steps that fit, the one that wastes
// the least room beyond the extremes, the coarser of two that waste alike.
Axis dcf_axis(double lo, double hi) {
  Axis best;
  for (int max_steps = 4; max_steps <= 12; ++max_steps) {
    const ChartAxis t = round_chart_axis(lo, hi, max_steps, true);
    if (max_steps == 4 || t.hi - t.lo < best.hi - best.lo - t.step * 1e-6) best = {t.lo, t.hi, t.step, t.decimals};
  }
  return best;
}

struct Report {
  double mean, p90, p10;
};
Report report_of(const MonteCarloCase& c) {
  const ext m = c.base.mean_dcf, sd = c.base_dcf_sd;
  return {(double)m, (double)(float)(m - (ext)1.22f * sd), (double)(float)(m + (ext)1.43f * sd)};
}

// A labelled line across the plot: the samples' P90, P50, P10 and mean and
// the report's mean.
struct Mark {
  double x;  // pixels
  std::string label;
  std::string_view colour;
  double width;
  std::string_view dash;
  int row = 0;  // of the labels over the plot, 0 nearest to it
};

// The marks of a chart, their labels in rows over the plot, each just right
// of its line, which runs up to it. Placed from the right: a label goes in
// the row above every label (and line run up to one) it would reach, so
// that no label meets another or crosses a line.
struct McLayout {
  std::vector<Mark> marks;
  int rows = 1;
  double top = kTop;  // of the plot
};

// Where a mark's label starts: right of its line, or left of it where the
// page ends.
double label_left(const Mark& m) {
  const double w = chart_text_width(m.label, kMarkSize);
  return m.x + 3 + w <= kWidth - 4 ? m.x + 3 : m.x - 3 - w;
}

McLayout lay_out_marks(const Axis& x, const Report& r, const OutcomeSummary& s, bool any) {
  McLayout L;
  if (any) {
    L.marks.push_back({x.at(s.p90, kLeft, kRight), "P90", kSampleColour, 1, "2 3"});
    L.marks.push_back({x.at(s.p50, kLeft, kRight), "P50", kSampleColour, 1, "2 3"});
    L.marks.push_back({x.at(s.p10, kLeft, kRight), "P10", kSampleColour, 1, "2 3"});
    L.marks.push_back({x.at(s.mean, kLeft, kRight), "mean", kSampleColour, 2, ""});
  }
  // The report's mean last: drawn over the samples' mean, its dashes show
  // where both meet.
  L.marks.push_back({x.at(r.mean, kLeft, kRight), "report mean", kReportColour, 2, "6 4"});
  std::vector<std::size_t> order(L.marks.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return L.marks[a].x > L.marks[b].x; });
  std::vector<std::size_t> placed;
  int rows = 1;
  for (std::size_t i : order) {
    Mark& m = L.marks[i];
    const double lo = label_left(m) - 4, hi = label_left(m) + chart_text_width(m.label, kMarkSize) + 4;
    int row = 0;
    for (std::size_t j : placed) {
      const Mark& p = L.marks[j];
      const double plo = label_left(p), phi = plo + chart_text_width(p.label, kMarkSize);
      const bool meets = (plo < hi && phi > lo) || (p.x >= lo && p.x <= hi);
      if (meets) row = std::max(row, p.row + 1);
    }
    m.row = row;
    rows = std::max(rows, row + 1);
    placed.push_back(i);
  }
  L.rows = rows;
  L.top = kTop + kLabelRow * (L.rows - 1);
  return L;
}

// Frame, x axis (DCF) and the title lines.
void frame(SvgWriter& svg, const MonteCarloCase& c, const Axis& x, std::string_view what, long long n,
           double top) {
  svg.empty("rect", {{"x", "0"}, {"y", "0"}, {"width", svg_number(kWidth)}, {"height", svg_number(kHeight)},
                     {"fill", "white"}});
  svg.text_element("text", svg_text_at(kWidth / 2, 24, "middle", 15),
                   "Case " + std::to_string(c.number) + ": " + c.title);
  svg.text_element("text", svg_text_at(kWidth / 2, 44, "middle", 12),
                   std::string(what) + " of the mean discounted cash flow, " + counted(n, "sample"));
  svg.empty("rect", {{"x", svg_number(kLeft)}, {"y", svg_number(top)}, {"width", svg_number(kRight - kLeft)},
                     {"height", svg_number(kBottom - top)}, {"fill", "none"}, {"stroke", "#333"}});
  for (double v = x.lo; v <= x.hi + x.step * 1e-9; v += x.step) {
    const double px = x.at(v, kLeft, kRight);
    svg_line(svg, px, kBottom, px, kBottom + 5, "#333");
    svg.text_element("text", svg_text_at(px, kBottom + 19, "middle", 12), fixed(v, x.decimals));
  }
  svg.text_element("text", svg_text_at((kLeft + kRight) / 2, kBottom + 38, "middle", 12),
                   "Mean discounted cash flow, MM$");
}

// The report's 90 % band, shaded across the plot.
void band(SvgWriter& svg, const Axis& x, const Report& r, double top) {
  const double b0 = x.at(r.p90, kLeft, kRight), b1 = x.at(r.p10, kLeft, kRight);
  svg.empty("rect", {{"x", svg_number(std::min(b0, b1))}, {"y", svg_number(top)},
                     {"width", svg_number(std::fabs(b1 - b0))}, {"height", svg_number(kBottom - top)},
                     {"fill", std::string(kReportColour)}, {"fill-opacity", "0.12"}});
}

// The marks' lines across the plot, each label over it joined to its line,
// and the legend under the chart.
void marks(SvgWriter& svg, const McLayout& L, const Report& r, const OutcomeSummary& s, bool any) {
  for (const Mark& m : L.marks) {
    svg.open("g", {{"class", "mark"}, {"data-name", m.label}});
    svg_line(svg, m.x, L.top, m.x, kBottom, m.colour, m.width, m.dash);
    const double y = L.top - 4 - kLabelRow * m.row;
    svg_line(svg, m.x, y - 8, m.x, L.top, m.colour, 1);
    SvgAttributes a = svg_text_at(label_left(m), y, "start", kMarkSize);
    a.push_back({"fill", std::string(m.colour)});
    svg.text_element("text", a, m.label);
    svg.close();
  }
  const double y = kBottom + 60;
  svg.empty("rect", {{"x", svg_number(kLeft)}, {"y", svg_number(y - 9)}, {"width", "18"}, {"height", "10"},
                     {"fill", std::string(kReportColour)}, {"fill-opacity", "0.25"}});
  svg_line(svg, kLeft + 24, y - 4, kLeft + 44, y - 4, kReportColour, 2, "6 4");
  svg.text_element("text", svg_text_at(kLeft + 50, y, "start", 11),
                   "report: mean " + fixed(r.mean, 3) + " MM$, 90 % band (90 and 10 percent confidence DCF) " +
                       fixed(r.p90, 3) + " to " + fixed(r.p10, 3));
  const double y2 = y + 20;
  svg_line(svg, kLeft + 4, y2 - 4, kLeft + 44, y2 - 4, kSampleColour, 2);
  svg.text_element("text", svg_text_at(kLeft + 50, y2, "start", 11),
                   any ? "samples: mean " + fixed(s.mean, 3) + " MM$ (solid), P90 " + fixed(s.p90, 3) + ", P50 " +
                             fixed(s.p50, 3) + ", P10 " + fixed(s.p10, 3) + " (dotted)"
                       : std::string("samples: none with a figure"));
}

void y_ticks(SvgWriter& svg, const Axis& y, std::string_view label, double top) {
  for (double v = y.lo; v <= y.hi + y.step * 1e-9; v += y.step) {
    const double py = y.at(v, kBottom, top);
    svg_line(svg, kLeft - 5, py, kLeft, py, "#333");
    svg_line(svg, kLeft, py, kRight, py, "#ddd");
    svg.text_element("text", svg_text_at(kLeft - 8, py + 4, "end", 12), fixed(v, y.decimals));
  }
  SvgAttributes a = svg_text_at(22, (top + kBottom) / 2, "middle", 12);
  a.push_back({"transform", "rotate(-90 22 " + svg_number((top + kBottom) / 2) + ")"});
  svg.text_element("text", a, label);
}

Axis axis_of(const DcfChartData& d) {
  Axis a = dcf_axis(d.lo, d.hi);
  a.lo = d.lo, a.hi = d.hi;  // already round
  return a;
}

}  // namespace

void dcf_axis_range(const MonteCarloCase& c, const OutcomeSummary& s, double& lo, double& hi) {
  const Report r = report_of(c);
  lo = std::min(r.p90, r.mean), hi = std::max(r.p10, r.mean);
  if (s.valued > 0 && std::isfinite(s.min)) lo = std::min(lo, (double)s.min);
  if (s.valued > 0 && std::isfinite(s.max)) hi = std::max(hi, (double)s.max);
  const Axis a = dcf_axis(lo, hi);
  lo = a.lo, hi = a.hi;
}

int dcf_bin(double v, double lo, double hi) {
  const double width = (hi - lo) / kDcfHistogramBins;
  // Over 0 to 40 each bin is 1 wide: 12.5 falls in bin 12, while 40 itself would give bin 40 and
  // is held in the last one, 39. hi must be above lo, which round_axis provides.
  return std::clamp(static_cast<int>((v - lo) / width), 0, kDcfHistogramBins - 1);
}

std::string dcf_scurve_svg(const MonteCarloCase& c, const DcfChartData& d) {
  const Report r = report_of(c);
  const Axis x = axis_of(d);
  const OutcomeSummary& s = d.summary;
  const McLayout L = lay_out_marks(x, r, s, s.valued > 0);
  Axis y;
  y.lo = 0, y.hi = 1, y.step = 0.1, y.decimals = 1;
  SvgWriter svg(kWidth, kHeight, "Case " + std::to_string(c.number) + " S-curve of the mean DCF");
  frame(svg, c, x, "Cumulative probability", s.valued, L.top);
  y_ticks(svg, y, "Probability that the DCF is at most x", L.top);
  band(svg, x, r, L.top);
  marks(svg, L, r, s, s.valued > 0);
  if (d.mean_settled_at > 0)
    svg.text_element("text", svg_text_at(kLeft + 50, kBottom + 98, "start", 11),
                     "the samples' mean stays within 1 % of its final value from sample " +
                         std::to_string(d.mean_settled_at) + " of " + std::to_string(s.valued) + " on");
  if (!d.curve.empty()) {
    std::string pts;
    const std::size_t n = d.curve.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double p = n == 1 ? 0.5 : (double)i / (double)(n - 1);
      if (!std::isfinite(d.curve[i])) continue;
      pts += svg_number(x.at(d.curve[i], kLeft, kRight)) + "," + svg_number(y.at(p, kBottom, L.top)) + " ";
    }
    svg.empty("polyline", {{"points", pts}, {"fill", "none"}, {"stroke", std::string(kSampleColour)},
                           {"stroke-width", "2"}});
  }
  return svg.finish();
}

std::string dcf_histogram_svg(const MonteCarloCase& c, const DcfChartData& d) {
  const Report r = report_of(c);
  const Axis x = axis_of(d);
  const OutcomeSummary& s = d.summary;
  const McLayout L = lay_out_marks(x, r, s, s.valued > 0);
  const long long most = d.bins.empty() ? 1 : std::max(1LL, *std::max_element(d.bins.begin(), d.bins.end()));
  const double n = std::max<double>(1, static_cast<double>(s.valued));
  const Axis y = round_axis(0, most / n * 100.0);
  SvgWriter svg(kWidth, kHeight, "Case " + std::to_string(c.number) + " histogram of the mean DCF");
  frame(svg, c, x, "Histogram", s.valued, L.top);
  y_ticks(svg, y, "Share of the samples, percent", L.top);
  // The band behind the bars, which are opaque: a bar keeps its colour
  // inside the band and out of it, and the band shows above the bars.
  band(svg, x, r, L.top);
  const double width = (x.hi - x.lo) / kDcfHistogramBins;
  for (std::size_t b = 0; b < d.bins.size(); ++b) {
    if (d.bins[b] == 0) continue;
    const double x0 = x.at(x.lo + (double)b * width, kLeft, kRight);
    const double x1 = x.at(x.lo + (double)(b + 1) * width, kLeft, kRight);
    const double top = y.at(d.bins[b] / n * 100.0, kBottom, L.top);
    svg.empty("rect", {{"x", svg_number(x0)}, {"y", svg_number(top)}, {"width", svg_number(x1 - x0)},
                       {"height", svg_number(kBottom - top)}, {"fill", "#6baed6"}, {"stroke", "white"},
                       {"stroke-width", "0.5"}, {"class", "bin"}});
  }
  marks(svg, L, r, s, s.valued > 0);
  return svg.finish();
}

}  // namespace pyrald
