#include "export/sweep_charts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "export/csv_writer.h"
#include "export/svg_writer.h"

namespace pyrald {
namespace {

// Colours told apart also by readers with the common colour-vision
// deficiencies, one per input in command-line order (then again).
constexpr std::array<std::string_view, 8> kColours = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                                      "#e69f00", "#56b4e9", "#000000", "#999999"};

std::string_view colour(std::size_t i) { return kColours[i % kColours.size()]; }

// The shortest text that reads back as the same float, as sweep.csv has it.
std::string exact(float v) { return csv_real(v); }

std::string fixed(double v, int decimals) {
  if (!std::isfinite(v)) return "0";
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // no "-0.00"
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "0";
}

// An axis over [lo, hi] widened to round steps: 1, 2 or 5 times a power of
// ten, about five of them.
struct Axis {
  double lo = 0, hi = 1, step = 1;
  int decimals = 0;
  double at(double v, double from, double to) const { return from + (v - lo) / (hi - lo) * (to - from); }
  std::vector<double> ticks() const {
    std::vector<double> t;
    for (int k = 0; lo + k * step <= hi + step * 1e-9; ++k) t.push_back(lo + k * step);
    return t;
  }
};

Axis round_axis(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo < 1e-12 * std::max(1.0, std::fabs(hi))) {
    const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  const double raw = (hi - lo) / 5.0;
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

SvgAttributes text_at(double x, double y, std::string_view anchor, double size = 11) {
  return {{"x", svg_number(x)},
          {"y", svg_number(y)},
          {"text-anchor", std::string(anchor)},
          {"font-size", svg_number(size)}};
}

void line(SvgWriter& svg, double x1, double y1, double x2, double y2, std::string_view stroke,
          double width = 1, std::string_view dash = {}) {
  SvgAttributes a = {{"x1", svg_number(x1)}, {"y1", svg_number(y1)}, {"x2", svg_number(x2)},
                     {"y2", svg_number(y2)}, {"stroke", std::string(stroke)},
                     {"stroke-width", svg_number(width)}};
  if (!dash.empty()) a.push_back({"stroke-dasharray", std::string(dash)});
  svg.empty("line", a);
}

// ------------------------------------------------------------------ spider

struct OutcomeView {
  std::string_view title;
  std::string_view unit;
  float SweepOutcome::*field;
  // An outcome code that is not a figure: such a point is left out.
  bool (*is_code)(float);
};

bool no_code(float) { return false; }
bool ror_code(float v) { return v == 1000.0f || v == -1.0f; }
bool payout_code(float v) { return v == 999.99f; }

constexpr OutcomeView kOutcomes[] = {
    {"Oil recovery", "fraction", &SweepOutcome::recovery, no_code},
    {"Economic life", "years", &SweepOutcome::economic_life, no_code},
    {"Cum. after-tax cash flow", "MM$", &SweepOutcome::cum_atcf, no_code},
    {"Mean discounted cash flow", "MM$", &SweepOutcome::mean_dcf, no_code},
    {"Rate of return", "percent", &SweepOutcome::rate_of_return, ror_code},
    {"Payout", "years", &SweepOutcome::payout, payout_code},
    {"Investment efficiency", "ratio", &SweepOutcome::investment_efficiency, no_code},
};

constexpr double kPanelW = 300, kPanelH = 200;
constexpr double kPanelPitchX = 380, kPanelPitchY = 280;
constexpr double kMarginLeft = 70, kMarginTop = 90;
constexpr int kPanelColumns = 4;

bool on_spider(const SweepSeries& s) { return s.was_read && s.as_read != 0 && std::isfinite(s.as_read); }

double relative_change_pct(const SweepSeries& s, float value) {
  return ((long double)value / s.as_read - 1) * 100;
}

struct Point {
  double x, y;
  float value, outcome;
};

// The points of one input in one panel; a run with an outcome code breaks
// the line there.
std::vector<std::vector<Point>> spider_lines(const SweepCase& c, const SweepSeries& s, const OutcomeView& o) {
  std::vector<std::vector<Point>> lines(1);
  const double base = c.base.*o.field;
  for (const SweepRun& r : s.runs) {
    const float v = r.outcome.*o.field;
    if (!r.outcome.economics || o.is_code(v) || o.is_code(c.base.*o.field) || !std::isfinite(v)) {
      if (!lines.back().empty()) lines.emplace_back();
      continue;
    }
    lines.back().push_back({relative_change_pct(s, r.value), v - base, r.value, v});
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

void spider_panel(SvgWriter& svg, const SweepCase& c, const OutcomeView& o, double left, double top) {
  std::vector<std::vector<std::vector<Point>>> per_input;
  double xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  for (const SweepSeries& s : c.inputs) {
    per_input.push_back(on_spider(s) ? spider_lines(c, s, o) : std::vector<std::vector<Point>>{});
    for (const auto& l : per_input.back())
      for (const Point& p : l) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
        ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
      }
  }
  const Axis ax = round_axis(xlo, xhi), ay = round_axis(ylo, yhi);
  const double right = left + kPanelW, bottom = top + kPanelH;
  const auto X = [&](double v) { return ax.at(v, left, right); };
  const auto Y = [&](double v) { return ay.at(v, bottom, top); };

  svg.open("g", {{"class", "panel"}});
  svg.text_element("text", text_at(left, top - 10, "start", 13),
                   std::string(o.title) + ": change, " + std::string(o.unit));
  svg.empty("rect", {{"x", svg_number(left)}, {"y", svg_number(top)}, {"width", svg_number(kPanelW)},
                     {"height", svg_number(kPanelH)}, {"fill", "none"}, {"stroke", "#444"}});
  for (double t : ax.ticks()) {
    line(svg, X(t), top, X(t), bottom, "#e5e5e5");
    svg.text_element("text", text_at(X(t), bottom + 14, "middle", 10), fixed(t, ax.decimals));
  }
  for (double t : ay.ticks()) {
    line(svg, left, Y(t), right, Y(t), "#e5e5e5");
    svg.text_element("text", text_at(left - 4, Y(t) + 3.5, "end", 10), fixed(t, ay.decimals));
  }
  line(svg, X(0), top, X(0), bottom, "#888", 1, "3,3");
  line(svg, left, Y(0), right, Y(0), "#888", 1, "3,3");
  svg.text_element("text", text_at((left + right) / 2, bottom + 30, "middle", 10), "input change, percent");

  for (std::size_t i = 0; i < per_input.size(); ++i) {
    const std::string col(colour(i));
    for (const auto& l : per_input[i]) {
      std::string pts;
      for (const Point& p : l) {
        if (!pts.empty()) pts += ' ';
        pts += svg_number(X(p.x));
        pts += ',';
        pts += svg_number(Y(p.y));
      }
      svg.empty("polyline", {{"points", pts}, {"fill", "none"}, {"stroke", col}, {"stroke-width", "1.5"}});
      for (const Point& p : l) {
        svg.open("circle", {{"cx", svg_number(X(p.x))}, {"cy", svg_number(Y(p.y))}, {"r", "2.6"},
                            {"fill", col}, {"data-value", exact(p.value)}, {"data-outcome", exact(p.outcome)}});
        svg.text_element("title", {}, c.inputs[i].label + " = " + exact(p.value) + ": " + exact(p.outcome));
        svg.close();
      }
    }
  }
  svg.close();
}

// ------------------------------------------------------------------ tornado

struct Bar {
  const SweepSeries* s;
  std::size_t index;
  float at_from, at_to;
  double spread;
};

}  // namespace

std::string sweep_spider_svg(const SweepCase& c) {
  const int rows = 2;
  const double width = kMarginLeft + (kPanelColumns - 1) * kPanelPitchX + kPanelW + 40;
  const double height = kMarginTop + (rows - 1) * kPanelPitchY + kPanelH + 60;
  const std::string title = "Case " + std::to_string(c.number) + " sensitivity: " + c.title;
  SvgWriter svg(width, height, title);
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
  svg.text_element("text", text_at(kMarginLeft, 30, "start", 18), title);
  svg.text_element("text", text_at(kMarginLeft, 52, "start", 12),
                   "Change of each outcome from the base run against the change of one input from its value "
                   "as read, the other inputs as the deck gives them");
  std::size_t k = 0;
  for (const OutcomeView& o : kOutcomes) {
    const double left = kMarginLeft + static_cast<double>(k % kPanelColumns) * kPanelPitchX;
    const double top = kMarginTop + static_cast<double>(k / kPanelColumns) * kPanelPitchY;
    spider_panel(svg, c, o, left, top);
    ++k;
  }
  // The legend takes the last panel's place.
  const double left = kMarginLeft + static_cast<double>(k % kPanelColumns) * kPanelPitchX;
  double y = kMarginTop + static_cast<double>(k / kPanelColumns) * kPanelPitchY;
  svg.open("g", {{"class", "legend"}});
  svg.text_element("text", text_at(left, y - 12, "start", 13), "Inputs (value as read)");
  for (std::size_t i = 0; i < c.inputs.size(); ++i) {
    const SweepSeries& s = c.inputs[i];
    y += 18;
    if (on_spider(s)) {
      line(svg, left, y - 4, left + 24, y - 4, colour(i), 2);
      svg.text_element("text", text_at(left + 30, y, "start", 12), s.label + " (" + exact(s.as_read) + ")");
    } else {
      svg.text_element("text", text_at(left + 30, y, "start", 12),
                       s.label + (s.was_read ? " (read as 0: no relative change)" : " (not read)"));
    }
  }
  y += 26;
  svg.text_element("text", text_at(left, y, "start", 10),
                   "Outcome codes (payout 999.99, rate of return 1000 or -1) are left out.");
  svg.close();
  return svg.finish();
}

std::string sweep_tornado_svg(const SweepCase& c) {
  std::vector<Bar> bars;
  for (std::size_t i = 0; i < c.inputs.size(); ++i) {
    const SweepSeries& s = c.inputs[i];
    if (s.runs.empty()) continue;
    const float lo = s.runs.front().outcome.mean_dcf, hi = s.runs.back().outcome.mean_dcf;
    bars.push_back({&s, i, lo, hi, static_cast<double>(std::fabs((long double)hi - lo))});
  }
  // Widest on top; inputs of the same spread keep the command line's order.
  std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.spread > b.spread; });

  const double base = c.base.mean_dcf;
  double lo = base, hi = base;
  for (const Bar& b : bars) {
    for (double v : {(double)b.at_from, (double)b.at_to})
      if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  }
  const Axis ax = round_axis(lo, hi);
  constexpr double kLeft = 230, kTop = 104, kPlotW = 560, kBarPitch = 44, kBarH = 30;
  const double plot_h = std::max<double>(1, static_cast<double>(bars.size())) * kBarPitch;
  const double width = kLeft + kPlotW + 60, height = kTop + plot_h + 80;
  const auto X = [&](double v) { return ax.at(v, kLeft, kLeft + kPlotW); };
  const std::string title = "Case " + std::to_string(c.number) + " mean discounted cash flow";

  SvgWriter svg(width, height, title + ": " + c.title);
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
  svg.text_element("text", text_at(20, 26, "start", 18), title);
  svg.text_element("text", text_at(20, 44, "start", 12), c.title);
  svg.text_element("text", text_at(20, 58, "start", 11),
                   "Mean discounted cash flow (MM$) with each input at FROM (upper half) and at TO (lower half); "
                   "base run " + fixed(base, 3) + " MM$");
  // Legend.
  svg.empty("rect", {{"x", svg_number(kLeft)}, {"y", "68"}, {"width", "14"}, {"height", "10"}, {"fill", "#0072b2"}});
  svg.text_element("text", text_at(kLeft + 20, 77, "start", 11), "input at FROM");
  svg.empty("rect", {{"x", svg_number(kLeft + 130)}, {"y", "68"}, {"width", "14"}, {"height", "10"}, {"fill", "#e69f00"}});
  svg.text_element("text", text_at(kLeft + 150, 77, "start", 11), "input at TO");

  const double bottom = kTop + plot_h;
  for (double t : ax.ticks()) {
    line(svg, X(t), kTop, X(t), bottom, "#e5e5e5");
    svg.text_element("text", text_at(X(t), bottom + 16, "middle", 11), fixed(t, ax.decimals));
  }
  svg.text_element("text", text_at(kLeft + kPlotW / 2, bottom + 36, "middle", 12),
                   "mean discounted cash flow, MM$");
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const Bar& b = bars[k];
    const double top = kTop + static_cast<double>(k) * kBarPitch + (kBarPitch - kBarH) / 2;
    const SweepSeries& s = *b.s;
    svg.open("g", {{"class", "bar"}, {"data-input", s.label}});
    svg.text_element("text", text_at(kLeft - 10, top + 12, "end", 12), s.label);
    svg.text_element("text", text_at(kLeft - 10, top + 26, "end", 10),
                     exact(s.runs.front().value) + " to " + exact(s.runs.back().value));
    const auto half = [&](float v, double y, std::string_view fill, std::string_view which) {
      if (!std::isfinite(v)) return;
      const double x0 = std::min(X(base), X(v)), x1 = std::max(X(base), X(v));
      svg.open("rect", {{"x", svg_number(x0)}, {"y", svg_number(y)}, {"width", svg_number(std::max(x1 - x0, 0.5))},
                        {"height", svg_number(kBarH / 2)}, {"fill", std::string(fill)},
                        {"data-dcf", exact(v)}});
      svg.text_element("title", {}, s.label + " at " + std::string(which) + ": " + fixed(v, 3) + " MM$");
      svg.close();
      const bool left_of_base = v < base;
      svg.text_element("text", text_at(left_of_base ? x0 - 3 : x1 + 3, y + kBarH / 2 - 3,
                                       left_of_base ? "end" : "start", 9),
                       fixed(v, 3));
    };
    half(b.at_from, top, "#0072b2", "FROM");
    half(b.at_to, top + kBarH / 2, "#e69f00", "TO");
    svg.close();
  }
  line(svg, X(base), kTop - 6, X(base), bottom, "#000", 1.2);
  svg.text_element("text", text_at(X(base), kTop - 10, "middle", 10), "base");
  return svg.finish();
}

}  // namespace pyrald
