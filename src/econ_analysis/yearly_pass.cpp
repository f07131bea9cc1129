#include "econ_analysis/yearly_pass.h"

#include "econ_analysis/depreciation.h"
#include "econ_analysis/loan_schedule.h"
#include "econ_analysis/revenues_costs.h"
#include "econ_analysis/taxes.h"
#include "records/extended_precision.h"

namespace pyrald {

void run_yearly_pass(EconData& ed, EconResults& er, float APIGRV, float F1, float F3) {
  CashFlowTable& c = er.c;
  RevenueCarry carry;
  carry.WCAPFR = (ext)ed.s.WCAPMO / 12.0f;
  // The economic life is the year of the highest cumulative after-tax cash
  // flow; of equal highs the earliest wins, and a project that never rises
  // above 0 gets one year.
  float best = 0.0f;
  int32_t life = 1;
  const int n = year_count(ed.s.NPRJYR);
  for (int k = 0; k < n; ++k) {
    c.WPTDIF[k] = 0.0f;
    c.WPTAX[k] = 0.0f;
    c.WPTADJ[k] = 0.0f;
    annual_revenues_and_costs(k, ed, er, F1, F3, carry);
    windfall_tax(k, ed, er, APIGRV);
    state_income_tax(k, ed, er);
    // Both spread the year's capital over later years, which read their
    // entries only when their own turn comes.
    depreciate_year(k, ed, er);
    borrow_for_year(k, ed, er);
    federal_tax_and_cash_flow(k, ed, er);
    if (c.CUMATC[k] > best) {
      best = c.CUMATC[k];
      life = k + 1;
    }
  }
  er.r.ECLIFE = static_cast<float>(life);
  ed.s.NYRS = life;
}

}  // namespace pyrald
