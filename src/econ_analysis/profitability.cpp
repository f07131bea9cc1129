/*
 * Works out every figure from one set of result scalars, which it leaves unchanged. The
 * present-value sums come before the ratios because three of the four ratios take one of them as
 * numerator or divisor. The undiscounted totals feed no ratio.
 */
#include "econ_analysis/profitability.h"

#include "econ_analysis/uncertainty.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// A loss keeps its minus sign, since only the divisor is tested.
float ratio(float num, float den) { return den > 0.0f ? static_cast<float>((ext)num / den) : 0.0f; }
// MM$ over thousands of barrels needs the factor 1000 to give $/bbl: 5 MM$ over 250 thousand
// barrels is 20 $/bbl.
float per_thousand(float num, float den) {
  return den > 0.0f ? static_cast<float>((ext)num / den * 1000.0f) : 0.0f;
}

}  // namespace

ProfitabilityMeasures profitability_measures(const ResultScalars& r) {
  ProfitabilityMeasures m;
  m.pv_operating_cost = (ext)r.PVFIXC + r.PVVARC + r.PVDRVC + r.PVCMPC + r.PVTECC + r.PVWOVC + r.PVWTRC +
                        r.PVDSPC + r.PVOVRH + r.PVSEVT;
  m.pv_capital_investment = (ext)r.PVWRKC + r.PVTANC + r.PVINTC;
  // Interest is added but no principal, since the capital it repays is already counted.
  m.pv_project_expense = (ext)m.pv_operating_cost + m.pv_capital_investment + r.PVDINT;
  m.cost_per_disc_net_bbl = per_thousand(m.pv_project_expense, r.PVNOIL);
  m.profit_to_investment = ratio(r.DCFAT, m.pv_capital_investment);
  m.profit_to_expense = ratio(r.DCFAT, m.pv_project_expense);
  m.profit_per_disc_net_bbl = per_thousand(r.DCFAT, r.PVNOIL);
  m.total_operating_cost = (ext)r.TVARC + r.TFIXC + r.TSEVTX + r.TDRVC + r.TCMPC + r.TTECC + r.TWOVC +
                           r.TWTRC + r.TDSPC + r.TOVRH;
  m.total_capital_investment = (ext)r.TWRKC + r.TTANC + r.TINTC;
  m.total_project_expense = (ext)m.total_operating_cost + m.total_capital_investment + r.TDBINT;
  m.confidence_90 = pyrald::confidence_90(r);
  m.confidence_10 = pyrald::confidence_10(r);
  return m;
}

}  // namespace pyrald
