/*
 * Derives summary figures from a case's result scalars and brings yearly values to the report's
 * units. Sums and ratios are worked out in long double and rounded to float once per figure, but
 * later figures build on the rounded totals.
 */
#include "export/econ_figures.h"

namespace pyrald {
namespace {

// A ratio that is 0 when its divisor is not positive.
float ratio(long double num, float den, long double scale = 1.0L) {
  // A NaN divisor also fails the test and gives 0.
  return den > 0 ? static_cast<float>(num / den * scale) : 0.0f;
}

}  // namespace

EconFigures econ_figures(const ResultScalars& r) {
  using LD = long double;
  EconFigures f;
  // Casting the first term makes the whole left-to-right sum run in long double.
  f.total_operating_cost = static_cast<float>((LD)r.TVARC + r.TFIXC + r.TSEVTX + r.TDRVC + r.TCMPC + r.TTECC +
                                              r.TWOVC + r.TWTRC + r.TDSPC + r.TOVRH);
  f.total_capital_investment = static_cast<float>((LD)r.TWRKC + r.TTANC + r.TINTC);
  f.total_project_expense =
      static_cast<float>((LD)f.total_operating_cost + f.total_capital_investment + r.TDBINT);
  f.pv_operating_cost = static_cast<float>((LD)r.PVFIXC + r.PVVARC + r.PVDRVC + r.PVCMPC + r.PVTECC + r.PVWOVC +
                                           r.PVWTRC + r.PVDSPC + r.PVOVRH + r.PVSEVT);
  f.pv_capital_investment = static_cast<float>((LD)r.PVWRKC + r.PVTANC + r.PVINTC);
  f.pv_project_expense = static_cast<float>((LD)f.pv_operating_cost + f.pv_capital_investment + r.PVDINT);
  // The scale turns MM$ per thousand barrels into dollars per barrel: 5 over 250 gives 20.
  f.cost_per_disc_net_oil = ratio(f.pv_project_expense, r.PVNOIL, 1000.0L);
  f.profit_to_investment = ratio(r.DCFAT, f.pv_capital_investment);
  f.profit_to_expense = ratio(r.DCFAT, f.pv_project_expense);
  f.profit_per_disc_net_oil = ratio(r.DCFAT, r.PVNOIL, 1000.0L);
  // The band is lopsided: with DCFAT 10 and DCFSD 2 it runs from 7.56 to 12.86.
  f.dcf_90_pct_confidence = static_cast<float>((LD)r.DCFAT - (LD)1.22f * r.DCFSD);
  f.dcf_10_pct_confidence = static_cast<float>((LD)r.DCFAT + (LD)1.43f * r.DCFSD);
  return f;
}

bool report_rescaled_yearly_fields(const RunState& st) { return st.econ.s.IPRTEC > 0; }

float in_report_thousands(float v, const RunState& st) {
  // With IPRTEC above 0 the value passes through unchanged, as a second division would turn 2500
  // into 0.0025 instead of 2.5.
  return report_rescaled_yearly_fields(st) ? v : static_cast<float>((long double)v / 1000.0L);
}

float in_report_dollars(float v, const RunState& st) {
  return report_rescaled_yearly_fields(st) ? v : static_cast<float>((long double)v * 1000000.0L);
}

}  // namespace pyrald
