// The sums and ratios that the economic reports print beside the results:
// operating cost, capital investment and project expense, undiscounted and
// present values, and the profitability ratios (0 when their divisor is not
// positive).
#pragma once

#include "records/econ_results.h"

namespace pyrald {

struct ProfitabilityMeasures {
  float total_operating_cost = 0;
  float total_capital_investment = 0;
  float total_project_expense = 0;
  float pv_operating_cost = 0;
  float pv_capital_investment = 0;
  float pv_project_expense = 0;
  float cost_per_disc_net_bbl = 0;      // $/bbl
  float profit_to_investment = 0;       // P/I
  float profit_to_expense = 0;          // P/E
  float profit_per_disc_net_bbl = 0;    // $/bbl
  float confidence_90 = 0;              // DCF exceeded with 90 percent confidence
  float confidence_10 = 0;              // DCF exceeded with 10 percent confidence
};

ProfitabilityMeasures profitability_measures(const ResultScalars& r);

}  // namespace pyrald
