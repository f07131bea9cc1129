#include "export/monte_carlo_charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "export/svg_shapes.h"
#include "export/svg_writer.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

constexpr double kWidth = 820, kHeight = 545;
constexpr double kLeft = 80, kRight = 780, kTop = 70, kBottom = 440;
constexpr std::string_view kSampleColour = "#0072b2", kReportColour = "#d55e00";

std::string fixed(double v, int decimals) {
  if (!std::isfinite(v)) return "0";
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // no "-0.00"
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "0";
}

// An axis over [lo, hi] widened to round steps (1, 2 or 5 times a power of
// ten, about six of them).
struct Axis {
  double lo = 0, hi = 1, step = 1;
  int decimals = 0;
  double at(double v, double from, double to) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

Axis round_axis(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo < 1e-12 * std::max(1.0, std::fabs(hi))) {
    const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= pad, hi += pad;
  }
  const double raw = (hi - lo) / 6.0;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10 * p;
  for (double m : {1.0, 2.0, 5.0})
    if (m * p >= raw) {
      step = m * p;
      break;
    }
  Axis a;
  a.step = step;
  a.lo = std::floor(lo / step + 1e-9) * step;
  a.hi = std::ceil(hi / step - 1e-9) * step;
  a.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  return a;
}

struct Report {
  double mean, p90, p10;
};
Report report_of(const MonteCarloCase& c) {
  const ext m = c.base.mean_dcf, sd = c.base_dcf_sd;
  return {(double)m, (double)(float)(m - (ext)1.22f * sd), (double)(float)(m + (ext)1.43f * sd)};
}

// Frame, x axis (DCF) and the title lines.
void frame(SvgWriter& svg, const MonteCarloCase& c, const Axis& x, std::string_view what, long long n) {
  svg.empty("rect", {{"x", "0"}, {"y", "0"}, {"width", svg_number(kWidth)}, {"height", svg_number(kHeight)},
                     {"fill", "white"}});
  svg.text_element("text", svg_text_at(kWidth / 2, 24, "middle", 15),
                   "Case " + std::to_string(c.number) + ": " + c.title);
  svg.text_element("text", svg_text_at(kWidth / 2, 44, "middle", 12),
                   std::string(what) + " of the mean discounted cash flow, " + std::to_string(n) + " samples");
  svg.empty("rect", {{"x", svg_number(kLeft)}, {"y", svg_number(kTop)}, {"width", svg_number(kRight - kLeft)},
                     {"height", svg_number(kBottom - kTop)}, {"fill", "none"}, {"stroke", "#333"}});
  for (double v = x.lo; v <= x.hi + x.step * 1e-9; v += x.step) {
    const double px = x.at(v, kLeft, kRight);
    svg_line(svg, px, kBottom, px, kBottom + 5, "#333");
    svg.text_element("text", svg_text_at(px, kBottom + 19, "middle", 12), fixed(v, x.decimals));
  }
  svg.text_element("text", svg_text_at((kLeft + kRight) / 2, kBottom + 38, "middle", 12),
                   "Mean discounted cash flow, MM$");
}

// The report's band (shaded) and mean (dashed), and the samples' P90, P50,
// P10 (thin lines), with a legend under the chart.
void marks(SvgWriter& svg, const Axis& x, const Report& r, const OutcomeSummary& s, bool any) {
  const double b0 = x.at(r.p90, kLeft, kRight), b1 = x.at(r.p10, kLeft, kRight);
  svg.empty("rect", {{"x", svg_number(std::min(b0, b1))}, {"y", svg_number(kTop)},
                     {"width", svg_number(std::fabs(b1 - b0))}, {"height", svg_number(kBottom - kTop)},
                     {"fill", std::string(kReportColour)}, {"fill-opacity", "0.12"}});
  if (any) {
    const char* names[] = {"P90", "P50", "P10"};
    int k = 0;
    for (float v : {s.p90, s.p50, s.p10}) {
      const double px = x.at(v, kLeft, kRight);
      svg_line(svg, px, kTop, px, kBottom, kSampleColour, 1, "2 3");
      svg.text_element("text", svg_text_at(px, kTop + 12 + 12 * (k % 2), "middle", 10), names[k]);
      ++k;
    }
    const double mx = x.at(s.mean, kLeft, kRight);
    svg_line(svg, mx, kTop, mx, kBottom, kSampleColour, 2);
  }
  // The report's mean over the samples' mean: its dashes show where both meet.
  const double m = x.at(r.mean, kLeft, kRight);
  svg_line(svg, m, kTop, m, kBottom, kReportColour, 2, "6 4");
  svg.text_element("text", svg_text_at(m, kTop - 6, "middle", 10), "report mean");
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

void y_ticks(SvgWriter& svg, const Axis& y, std::string_view label) {
  for (double v = y.lo; v <= y.hi + y.step * 1e-9; v += y.step) {
    const double py = y.at(v, kBottom, kTop);
    svg_line(svg, kLeft - 5, py, kLeft, py, "#333");
    svg_line(svg, kLeft, py, kRight, py, "#ddd");
    svg.text_element("text", svg_text_at(kLeft - 8, py + 4, "end", 12), fixed(v, y.decimals));
  }
  SvgAttributes a = svg_text_at(22, (kTop + kBottom) / 2, "middle", 12);
  a.push_back({"transform", "rotate(-90 22 " + svg_number((kTop + kBottom) / 2) + ")"});
  svg.text_element("text", a, label);
}

Axis axis_of(const DcfChartData& d) {
  Axis a = round_axis(d.lo, d.hi);
  a.lo = d.lo, a.hi = d.hi;  // already round
  return a;
}

}  // namespace

void dcf_axis_range(const MonteCarloCase& c, const OutcomeSummary& s, double& lo, double& hi) {
  const Report r = report_of(c);
  lo = std::min(r.p90, r.mean), hi = std::max(r.p10, r.mean);
  if (s.valued > 0 && std::isfinite(s.min)) lo = std::min(lo, (double)s.min);
  if (s.valued > 0 && std::isfinite(s.max)) hi = std::max(hi, (double)s.max);
  const Axis a = round_axis(lo, hi);
  lo = a.lo, hi = a.hi;
}

int dcf_bin(double v, double lo, double hi) {
  const double width = (hi - lo) / kDcfHistogramBins;
  return std::clamp(static_cast<int>((v - lo) / width), 0, kDcfHistogramBins - 1);
}

std::string dcf_scurve_svg(const MonteCarloCase& c, const DcfChartData& d) {
  const Report r = report_of(c);
  const Axis x = axis_of(d);
  const OutcomeSummary& s = d.summary;
  Axis y;
  y.lo = 0, y.hi = 1, y.step = 0.1, y.decimals = 1;
  SvgWriter svg(kWidth, kHeight, "Case " + std::to_string(c.number) + " S-curve of the mean DCF");
  frame(svg, c, x, "Cumulative probability", s.valued);
  y_ticks(svg, y, "Probability that the DCF is at most x");
  marks(svg, x, r, s, s.valued > 0);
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
      pts += svg_number(x.at(d.curve[i], kLeft, kRight)) + "," + svg_number(y.at(p, kBottom, kTop)) + " ";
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
  const long long most = d.bins.empty() ? 1 : std::max(1LL, *std::max_element(d.bins.begin(), d.bins.end()));
  const double n = std::max<double>(1, static_cast<double>(s.valued));
  const Axis y = round_axis(0, most / n * 100.0);
  SvgWriter svg(kWidth, kHeight, "Case " + std::to_string(c.number) + " histogram of the mean DCF");
  frame(svg, c, x, "Histogram", s.valued);
  y_ticks(svg, y, "Share of the samples, percent");
  const double width = (x.hi - x.lo) / kDcfHistogramBins;
  for (std::size_t b = 0; b < d.bins.size(); ++b) {
    if (d.bins[b] == 0) continue;
    const double x0 = x.at(x.lo + (double)b * width, kLeft, kRight);
    const double x1 = x.at(x.lo + (double)(b + 1) * width, kLeft, kRight);
    const double top = y.at(d.bins[b] / n * 100.0, kBottom, kTop);
    svg.empty("rect", {{"x", svg_number(x0)}, {"y", svg_number(top)}, {"width", svg_number(x1 - x0)},
                       {"height", svg_number(kBottom - top)}, {"fill", std::string(kSampleColour)},
                       {"fill-opacity", "0.6"}, {"stroke", "white"}, {"stroke-width", "0.5"}});
  }
  marks(svg, x, r, s, s.valued > 0);
  return svg.finish();
}

}  // namespace pyrald
