#include "export/sweep_charts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include "export/chart.h"
#include "export/measure_columns.h"
#include "export/csv_writer.h"
#include "export/svg_writer.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// The units of the inputs a sweep can vary, as the deck gives them.
std::string_view input_unit(std::string_view label) {
  static const std::map<std::string_view, std::string_view> units = {
      {"DEPTH", "ft"},        {"PINIT", "psia"},      {"TINIT", "deg F"},     {"HNET", "ft"},
      {"PERM", "md"},         {"PORO", "fraction"},   {"SOI", "fraction"},    {"SGI", "fraction"},
      {"SWI", "fraction"},    {"APIGRV", "deg API"},  {"VISDO", "cp"},        {"BOI", "RB/STB"},
      {"BWI", "RB/STB"},      {"DEVARE", "acres"},    {"WELLS", "wells"},     {"QAIRIN", "MSCF/D"},
      {"WAR", "STB/MSCF"},    {"EVMAX", "fraction"},  {"HBZMAX", "ft"},       {"PCTBOR", "percent"},
      {"RATDBT", "percent"},  {"CAPCMP", "$/HP"},     {"CAPWGT", "$ per MSCF/D"}, {"CAPWTR", "$ per BBL/D"},
      {"CAPSUR", "$/acre"},   {"CAPWEL", "$/ft"},     {"CAPPLT", "$ per STB/D"}, {"WKOPAT", "$/yr"},
      {"CWTRT", "$/bbl"},     {"CWDSP", "$/bbl"},     {"CCMPML", "$/MCF"},    {"CTECH", "$/MCF"},
      {"WCAPMO", "months"},   {"STRTUP", "$1000"},    {"DISCNT", "fraction"}, {"FINFL", "fraction"},
      {"ROYRAT", "fraction"}, {"SEVRAT", "fraction"}, {"FITRAT", "fraction"}, {"ITCRAT", "fraction"},
      {"DEPYRS", "years"},    {"SITRAT", "fraction"}, {"WPTRAT", "fraction"}, {"WPTPHO", "year"},
      {"WPTEND", "year"},     {"STRTDT", "year"},     {"WPTBAS", "$/bbl"},    {"SECRT0", "MB/yr"},
      {"SECDCL", "percent"},  {"SECOIL", "MB"},       {"PATNEW", "patterns"}, {"OILPL", "$/bbl"},
      {"OILPM", "$/bbl"},     {"OILPH", "$/bbl"},     {"FOPCL", "$/yr"},      {"FOPCM", "$/yr"},
      {"FOPCH", "$/yr"},      {"VOPCL", "$/bbl"},     {"VOPCM", "$/bbl"},     {"VOPCH", "$/bbl"},
      {"ELECL", "$/kWh"},     {"ELECM", "$/kWh"},     {"ELECH", "$/kWh"},     {"TANPL", "$"},
      {"TANPM", "$"},         {"TANPH", "$"},         {"ITNPL", "$"},         {"ITNPM", "$"},
      {"ITNPH", "$"},
  };
  // A label such as "PERM(2)" is looked up as "PERM"; without a bracket find gives npos and the
  // whole label is taken.
  const std::string_view name = label.substr(0, label.find('('));
  const auto it = units.find(name);
  // An input missing from the table gives an empty unit, on which named() prints the label alone.
  return it == units.end() ? std::string_view() : it->second;
}

// For the data attributes, where the rounding of shown() would lose digits.
std::string exact(float v) { return csv_real(v); }

// A value for a reader, not for a parser: six significant digits at most,
// grouped, so that a float like 0.24000001 reads 0.24 and 2500 reads 2,500.
std::string shown(float v) { return short_number(v, 6); }

// An outcome with its unit, "1 year" but "2.5 years".
std::string amount(double v, std::string_view unit, int significant = 4) {
  std::string u(unit);
  if (u == "years" && v == 1) u = "year";
  return short_number(v, significant) + " " + u;
}

// "PERM, md" or "OILUNC".
std::string named(const SweepSeries& s) {
  const std::string_view u = input_unit(s.label);
  return u.empty() ? s.label : s.label + ", " + std::string(u);
}

struct OutcomeView {
  std::string_view title;
  std::string_view unit;         // of the outcome
  std::string_view change_unit;  // of a change of it
  float SweepOutcome::*field;
  // The outcome code printed in place of a figure (or the figure a rule of
  // the report's makes up), named; empty for a figure.
  std::string_view (*code)(const SweepOutcome&);
};

std::string_view no_code(const SweepOutcome&) { return {}; }
std::string_view ror_code(const SweepOutcome& o) {
  const float v = o.rate_of_return;
  if (v == 1000.0f) return "rate of return 1000 (the cash flows never turn negative)";
  if (v == 0.0f) return "rate of return 0 (the cash flows never turn positive)";
  if (v == -1.0f) return "rate of return -1 (the iteration did not settle)";
  if (v == 999.0f) return "rate of return 999 (above 1000 %, capped by the report)";
  return {};
}
std::string_view payout_code(const SweepOutcome& o) {
  if (o.payout == 999.99f) return "payout 999.99 (not within the project years)";
  // The report's L + 1 of a project whose discounted cash flow is not
  // positive at the end of its life.
  if (!report_payout_code(o.payout, o.mean_dcf, o.economic_life).empty())
    return "not paid out within the economic life (the report's L + 1)";
  return "";
}

// The spider page shows its panels in this order, and kTornadoOutcomes picks entries by index, so
// moving a row changes which outcomes the tornado page draws.
constexpr OutcomeView kOutcomes[] = {
    {"Oil recovery", "fraction", "fraction", &SweepOutcome::recovery, no_code},
    {"Economic life", "years", "years", &SweepOutcome::economic_life, no_code},
    {"Cum. after-tax cash flow", "MM$", "MM$", &SweepOutcome::cum_atcf, no_code},
    {"Mean discounted cash flow", "MM$", "MM$", &SweepOutcome::mean_dcf, no_code},
    {"Rate of return", "percent", "percentage points", &SweepOutcome::rate_of_return, ror_code},
    {"Payout", "years", "years", &SweepOutcome::payout, payout_code},
    {"Investment efficiency", "ratio", "ratio", &SweepOutcome::investment_efficiency, no_code},
};

// The input's change is reckoned from the value its case used: a value the
// deck leaves at 0 is varied about the default the checks put in.
bool on_spider(const SweepSeries& s) {
  return s.was_used && s.used != 0 && std::isfinite(s.used) && s.no_effect.empty();
}

double relative_change_pct(const SweepSeries& s, float value) { return ((ext)value / s.used - 1) * 100; }

// The x range every panel shares: each input's runs, a little inside the
// frame so that no point sits on its left or right edge.
void spider_x_range(const SweepCase& c, Chart& ch) {
  double lo = 0, hi = 0;
  for (const SweepSeries& s : c.inputs)
    if (on_spider(s))
      for (const SweepRun& r : s.runs) {
        const double x = relative_change_pct(s, r.value);
        if (std::isfinite(x)) lo = std::min(lo, x), hi = std::max(hi, x);
      }
  const double pad = hi > lo ? 0.05 * (hi - lo) : 1.0;
  ch.x_lo = lo - pad;
  ch.x_hi = hi + pad;
}

// A panel whose outcome no run moves says so in place of flat lines on an
// axis without a scale; one without a single figure says why.
void spider_placeholder(Chart& ch, const std::string_view base_code) {
  bool any = false, moved = false;
  for (const ChartSeries& s : ch.series)
    for (const ChartPoint& p : s.points) any = true, moved = moved || p.y != 0;
  if (moved) return;
  if (any)
    ch.placeholder = "no change over the range of any input";
  else if (!base_code.empty())
    ch.placeholder = "no change to draw: the base run's outcome is a code, " + std::string(base_code);
  else if (!ch.flags.empty())
    ch.placeholder = "no figure to draw: every varied run's outcome is a code (crosses along the top)";
  else
    ch.placeholder = "no input varied about a value used";
}

std::vector<Chart> spider_charts(const SweepCase& c) {
  std::vector<Chart> charts;
  for (const OutcomeView& o : kOutcomes) {
    Chart ch;
    ch.title = std::string(o.title) + ": change, " + std::string(o.change_unit);
    ch.x_title = "input change from the value used, percent";
    ch.y_title = "change, " + std::string(o.change_unit);
    ch.legend = false;
    ch.x_unit_word = "input";
    ch.zero_is_data = true;  // no change is a value, kept off the frame's edges
    spider_x_range(c, ch);
    const float basev = c.base.*o.field;
    const bool base_code = !o.code(c.base).empty();
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
      const SweepSeries& s = c.inputs[i];
      ChartSeries line;
      line.name = s.label;
      line.unit = std::string(o.change_unit);
      line.style = distinct_style(i);
      line.data_name = s.label;
      if (on_spider(s)) {
        bool gap = false;
        for (const SweepRun& r : s.runs) {
          const double x = relative_change_pct(s, r.value);
          const float v = r.outcome.*o.field;
          const bool figure = o.field == &SweepOutcome::recovery || r.outcome.economics;
          const std::string_view code = figure ? o.code(r.outcome) : std::string_view("no economic results");
          if (!figure || !code.empty() || base_code || !std::isfinite(v)) {
            ch.flags.push_back({x, s.label + " = " + shown(r.value) + ": " +
                                       std::string(base_code ? o.code(c.base) : code) + ", left out",
                                std::string(line.style.colour)});
            gap = true;
            continue;
          }
          ChartPoint p = chart_point(x, (ext)v - basev);
          p.gap_before = gap;
          gap = false;
          p.tip = s.label + " = " + shown(r.value) + " " + std::string(input_unit(s.label)) + ": " +
                  std::string(o.title) + " " + amount(v, o.unit, 6) + " (change " + short_number(p.y, 4) + ")";
          p.data_x = exact(r.value);
          p.data_y = exact(v);
          line.points.push_back(std::move(p));
        }
      }
      ch.series.push_back(std::move(line));
    }
    spider_placeholder(ch, base_code ? o.code(c.base) : std::string_view());
    charts.push_back(std::move(ch));
  }
  return charts;
}

// ------------------------------------------------------------------ tornado

struct Bar {
  // Borrowed from the SweepCase, so a bar is good only while the case's inputs stay in place.
  const SweepSeries* s;
  float at_from, at_to;
  // Set when that end has no economic results or holds a code; it then neither widens the axis nor
  // gets a bar.
  bool from_code, to_code;
  double deviation;  // the larger of the two ends' distances from the base
};

// The panels from top to bottom: discounted cash flow, rate of return, payout, cumulative cash
// flow. sweep_tornado_svg reserves the height of four panels, so its figure has to follow the
// length of this list.
constexpr const OutcomeView* kTornadoOutcomes[] = {&kOutcomes[3], &kOutcomes[4], &kOutcomes[5], &kOutcomes[2]};

// Each input's bar, the input whose end lies furthest from the base on top;
// ties keep the command line's order. An end whose outcome is a code (or
// with a code at the base) has no deviation.
std::vector<Bar> ranked_bars(const SweepCase& c, const OutcomeView& o, const std::string& base_code) {
  const float base = c.base.*o.field;
  std::vector<Bar> bars;
  for (const SweepSeries& s : c.inputs) {
    if (s.runs.empty() || !s.no_effect.empty()) continue;
    const SweepOutcome& f = s.runs.front().outcome;
    const SweepOutcome& t = s.runs.back().outcome;
    Bar b{&s, f.*o.field, t.*o.field, !f.economics || !o.code(f).empty(), !t.economics || !o.code(t).empty(), 0};
    if (base_code.empty()) {
      if (!b.from_code) b.deviation = std::max(b.deviation, std::fabs((double)b.at_from - base));
      if (!b.to_code) b.deviation = std::max(b.deviation, std::fabs((double)b.at_to - base));
    }
    bars.push_back(b);
  }
  std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.deviation > b.deviation; });
  return bars;
}

// One tornado panel's frame: its outcome axis over the base and every bar
// end with a figure, and where its parts go.
struct TornadoPanel {
  SvgWriter& svg;
  const OutcomeView& o;
  float base;
  std::string base_code;  // the base run's outcome code; empty for a figure
  ChartAxis ax;
  double left, top, width, plot_left, plot_right, plot_top, bottom;
  static constexpr double kLabelW = 270, kBarPitch = 40, kBarH = 28;

  double X(double v) const { return plot_left + (v - ax.lo) / (ax.hi - ax.lo) * (plot_right - plot_left); }
  void text(double x, double y, std::string_view anchor, double size, std::string_view t) const {
    svg.text_element("text", {{"x", svg_number(x)}, {"y", svg_number(y)}, {"text-anchor", std::string(anchor)},
                              {"font-size", svg_number(size)}},
                     t);
  }
  void line(double x1, double y1, double x2, double y2, std::string_view stroke, double w) const {
    svg.empty("line", {{"x1", svg_number(x1)}, {"y1", svg_number(y1)}, {"x2", svg_number(x2)}, {"y2", svg_number(y2)},
                       {"stroke", std::string(stroke)}, {"stroke-width", svg_number(w)}});
  }
};

ChartAxis tornado_axis(const std::vector<Bar>& bars, float base, const std::string& base_code) {
  double lo = base_code.empty() ? base : 0, hi = lo;
  for (const Bar& b : bars) {
    if (!b.from_code && std::isfinite(b.at_from)) lo = std::min<double>(lo, b.at_from), hi = std::max<double>(hi, b.at_from);
    if (!b.to_code && std::isfinite(b.at_to)) lo = std::min<double>(lo, b.at_to), hi = std::max<double>(hi, b.at_to);
  }
  return round_chart_axis(lo, hi, 8, true);
}

// The title with the base run's figure, the key of the two halves, the
// grid and its labels, the axis title.
void draw_tornado_frame(const TornadoPanel& p) {
  SvgWriter& svg = p.svg;
  const std::string unit(p.o.unit);
  const std::string base_text = p.base_code.empty() ? amount(p.base, p.o.unit) : p.base_code;
  svg.text_element("text", {{"x", svg_number(p.left)}, {"y", svg_number(p.top + 16)}, {"font-size", "14"},
                            {"font-weight", "bold"}},
                   std::string(p.o.title) + ", " + unit + " (base run: " + base_text + ")");
  svg.empty("rect", {{"x", svg_number(p.plot_left)}, {"y", svg_number(p.top + 24)}, {"width", "14"}, {"height", "10"},
                     {"fill", "#0072b2"}});
  p.text(p.plot_left + 20, p.top + 33, "start", 11, "input at FROM (upper half)");
  svg.empty("rect", {{"x", svg_number(p.plot_left + 200)}, {"y", svg_number(p.top + 24)}, {"width", "14"},
                     {"height", "10"}, {"fill", "#e69f00"}});
  p.text(p.plot_left + 220, p.top + 33, "start", 11, "input at TO (lower half)");
  for (double t : p.ax.ticks()) {
    p.line(p.X(t), p.plot_top, p.X(t), p.bottom, "#e5e5e5", 1);
    p.text(p.X(t), p.bottom + 16, "middle", 11, grouped_number(t, p.ax.decimals));
  }
  p.text((p.plot_left + p.plot_right) / 2, p.bottom + 34, "middle", 12, std::string(p.o.title) + ", " + unit);
}

// One half of an input's bar, from the base to the outcome at one end of
// its range, its value beside it; a code in place of a bar when the end (or
// the base) has no figure.
void draw_half_bar(const TornadoPanel& p, const SweepSeries& s, float v, bool code, double hy, std::string_view fill,
                   std::string_view which, const SweepOutcome& outcome) {
  SvgWriter& svg = p.svg;
  constexpr double kBarH = TornadoPanel::kBarH;
  const double xb = p.base_code.empty() ? p.X(p.base) : p.X(p.ax.lo);
  if (code || !p.base_code.empty() || !std::isfinite(v)) {
    const std::string why = !outcome.economics ? std::string("no economic results")
                                               : std::string(p.o.code(outcome).empty() ? p.base_code : p.o.code(outcome));
    svg.open("g", {{"class", "code"}});
    svg.text_element("title", {}, s.label + " at " + std::string(which) + ": " + why + ", no bar");
    // Right of the base, or left of it where the panel ends first.
    const std::string text = "\u00d7 " + why;
    const bool right = xb + 4 + chart_text_width(text, 9) <= p.left + p.width;
    p.text(right ? xb + 4 : xb - 4, hy + kBarH / 2 - 3, right ? "start" : "end", 9, text);
    svg.close();
    return;
  }
  const double x0 = std::min(xb, p.X(v)), x1 = std::max(xb, p.X(v));
  svg.open("rect", {{"x", svg_number(x0)}, {"y", svg_number(hy)}, {"width", svg_number(std::max(x1 - x0, 0.5))},
                    {"height", svg_number(kBarH / 2)}, {"fill", std::string(fill)}, {"data-value", exact(v)}});
  svg.text_element("title", {}, s.label + " at " + std::string(which) + ": " + amount(v, p.o.unit, 6));
  svg.close();
  // The value beside the bar's end, outside it; inside the bar (in white)
  // where the outside would run into the input's name or past the panel.
  const std::string value = short_number(v, 4);
  const double value_w = 5.5 * static_cast<double>(value.size());
  const bool left_of_base = v < p.base;
  const bool inside = left_of_base ? x0 - 3 - value_w < p.plot_left - 4 : x1 + 3 + value_w > p.left + p.width;
  const double tx = left_of_base ? (inside ? x0 + 3 : x0 - 3) : (inside ? x1 - 3 : x1 + 3);
  const std::string_view anchor = left_of_base != inside ? "end" : "start";
  if (inside) {
    svg.text_element("text", {{"x", svg_number(tx)}, {"y", svg_number(hy + kBarH / 2 - 3)},
                              {"text-anchor", std::string(anchor)}, {"font-size", "9"}, {"fill", "#ffffff"}},
                     value);
  } else {
    p.text(tx, hy + kBarH / 2 - 3, anchor, 9, value);
  }
}

void tornado_panel(SvgWriter& svg, const SweepCase& c, const OutcomeView& o, double left, double top,
                   double width, double& height) {
  const float base = c.base.*o.field;
  const std::string base_code(o.code(c.base));
  const std::vector<Bar> bars = ranked_bars(c, o, base_code);
  const double plot_top = top + 54;  // under the title, the key and the "base" label
  const double plot_h = std::max<double>(1, static_cast<double>(bars.size())) * TornadoPanel::kBarPitch;
  const TornadoPanel p{svg,  o,   base, base_code, tornado_axis(bars, base, base_code), left, top, width,
                       left + TornadoPanel::kLabelW, left + width - 70, plot_top, plot_top + plot_h};

  svg.open("g", {{"class", "tornado"}, {"data-outcome", std::string(o.title)}});
  draw_tornado_frame(p);
  for (std::size_t k = 0; k < bars.size(); ++k) {
    const Bar& b = bars[k];
    const SweepSeries& s = *b.s;
    const double y = plot_top + static_cast<double>(k) * TornadoPanel::kBarPitch +
                     (TornadoPanel::kBarPitch - TornadoPanel::kBarH) / 2;
    svg.open("g", {{"class", "bar"}, {"data-input", s.label}});
    p.text(p.plot_left - 10, y + 12, "end", 12, named(s));
    std::string range = shown(s.runs.front().value) + " to " + shown(s.runs.back().value);
    if (s.was_used) range += " (base " + shown(s.used) + ")";
    p.text(p.plot_left - 10, y + 25, "end", 10, range);
    draw_half_bar(p, s, b.at_from, b.from_code, y, "#0072b2", "FROM", s.runs.front().outcome);
    draw_half_bar(p, s, b.at_to, b.to_code, y + TornadoPanel::kBarH / 2, "#e69f00", "TO", s.runs.back().outcome);
    svg.close();
  }
  if (base_code.empty()) {
    p.line(p.X(base), plot_top - 4, p.X(base), p.bottom, "#000000", 1.2);
    p.text(p.X(base), plot_top - 6, "middle", 10, "base");
  }
  svg.close();
  height = p.bottom + 50 - top;
}

}  // namespace

std::string sweep_spider_svg(const SweepCase& c) {
  const std::vector<Chart> charts = spider_charts(c);
  constexpr double kMargin = 20, kHeader = 64, kChartW = 360, kPlotH = 190, kGap = 22;
  constexpr int kColumns = 4;
  double chart_h = 0;
  for (const Chart& ch : charts) chart_h = std::max(chart_h, chart_height(ch, kChartW, kPlotH));
  const std::size_t rows = (charts.size() + kColumns - 1) / kColumns;
  // The legend: one entry per input, its line's style and its name, in a
  // grid of columns as wide as the widest entry, so that none overlaps.
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < c.inputs.size(); ++i) {
    const SweepSeries& s = c.inputs[i];
    std::string e = named(s);
    if (!s.was_read) e += ": not in the deck";
    else e += ": read as " + shown(s.as_read);
    if (s.was_used && s.used != s.as_read) e += ", used " + shown(s.used);
    if (!s.no_effect.empty()) e += " (no effect: " + s.no_effect + ")";
    else if (!on_spider(s)) e += s.was_used ? " (0: no relative change)" : " (not reached)";
    entries.push_back(e);
  }
  double entry_w = 0;
  for (const std::string& e : entries) entry_w = std::max(entry_w, chart_text_width(e, 11) + 44);
  // As wide as the panels, or as the widest legend entry should one be wider.
  const double width = std::max(2 * kMargin + kColumns * kChartW + (kColumns - 1) * kGap, 2 * kMargin + entry_w);
  const int per_row = std::max(1, static_cast<int>((width - 2 * kMargin) / std::max(entry_w, 1.0)));
  const std::size_t legend_rows = (entries.size() + per_row - 1) / static_cast<std::size_t>(per_row);
  const double legend_top = kHeader + static_cast<double>(rows) * (chart_h + kGap);
  const double height = legend_top + 24 + static_cast<double>(legend_rows) * 18 + 40;

  const std::string title = "Case " + std::to_string(c.number) + " sensitivity: " + c.title;
  SvgWriter svg(width, height, title);
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
  svg.text_element("text", {{"x", svg_number(kMargin)}, {"y", "28"}, {"font-size", "17"}, {"font-weight", "bold"}},
                   title);
  svg.text_element("text", {{"x", svg_number(kMargin)}, {"y", "48"}, {"font-size", "12"}},
                   "Change of each outcome from the base run against the change of one input from the value the "
                   "base run used, the other inputs as the deck gives them");
  for (std::size_t k = 0; k < charts.size(); ++k) {
    const double x = kMargin + static_cast<double>(k % kColumns) * (kChartW + kGap);
    const double y = kHeader + static_cast<double>(k / kColumns) * (chart_h + kGap);
    draw_chart(svg, charts[k], x, y, kChartW, chart_h);
  }
  // The eighth place holds nothing: the legend goes under the panels.
  svg.open("g", {{"class", "legend"}});
  svg.text_element("text", {{"x", svg_number(kMargin)}, {"y", svg_number(legend_top + 12)}, {"font-size", "13"},
                            {"font-weight", "bold"}},
                   "Inputs");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const double x = kMargin + static_cast<double>(i % static_cast<std::size_t>(per_row)) * entry_w;
    const double y = legend_top + 30 + static_cast<double>(i / static_cast<std::size_t>(per_row)) * 18;
    ChartSeries sample;
    sample.style = distinct_style(i);
    draw_legend_entry(svg, sample, x, y, entries[i]);
  }
  svg.text_element("text", {{"x", svg_number(kMargin)},
                            {"y", svg_number(legend_top + 30 + static_cast<double>(legend_rows) * 18 + 6)},
                            {"font-size", "11"}, {"fill", "#333333"}},
                   "\u00d7 along a panel's top: a run whose outcome is a code (payout 999.99, rate of return 1000, 999, "
                   "0 or -1) or has no economic results, left out of the lines.");
  svg.close();
  return svg.finish();
}

std::string sweep_tornado_svg(const SweepCase& c) {
  constexpr double kMargin = 20, kWidth = 940;
  // Heights first, from a dry layout of each panel.
  std::size_t bars = 0;
  std::vector<std::string> left_out;  // the inputs without effect, each with why
  for (const SweepSeries& s : c.inputs) {
    if (!s.no_effect.empty()) left_out.push_back(s.label + " is left out, it has no effect: " + s.no_effect + ".");
    else bars += s.runs.empty() ? 0 : 1;
  }
  const double panel_h = 54 + std::max<double>(1, static_cast<double>(bars)) * 40 + 50;
  const double height = 70 + 4 * (panel_h + 16) + 10 + 18 * static_cast<double>(left_out.size());
  const std::string title = "Case " + std::to_string(c.number) + " sensitivity, input by input: " + c.title;
  SvgWriter svg(kWidth, height, title);
  svg.empty("rect", {{"width", "100%"}, {"height", "100%"}, {"fill", "white"}});
  svg.text_element("text", {{"x", svg_number(kMargin)}, {"y", "28"}, {"font-size", "17"}, {"font-weight", "bold"}},
                   "Case " + std::to_string(c.number) + ": tornado charts");
  svg.text_element("text", {{"x", svg_number(kMargin)}, {"y", "48"}, {"font-size", "12"}}, c.title);
  svg.text_element("text", {{"x", svg_number(kMargin)}, {"y", "64"}, {"font-size", "11"}},
                   "Each outcome with one input at its FROM and at its TO value, about the base run; the input "
                   "that moves it furthest from the base on top.");
  double y = 78;
  for (const OutcomeView* o : kTornadoOutcomes) {
    double h = 0;
    tornado_panel(svg, c, *o, kMargin, y, kWidth - 2 * kMargin, h);
    y += h + 16;
  }
  for (const std::string& note : left_out) {
    svg.text_element("text", {{"x", svg_number(kMargin)}, {"y", svg_number(y + 4)}, {"font-size", "11"},
                              {"class", "no-effect"}},
                     note);
    y += 18;
  }
  return svg.finish();
}

}  // namespace pyrald
