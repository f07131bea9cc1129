// Economic figures that the reports derive from the results when they print
// them (sums of totals, profitability ratios, confidence values), and the
// fields that the report rescales in place for its yearly tables.
#pragma once
#include "records/run_state.h"

namespace pyrald {

struct EconFigures {
  float total_operating_cost = 0;      // MM$
  float total_capital_investment = 0;  // MM$
  float total_project_expense = 0;     // MM$
  float pv_operating_cost = 0;         // MM$
  float pv_capital_investment = 0;     // MM$
  float pv_project_expense = 0;        // MM$
  float cost_per_disc_net_oil = 0;     // $/BBL
  float profit_to_investment = 0;      // P/I
  float profit_to_expense = 0;         // P/E
  float profit_per_disc_net_oil = 0;   // $/BBL
  float dcf_90_pct_confidence = 0;     // MM$
  float dcf_10_pct_confidence = 0;     // MM$
};

EconFigures econ_figures(const ResultScalars& r);

// The economic report divides the yearly oil, water, air and gas volumes by
// 1000 and turns the oil and gas prices back into dollars, in place, when it
// prints its yearly tables. These give the report's units either way.
bool report_rescaled_yearly_fields(const RunState& st);
float in_report_thousands(float v, const RunState& st);
float in_report_dollars(float v, const RunState& st);

}  // namespace pyrald
