#include "export/chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "export/svg_shapes.h"

namespace pyrald {

namespace {

// Average advance of a character of the sans-serif faces, in font sizes:
// enough to keep labels apart and inside their box.
constexpr double kCharWidth = 0.6;

// An estimate, as no font is consulted: 10 characters at size 11 count as 66 units. Continuation
// bytes of UTF-8 have the form 10xxxxxx and are skipped, so an accented letter counts once.
double text_width(std::string_view s, double size) {
  std::size_t chars = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++chars;  // one per UTF-8 character
  return static_cast<double>(chars) * size * kCharWidth;
}

constexpr double kTitleSize = 13, kLabelSize = 11, kLegendSize = 11, kNoteSize = 10.5;
// Notes are wrapped at the estimate the labels use, so that no line of
// one can run past the box however wide its letters are.
constexpr double kNoteWrapSize = kNoteSize;
// Heights of the horizontal bands around the plot. The band under the plot has to hold the tick
// labels, 18 below the frame, and the axis title, 36 below it.
constexpr double kTitleBand = 22, kLegendRow = 16, kLegendGap = 8, kXBand = 44, kNoteRow = 14, kBottomPad = 6;
constexpr double kLegendSample = 30;  // line and marker in front of a legend text

// Decimals that show about four significant digits of v.
int significant_decimals(double v) {
  // Zero has no logarithm and is handled first. Examples: 0.01234 has magnitude -2 and gets 5
  // decimals, 12.3 gets 2, and 1234 or more gets none.
  if (!std::isfinite(v) || v == 0) return 0;
  const int mag = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  return std::clamp(3 - mag, 0, 6);
}

// Marker of a series at (x, y), with a tooltip when 'tip' is given.
void marker(SvgWriter& svg, const SeriesStyle& s, double x, double y, const SvgAttributes& extra = {},
            std::string_view tip = {}) {
  if (s.marker == 0 && tip.empty()) return;
  const double r = 3.2;
  const auto at = [](double px, double py) {
    std::string xy;
    append_svg_number(xy, px);
    xy += ',';
    append_svg_number(xy, py);
    return xy;
  };
  std::string tag = "polygon";
  SvgAttributes a;
  switch (s.marker) {
    case 's':
      tag = "rect";
      a = {{"x", x - r}, {"y", y - r}, {"width", 2 * r},
           {"height", 2 * r}};
      break;
    case 't':
      a = {{"points", at(x, y - 1.3 * r) + " " + at(x - 1.2 * r, y + 0.9 * r) + " " + at(x + 1.2 * r, y + 0.9 * r)}};
      break;
    case 'v':
      a = {{"points", at(x, y + 1.3 * r) + " " + at(x - 1.2 * r, y - 0.9 * r) + " " + at(x + 1.2 * r, y - 0.9 * r)}};
      break;
    case 'd':
      a = {{"points",
            at(x, y - 1.4 * r) + " " + at(x - 1.4 * r, y) + " " + at(x, y + 1.4 * r) + " " + at(x + 1.4 * r, y)}};
      break;
    case 0:  // no marker: an invisible target that still carries the tooltip
      tag = "circle";
      a = {{"cx", x}, {"cy", y}, {"r", r}};
      break;
    default:
      tag = "circle";
      a = {{"cx", x}, {"cy", y}, {"r", r}};
  }
  if (s.marker == 0) {
    a.push_back({"fill", "transparent"});
  } else if (s.hollow) {
    a.push_back({"fill", "white"});
    a.push_back({"stroke", s.colour});
    a.push_back({"stroke-width", "1.3"});
  } else {
    a.push_back({"fill", s.colour});
  }
  a.insert(a.end(), extra.begin(), extra.end());
  if (tip.empty()) {
    svg.empty(tag, a);
    return;
  }
  svg.open(tag, a);
  svg.text_element("title", {}, tip);
  svg.close();
}

// Words of a note broken into lines that fit the width.
std::vector<std::string> wrapped(std::string_view text, double width, double size) {
  std::vector<std::string> lines;
  std::string cur;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    const std::string_view word = text.substr(i, j - i);
    const std::string trial = cur.empty() ? std::string(word) : cur + " " + std::string(word);
    // A line is closed just when it already holds something, so a word wider than the limit gets a
    // line to itself and is not split.
    if (!cur.empty() && text_width(trial, size) > width) {
      lines.push_back(cur);
      cur = std::string(word);
    } else {
      cur = trial;
    }
    i = j + 1;
  }
  // The loop stores a line when the next word overflows it, which leaves the last one to be stored
  // here. An empty text gives no lines.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

struct LegendPlace {
  double x, y;  // of the sample's left end, on the text's middle line
};

// Legend entries laid out left to right, wrapping to new rows.
std::vector<LegendPlace> legend_places(const Chart& c, double left, double top, double width, int& rows) {
  std::vector<LegendPlace> out;
  double x = left, y = top + kLegendRow / 2;
  // The row count goes back through the parameter because the height calculation needs it without
  // the positions. No series, or a legend switched off, takes up no row.
  rows = c.series.empty() || !c.legend ? 0 : 1;
  if (!c.legend) return out;
  for (const ChartSeries& s : c.series) {
    // Sample, gap, text and the space before the next entry: a name of 3 characters takes 30 + 6 +
    // 19.8 + 16 = 71.8.
    const double w = kLegendSample + 6 + text_width(s.name, kLegendSize) + 16;
    // The test x > left keeps an entry wider than the whole row where it is; moving it down would
    // just leave an empty row above.
    if (x > left && x + w > left + width) {
      x = left;
      y += kLegendRow;
      ++rows;
    }
    out.push_back({x, y});
    x += w;
  }
  return out;
}

// Has to wrap at the same width and size as the drawing of the notes in draw_chart, or the space
// reserved would differ from the lines written.
int note_lines(const Chart& c, double width) {
  int n = 0;
  for (const std::string& note : c.notes) n += static_cast<int>(wrapped(note, width, kNoteWrapSize).size());
  return n;
}

void legend_sample(SvgWriter& svg, const ChartSeries& s, double x, double y) {
  if (s.bars) {
    svg.empty("rect", {{"x", x + 6}, {"y", y - 5}, {"width", "18"}, {"height", "10"},
                       {"fill", s.style.colour}});
    return;
  }
  svg_line(svg, x, y, x + kLegendSample - 4, y, s.style.colour, 1.8, s.style.dash);
  marker(svg, s.style, x + (kLegendSample - 4) / 2, y);
}

}  // namespace

std::string grouped_number(double v, int decimals) {
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "inf" : "-inf");
  decimals = std::clamp(decimals, 0, 9);
  // Values that would round to zero become a plain zero: with 2 decimals, -0.004 prints as 0.00
  // and not as -0.00.
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0.0;  // no "-0"
  // Room for the largest double in fixed notation: 309 digits, a sign, the point and at most 9
  // decimals.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  std::string s(buf, r.ptr);
  const bool negative = s[0] == '-';
  std::string digits = s.substr(negative ? 1 : 0);
  const std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point), out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where the number of digits still to come is a multiple of three: 1234567
    // gets one before the 2 and one before the 5, giving 1,234,567.
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  if (point != std::string::npos) out += digits.substr(point);
  return negative ? "-" + out : out;
}

std::string short_number(double v, int significant) {
  if (!std::isfinite(v) || v == 0) return grouped_number(v, 0);
  const int mag = static_cast<int>(std::floor(std::log10(std::fabs(v))));
  const std::string s = grouped_number(v, std::clamp(significant - 1 - mag, 0, 9));
  if (s.find('.') == std::string::npos) return s;
  const std::size_t last = s.find_last_not_of('0');
  return s.substr(0, s[last] == '.' ? last : last + 1);
}

std::string counted(long long n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The data are floats: a value within a few float steps of a whole axis step
// counts as on it.
constexpr double kAxisSlack = 1e-6;

std::vector<double> ChartAxis::ticks() const {
  std::vector<double> t;
  // The first whole multiple of the step at or above lo. An axis starting at -0.6 with step 1 gets
  // its first tick at 0.
  const double first = std::ceil(lo / step - kAxisSlack);
  // Ticks are computed as k times the step and not by repeated addition, so rounding errors do not
  // add up. The slack keeps a last tick that falls a hair past hi.
  for (double k = first; k * step <= hi + step * kAxisSlack && t.size() < 1000; k += 1) {
    double v = k * step;
    // Turns a negative zero or a tiny remainder into plain 0, so that it is labelled and compared
    // as zero.
    if (std::fabs(v) < step * 1e-9) v = 0;
    t.push_back(v);
  }
  return t;
}

ChartAxis round_chart_axis(double lo, double hi, int max_steps, bool widen, double min_step) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi < lo) std::swap(lo, hi);
  // A range without extent would make the step zero and the scale divide by zero. A lone 5 is
  // opened to 4.5 to 5.5, and a lone 0 to 0 to 1.
  if (hi - lo <= 1e-12 * std::max(1.0, std::fabs(hi))) {
    const double pad = lo == 0 ? 1.0 : std::fabs(lo) * 0.1;
    lo = lo == 0 ? 0 : lo - pad;
    hi += pad;
  }
  max_steps = std::max(max_steps, 1);
  const double raw = (hi - lo) / max_steps;
  double p = std::pow(10.0, std::floor(std::log10(raw)));
  ChartAxis a;
  // Tries 1, 2 and 5 times a power of ten, then the next power, and takes the first step that
  // covers the range in few enough intervals. For -3 to 42 in 9 steps, step 5 needs 10 intervals,
  // so step 10 is taken and the widened axis runs from -10 to 50.
  for (;;) {
    bool found = false;
    for (double m : {1.0, 2.0, 5.0}) {
      const double step = m * p;
      // Counts intervals between the rounded ends, which can be more than the range divided by the
      // step.
      const double n = std::ceil(hi / step - kAxisSlack) - std::floor(lo / step + kAxisSlack);
      if (n <= max_steps && step >= min_step * (1 - kAxisSlack)) {
        a.step = step;
        found = true;
        break;
      }
    }
    if (found) break;
    p *= 10;
  }
  // Without widening the caller's ends are kept as they are, and just the ticks fall on round
  // values.
  a.lo = widen ? std::floor(lo / a.step + kAxisSlack) * a.step : lo;
  a.hi = widen ? std::ceil(hi / a.step - kAxisSlack) * a.step : hi;
  // Decimals needed to write the step: 0.5 gives 1, 0.02 gives 2, and 1 or more gives 0. The slack
  // covers a power of ten whose logarithm lands just below a whole number.
  a.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(a.step) + kAxisSlack)));
  return a;
}

// The colour changes with each series, the marker after 8 and the dash after 40, so 160 styles
// pass before one repeats. Index 9 gets the second colour with the second marker.
SeriesStyle distinct_style(std::size_t i) {
  static constexpr std::array<std::string_view, 8> colours = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                                              "#e69f00", "#56b4e9", "#000000", "#8c564b"};
  static constexpr std::array<char, 5> markers = {'o', 's', 't', 'd', 'v'};
  static constexpr std::array<std::string_view, 4> dashes = {"", "7,3", "2,2", "9,3,2,3"};
  SeriesStyle s;
  s.colour = std::string(colours[i % colours.size()]);
  s.marker = markers[(i / colours.size()) % markers.size()];
  s.dash = std::string(dashes[(i / (colours.size() * markers.size())) % dashes.size()]);
  return s;
}

void draw_legend_entry(SvgWriter& svg, const ChartSeries& s, double x, double y, std::string_view text) {
  legend_sample(svg, s, x, y);
  svg.text_element("text", {{"x", x + kLegendSample + 2}, {"y", y + 4},
                            {"font-size", kLegendSize}},
                   text);
}

double chart_text_width(std::string_view text, double size) { return text_width(text, size); }

double chart_height(const Chart& c, double width, double plot_height) {
  int rows = 0;
  // Called for the row count alone; the positions are discarded.
  legend_places(c, 0, 0, width, rows);
  return kTitleBand + rows * kLegendRow + kLegendGap + plot_height + kXBand + note_lines(c, width - 12) * kNoteRow +
         kBottomPad;
}

namespace {

// Where a chart's parts go: its scales over the data and the plot frame in
// the box it is given.
struct ChartLayout {
  ChartAxis ax, ay;
  double bar_unit = 1;  // the smallest x step between bars
  double plot_left = 0, plot_right = 0, plot_top = 0, plot_bottom = 0;
  std::vector<LegendPlace> places;
  int x_decimals = 0;

  double X(double v) const { return plot_left + (v - ax.lo) / (ax.hi - ax.lo) * (plot_right - plot_left); }
  double Y(double v) const { return plot_bottom - (v - ay.lo) / (ay.hi - ay.lo) * (plot_bottom - plot_top); }
};

// The axes take in every finite point and every ringed mark; bars also give
// the width a year (or any x step) has.
void scale_chart(const Chart& c, ChartLayout& L) {
  double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
  double bar_unit = std::numeric_limits<double>::infinity();
  for (const ChartSeries& s : c.series) {
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      const ChartPoint& p = s.points[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
      ylo = std::min(ylo, p.y), yhi = std::max(yhi, p.y);
      if (s.bars && i > 0) bar_unit = std::min(bar_unit, std::fabs(p.x - s.points[i - 1].x));
    }
  }
  for (const ChartMark& m : c.marks)
    if (m.y && std::isfinite(*m.y)) ylo = std::min(ylo, *m.y), yhi = std::max(yhi, *m.y);
  if (!std::isfinite(xlo)) xlo = 0, xhi = 1;
  const bool any_y = std::isfinite(ylo);
  if (!any_y) ylo = 0, yhi = 1;
  const double data_lo = ylo, data_hi = yhi;
  if (c.y_from_zero) ylo = std::min(ylo, 0.0), yhi = std::max(yhi, 0.0);
  if (!std::isfinite(bar_unit) || bar_unit <= 0) bar_unit = 1;
  L.bar_unit = bar_unit;
  const bool fixed_x = c.x_lo && c.x_hi && *c.x_hi > *c.x_lo;
  const double min_x_step = c.x_whole_steps ? 1.0 : 0.0;
  L.ax = fixed_x ? round_chart_axis(*c.x_lo, *c.x_hi, 10, false, min_x_step)
                 : round_chart_axis(xlo, xhi, 10, true, min_x_step);
  // No value on the frame's top or bottom edge, where a bar would touch the
  // frame and half a marker lie outside it: an end a value reaches (or
  // comes within 2 % of) moves out one step. A baseline 0 stays an end. At
  // most 10 labels, the extra steps counted.
  const bool lo_baseline = !any_y || (c.y_from_zero && !c.zero_is_data && data_lo >= 0);
  const bool hi_baseline = !any_y || (c.y_from_zero && !c.zero_is_data && data_hi <= 0);
  for (int max_steps = 9; max_steps >= 1; --max_steps) {
    L.ay = round_chart_axis(ylo, yhi, max_steps, true);
    const double near = 0.02 * (L.ay.hi - L.ay.lo);
    // The new end as a whole number of steps, k * step, the very product
    // ticks() forms: then the end tick is the end to the bit (its grid line
    // left out), whatever the last bit of the step (lo - step would not be,
    // and a pow(10, n) that rounds its last bit otherwise, as Windows' does,
    // drew a grid line over the frame there).
    if (!lo_baseline && data_lo - L.ay.lo < near) L.ay.lo = (std::round(L.ay.lo / L.ay.step) - 1) * L.ay.step;
    if (!hi_baseline && L.ay.hi - data_hi < near) L.ay.hi = (std::round(L.ay.hi / L.ay.step) + 1) * L.ay.step;
    if (L.ay.ticks().size() <= 10) break;
  }
}

// Title, legend, plot, x labels and notes from the top of the box down; the
// plot's left edge clears the widest y label.
ChartLayout lay_out_chart(const Chart& c, double left, double top, double width, double height) {
  ChartLayout L;
  scale_chart(c, L);
  double label_w = 0;
  for (double t : c.placeholder.empty() ? L.ay.ticks() : std::vector<double>{})
    label_w = std::max(label_w, text_width(grouped_number(t, L.ay.decimals), kLabelSize));
  L.plot_left = left + 26 + label_w + 8, L.plot_right = left + width - 16;
  int rows = 0;
  const double legend_top = top + kTitleBand;
  L.places = legend_places(c, L.plot_left, legend_top, L.plot_right - L.plot_left, rows);
  const int notes = note_lines(c, width - 12);
  L.plot_top = legend_top + rows * kLegendRow + kLegendGap;
  L.plot_bottom = top + height - kXBand - notes * kNoteRow - kBottomPad;
  L.x_decimals = c.x_decimals >= 0 ? c.x_decimals : L.ax.decimals;
  return L;
}

// Grid, ticks and labels of both axes, the zero line, the frame and the
// axis titles.
void draw_axes(SvgWriter& svg, const Chart& c, const ChartLayout& L, double left) {
  svg.open("g", {{"class", "y-axis"}, {"font-size", svg_number(kLabelSize)}, {"text-anchor", "end"}});
  for (double t : c.placeholder.empty() ? L.ay.ticks() : std::vector<double>{}) {
    const double y = L.Y(t);
    if (t != L.ay.lo && t != L.ay.hi) svg_line(svg, L.plot_left, y, L.plot_right, y, "#e3e3e3", 0.8);
    svg_line(svg, L.plot_left - 5, y, L.plot_left, y, "#333333");
    svg.text_element("text", {{"x", L.plot_left - 8}, {"y", y + 4}},
                     grouped_number(t, L.ay.decimals));
  }
  svg.close();
  svg.open("g", {{"class", "x-axis"}, {"font-size", kLabelSize}, {"text-anchor", "middle"}});
  for (double t : L.ax.ticks()) {
    const double x = L.X(t);
    if (t != L.ax.lo && t != L.ax.hi) svg_line(svg, x, L.plot_top, x, L.plot_bottom, "#e3e3e3", 0.8);
    svg_line(svg, x, L.plot_bottom, x, L.plot_bottom + 5, "#333333");
    svg.text_element("text", {{"x", x}, {"y", L.plot_bottom + 18}},
                     grouped_number(t, L.ax.decimals));
  }
  svg.close();
  if (c.placeholder.empty() && L.ay.lo < 0 && L.ay.hi > 0) svg_line(svg, L.plot_left, L.Y(0), L.plot_right, L.Y(0), "#555555", 1);
  svg.empty("rect", {{"x", svg_number(L.plot_left)}, {"y", svg_number(L.plot_top)},
                     {"width", svg_number(L.plot_right - L.plot_left)},
                     {"height", svg_number(L.plot_bottom - L.plot_top)}, {"fill", "none"}, {"stroke", "#333333"},
                     {"stroke-width", "1.1"}});
  svg.text_element("text", svg_text_at((L.plot_left + L.plot_right) / 2, L.plot_bottom + 36, "middle", 12),
                   c.x_title);
  const double x = left + 12, y = (L.plot_top + L.plot_bottom) / 2;
  SvgAttributes a = svg_text_at(x, y, "middle", 12);
  a.push_back({"transform", "rotate(-90 " + svg_number(x) + " " + svg_number(y) + ")"});
  svg.text_element("text", a, c.y_title);
}

void draw_legend(SvgWriter& svg, const Chart& c, const ChartLayout& L) {
  svg.open("g", {{"class", "legend"}, {"font-size", kLegendSize}});
  for (std::size_t i = 0; i < L.places.size(); ++i) {
    legend_sample(svg, c.series[i], L.places[i].x, L.places[i].y);
    svg.text_element("text",
                     {{"x", L.places[i].x + kLegendSample + 2}, {"y", L.places[i].y + 4}},
                     c.series[i].name);
  }
  svg.close();
}

// A point's tooltip: its own, or "<series>, <x>: <y> <unit>".
std::string point_tip(const Chart& c, const ChartLayout& L, const ChartSeries& s, const ChartPoint& p) {
  if (!p.tip.empty()) return p.tip;
  const int yd = c.y_decimals >= 0 ? c.y_decimals : significant_decimals(p.y);
  std::string t = s.name + ", " + (c.x_unit_word.empty() ? "" : c.x_unit_word + " ") +
                  grouped_number(p.x, L.x_decimals) + ": " + grouped_number(p.y, yd);
  if (!s.unit.empty()) t += " " + s.unit;
  return t;
}

// Bars from 0, the bar series of a chart side by side within 0.8 of an x
// step: this one in place 'index' of 'count'.
void draw_bars(SvgWriter& svg, const Chart& c, const ChartLayout& L, const ChartSeries& s, std::size_t index,
               std::size_t count) {
  const double group_w = std::fabs(L.X(L.bar_unit) - L.X(0)) * 0.8;
  const double w = group_w / static_cast<double>(std::max<std::size_t>(count, 1));
  for (const ChartPoint& p : s.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const double x0 = L.X(p.x) - group_w / 2 + w * static_cast<double>(index);
    const double y0 = std::min(L.Y(p.y), L.Y(0)), y1 = std::max(L.Y(p.y), L.Y(0));
    svg.open("rect", {{"x", x0}, {"y", y0}, {"width", w * 0.92},
                      {"height", std::max(y1 - y0, 0.4)}, {"fill", s.style.colour}});
    svg.text_element("title", {}, point_tip(c, L, s, p));
    svg.close();
  }
}

// The line in runs broken at gaps and points without a figure, and a marker
// with its tooltip on every point.
void draw_line(SvgWriter& svg, const Chart& c, const ChartLayout& L, const ChartSeries& s) {
  std::string run;
  int in_run = 0;
  const auto end_run = [&] {
    if (in_run > 1) {
      SvgAttributes a = {{"points", run},           {"fill", "none"},
                         {"stroke", s.style.colour}, {"stroke-width", "1.8"},
                         {"stroke-linejoin", "round"}};
      if (!s.style.dash.empty()) a.push_back({"stroke-dasharray", s.style.dash});
      svg.empty("polyline", a);
    }
    run.clear();
    in_run = 0;
  };
  for (const ChartPoint& p : s.points) {
    if (p.gap_before || !std::isfinite(p.x) || !std::isfinite(p.y)) end_run();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!run.empty()) run += ' ';
    append_svg_number(run, L.X(p.x));
    run += ',';
    append_svg_number(run, L.Y(p.y));
    ++in_run;
  }
  end_run();
  for (const ChartPoint& p : s.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    SvgAttributes extra;
    if (!p.data_x.empty()) extra.push_back({"data-x", p.data_x});
    if (!p.data_y.empty()) extra.push_back({"data-y", p.data_y});
    marker(svg, s.style, L.X(p.x), L.Y(p.y), extra, point_tip(c, L, s, p));
  }
}

// Bars first, lines over them; each series a group numbered as listed.
void draw_series(SvgWriter& svg, const Chart& c, const ChartLayout& L) {
  std::size_t bar_series = 0, bar_index = 0;
  for (const ChartSeries& s : c.series) bar_series += s.bars ? 1 : 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t si = 0; si < c.series.size(); ++si) {
      const ChartSeries& s = c.series[si];
      if (s.bars != (pass == 0)) continue;
      SvgAttributes g = {{"class", "series"}, {"data-series", std::to_string(si + 1)}};
      if (!s.data_name.empty()) g.push_back({"data-name", s.data_name});
      svg.open("g", g);
      if (s.bars)
        draw_bars(svg, c, L, s, bar_index++, bar_series);
      else
        draw_line(svg, c, L, s);
      svg.close();
    }
  }
}

// A cross along the top edge where a point has no figure.
void draw_flags(SvgWriter& svg, const Chart& c, const ChartLayout& L) {
  for (const ChartFlag& f : c.flags) {
    if (!std::isfinite(f.x) || f.x < L.ax.lo || f.x > L.ax.hi) continue;
    const double x = L.X(f.x), y = L.plot_top + 6;
    svg.open("g", {{"class", "flag"}});
    svg.text_element("title", {}, f.tip);
    svg_line(svg, x - 4, y - 4, x + 4, y + 4, f.colour, 1.8);
    svg_line(svg, x - 4, y + 4, x + 4, y - 4, f.colour, 1.8);
    svg.close();
  }
}

// The marks within the x axis: the lines first, then the labels, one row
// each, on a white ground over them.
void draw_marks(SvgWriter& svg, const Chart& c, const ChartLayout& L) {
  svg.open("g", {{"class", "marks"}});
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < c.marks.size(); ++i) {
    const ChartMark& m = c.marks[i];
    if (!std::isfinite(m.x) || m.x < L.ax.lo || m.x > L.ax.hi) continue;
    shown.push_back(i);
    const double x = L.X(m.x);
    svg_line(svg, x, L.plot_top, x, L.plot_bottom, m.colour, 1.3, "5,3");
    if (m.y && std::isfinite(*m.y)) {
      svg.open("circle", {{"cx", x}, {"cy", L.Y(*m.y)}, {"r", "5"}, {"fill", "none"},
                          {"stroke", m.colour}, {"stroke-width", "1.8"}});
      svg.text_element("title", {}, m.label);
      svg.close();
    }
  }
  for (std::size_t row = 0; row < shown.size(); ++row) {
    const ChartMark& m = c.marks[shown[row]];
    const double x = L.X(m.x);
    const double w = text_width(m.label, 10);
    // Right of the line, else left of it, else (too long for either side)
    // from the plot's left edge: never over the axis labels.
    double start = x + 3;
    if (start + w > L.plot_right) start = std::max(L.plot_left + 3, x - 3 - w);
    const double y = L.plot_top + 13 + 14 * static_cast<double>(row);
    svg.empty("rect", {{"x", svg_number(start - 1)}, {"y", svg_number(y - 10)}, {"width", svg_number(w + 2)},
                       {"height", "13"}, {"fill", "white"}, {"fill-opacity", "0.9"}});
    svg.text_element("text", svg_text_at(start, y, "start", 10), m.label);
  }
  svg.close();
}

// Why the plot is empty, in its middle, wrapped to its width.
void draw_placeholder(SvgWriter& svg, const Chart& c, const ChartLayout& L) {
  constexpr double kSize = 12;
  const std::vector<std::string> lines = wrapped(c.placeholder, L.plot_right - L.plot_left - 16, kSize);
  double y = (L.plot_top + L.plot_bottom) / 2 - (static_cast<double>(lines.size()) - 1) * 8 + 4;
  svg.open("g", {{"class", "placeholder"}, {"fill", "#555555"}});
  for (const std::string& l : lines) {
    svg.text_element("text", svg_text_at((L.plot_left + L.plot_right) / 2, y, "middle", kSize), l);
    y += 16;
  }
  svg.close();
}

void draw_notes(SvgWriter& svg, const Chart& c, const ChartLayout& L, double left, double width) {
  double ny = L.plot_bottom + kXBand + 10;
  for (const std::string& note : c.notes)
    for (const std::string& l : wrapped(note, width - 12, kNoteWrapSize)) {
      svg.text_element("text", {{"x", left + 6}, {"y", ny}, {"font-size", kNoteSize},
                                {"fill", "#333333"}},
                       l);
      ny += kNoteRow;
    }
}

}  // namespace

void draw_chart(SvgWriter& svg, const Chart& c, double left, double top, double width, double height) {
  const ChartLayout L = lay_out_chart(c, left, top, width, height);
  SvgAttributes group = {{"class", "chart"}};
  group.insert(group.end(), c.attributes.begin(), c.attributes.end());
  svg.open("g", group);
  const double title_size = std::min(kTitleSize, (width - 8) / std::max(1.0, text_width(c.title, 1.0)));
  svg.text_element("text", {{"x", left + width / 2}, {"y", top + 15},
                            {"text-anchor", "middle"}, {"font-size", title_size},
                            {"font-weight", "bold"}},
                   c.title);
  draw_axes(svg, c, L, left);
  draw_legend(svg, c, L);
  if (c.placeholder.empty())
    draw_series(svg, c, L);
  else
    draw_placeholder(svg, c, L);
  draw_flags(svg, c, L);
  draw_marks(svg, c, L);
  draw_notes(svg, c, L, left, width);
  svg.close();
}

std::string chart_page_svg(std::string_view title, std::string_view subtitle, const std::vector<Chart>& charts,
                           int columns, double chart_width, double plot_height) {
  columns = std::max(columns, 1);
  constexpr double kMargin = 20, kHeader = 70, kGap = 24;
  std::vector<double> row_h;
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const std::size_t r = i / static_cast<std::size_t>(columns);
    if (row_h.size() <= r) row_h.push_back(0);
    row_h[r] = std::max(row_h[r], chart_height(charts[i], chart_width, plot_height));
  }
  double height = kHeader + kMargin;
  for (double h : row_h) height += h + kGap;
  const int used_columns = std::min<int>(columns, std::max<int>(1, static_cast<int>(charts.size())));
  const double width = std::max(2 * kMargin + used_columns * chart_width + (used_columns - 1) * kGap,
                                2 * kMargin + text_width(title, 18) + 10);
  SvgWriter svg(width, height, subtitle.empty() ? std::string(title) : std::string(title) + " - " + std::string(subtitle));
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
  svg.text_element("text", {{"x", width / 2}, {"y", "32"}, {"font-size", "18"}, {"font-weight", "bold"},
                            {"text-anchor", "middle"}, {"xml:space", "preserve"}},
                   title);
  svg.text_element("text", {{"x", width / 2}, {"y", "54"}, {"font-size", "13"}, {"text-anchor", "middle"},
                            {"fill", "#444444"}},
                   subtitle);
  double y = kHeader;
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const std::size_t r = i / static_cast<std::size_t>(columns), col = i % static_cast<std::size_t>(columns);
    if (col == 0 && r > 0) y += row_h[r - 1] + kGap;
    draw_chart(svg, charts[i], kMargin + static_cast<double>(col) * (chart_width + kGap), y, chart_width, row_h[r]);
  }
  return svg.finish();
}

}  // namespace pyrald
