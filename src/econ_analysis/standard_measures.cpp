#include "econ_analysis/standard_measures.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pyrald {
namespace {

// The flows in constant dollars of time 0: each deflated to its own time.
MeasureFlows deflated(const MeasureFlows& f, FlowTiming t) {
  MeasureFlows r = f;
  r.inflation = 0;
  const std::vector<double> d = discount_factors(f.inflation, r.atcf.size(), t);
  for (std::size_t k = 0; k < r.atcf.size(); ++k) {
    r.atcf[k] *= d[k];
    r.capital[k] *= d[k];
  }
  return r;
}

// The NPV as a function of the discount factor x = 1 / (1 + r), by Horner's
// scheme from the last year back: no power but one square root per call, so
// that the IRR's scan stays cheap over a Monte Carlo run.
double npv_of_factor(const std::vector<double>& atcf, double startup, double x, FlowTiming t) {
  double sum = 0;
  for (std::size_t k = atcf.size(); k-- > 0;) sum = (sum + atcf[k]) * x;  // sum of atcf(i) x^i
  if (t == FlowTiming::mid) sum /= std::sqrt(x);
  return sum - startup;
}

double npv_at(const MeasureFlows& f, double rate, FlowTiming t) {
  return npv_of_factor(f.atcf, f.startup, 1 / (1 + rate), t);
}

// TOMS 748 on a bracket [a, b] of the rate whose ends differ in sign.
double root_in(const MeasureFlows& f, FlowTiming t, double a, double b, double fa, double fb) {
  if (fa == 0) return a;
  if (fb == 0) return b;
  std::uintmax_t iterations = 200;
  auto close_enough = [](double lo, double hi) { return std::fabs(hi - lo) <= 1e-13 * std::fmax(1.0, std::fabs(lo)); };
  const auto bracket = boost::math::tools::toms748_solve([&](double r) { return npv_at(f, r, t); }, a, b, fa, fb,
                                                          close_enough, iterations);
  return (bracket.first + bracket.second) / 2;
}

// Grid of the IRR scan: growth factors 1 + r spaced evenly in their logarithm
// over the searched range, about 3.5 % apart.
constexpr int kScanPoints = 400;

}  // namespace

// Never by a library's pow: those round the last bit differently from one
// system to another, and huge flows print every digit, so the same deck
// would give other figures on Windows than on Linux.
std::vector<double> discount_factors(double rate, std::size_t n, FlowTiming t) {
  const double x = 1 / (1 + rate);
  const double half_year_back = t == FlowTiming::mid ? std::sqrt(x) : 1.0;  // x^-0.5 as a divisor
  std::vector<double> d(n);
  double x_i = 1;
  for (std::size_t k = 0; k < n; ++k) {
    x_i *= x;  // x^(k+1)
    d[k] = t == FlowTiming::mid ? x_i / half_year_back : x_i;
  }
  return d;
}

std::string_view timing_name(FlowTiming t) { return t == FlowTiming::end ? "end" : "mid"; }

std::string_view irr_code(IrrOutcome o) {
  switch (o) {
    case IrrOutcome::rate: return "";
    case IrrOutcome::never_negative: return "never_negative";
    case IrrOutcome::never_positive: return "never_positive";
    case IrrOutcome::no_root: return "no_root_in_range";
  }
  return "";
}

std::string rate_label(double pct) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, pct);
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == '.') c = 'p';
    else if (c == '-') c = 'm';
  return s;
}

MeasureFlows measure_flows(const EconData& ed, const EconResults& er) {
  MeasureFlows f;
  f.startup = startup_cost_mm(ed.s);
  f.inflation = ed.s.FINFL;
  const int n = year_count(ed.s.NYRS);  // the economic life after the analysis
  for (int k = 0; k < n; ++k) {
    f.atcf.push_back(er.c.ATCF[k]);
    f.capital.push_back(static_cast<double>(er.p.TANCAP[k]) + er.p.INTCAP[k] + er.c.WRKCAP[k]);
  }
  return f;
}

double net_present_value(const MeasureFlows& f, double rate, FlowTiming t, bool real) {
  return real ? npv_at(deflated(f, t), rate, t) : npv_at(f, rate, t);
}

int sign_changes(const MeasureFlows& f) {
  int changes = 0, last = f.startup > 0 ? -1 : f.startup < 0 ? 1 : 0;
  for (double a : f.atcf) {
    const int s = a > 0 ? 1 : a < 0 ? -1 : 0;
    if (s == 0) continue;
    if (last != 0 && s != last) ++changes;
    last = s;
  }
  return changes;
}

Irr internal_rate_of_return(const MeasureFlows& flows, FlowTiming t, bool real) {
  const MeasureFlows f = real ? deflated(flows, t) : flows;
  bool any_negative = f.startup > 0, any_positive = f.startup < 0;
  for (double a : f.atcf) {
    any_negative |= a < 0;
    any_positive |= a > 0;
  }
  Irr irr;
  if (!any_positive) return irr;  // never_positive, all-zero flows included
  if (!any_negative) {
    irr.outcome = IrrOutcome::never_negative;
    return irr;
  }
  // The brackets: one sign change has one root in the whole range (Descartes'
  // rule in the discount factor), so its two ends bracket it; more changes
  // may have several roots, found where the NPV changes sign on the grid.
  std::vector<double> grid;
  if (sign_changes(f) == 1) {
    grid = {kIrrLowest, kIrrHighest};
  } else {
    const double lo = std::log1p(kIrrLowest), hi = std::log1p(kIrrHighest);
    for (int k = 0; k <= kScanPoints; ++k) grid.push_back(std::expm1(lo + (hi - lo) * k / kScanPoints));
  }
  std::vector<double> roots;
  double a = grid[0], fa = npv_at(f, a, t);
  for (std::size_t k = 1; k < grid.size(); ++k) {
    const double b = grid[k], fb = npv_at(f, b, t);
    // Flows that overflowed give no NPV to bracket: no root there.
    const bool finite = std::isfinite(fa) && std::isfinite(fb);
    if (finite && (fa == 0 || (fb != 0 && (fa < 0) != (fb < 0)))) roots.push_back(root_in(f, t, a, b, fa, fb));
    a = b;
    fa = fb;
  }
  if (fa == 0) roots.push_back(a);
  if (roots.empty()) {
    irr.outcome = IrrOutcome::no_root;
    return irr;
  }
  irr.outcome = IrrOutcome::rate;
  irr.multiple_roots = roots.size() > 1;
  const double headline = std::log1p(kHeadlineRatePct / 100);
  irr.rate = roots[0];
  for (double r : roots)
    if (std::fabs(std::log1p(r) - headline) < std::fabs(std::log1p(irr.rate) - headline)) irr.rate = r;
  return irr;
}

Payout payout(const MeasureFlows& f, bool discounted, double rate, FlowTiming t) {
  Payout p;
  double cum = -f.startup;
  bool ever_below = cum < 0, crossed = false;
  const std::vector<double> d = discount_factors(rate, f.atcf.size(), t);
  for (std::size_t k = 0; k < f.atcf.size(); ++k) {
    const int year = static_cast<int>(k) + 1;
    const double flow = discounted ? f.atcf[k] * d[k] : f.atcf[k];
    const double next = cum + flow;
    if (!crossed && cum < 0 && next >= 0) {
      crossed = true;
      p.years = (year - 1) + (-cum) / (next - cum);
    }
    ever_below |= next < 0;
    cum = next;
  }
  if (cum < 0) return Payout{};
  if (!ever_below) p.years = 0;
  p.paid_out = true;
  return p;
}

std::vector<double> npv_column_rates(const MeasureSettings& s) {
  std::vector<double> rates = s.npv_rates_pct;
  bool headline = false;
  for (double r : rates) headline |= r == kHeadlineRatePct;
  if (!headline) rates.push_back(kHeadlineRatePct);
  return rates;
}

StandardMeasures standard_measures(const MeasureFlows& f, const MeasureSettings& s) {
  StandardMeasures m;
  m.timing = s.timing;
  m.rates_pct = npv_column_rates(s);
  const MeasureFlows real = deflated(f, s.timing);
  for (double pct : m.rates_pct) {
    m.npv_nominal.push_back(npv_at(f, pct / 100, s.timing));
    m.npv_real.push_back(npv_at(real, pct / 100, s.timing));
  }
  const double headline = kHeadlineRatePct / 100;
  m.npv10_nominal = npv_at(f, headline, s.timing);
  m.pv10_capital = f.startup;
  const std::vector<double> d = discount_factors(headline, f.capital.size(), s.timing);
  for (std::size_t k = 0; k < f.capital.size(); ++k) m.pv10_capital += f.capital[k] * d[k];
  m.has_profitability_index = m.pv10_capital > 0;
  if (m.has_profitability_index) m.profitability_index = m.npv10_nominal / m.pv10_capital;
  m.irr_nominal = internal_rate_of_return(f, s.timing);
  m.irr_real = internal_rate_of_return(real, s.timing);
  m.sign_changes = sign_changes(f);
  m.payout_undiscounted = payout(f, false, 0, s.timing);
  m.payout_discounted = payout(f, true, headline, s.timing);
  return m;
}

}  // namespace pyrald
