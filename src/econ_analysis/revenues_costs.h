// The first steps of a project year: production rates, sales, royalty,
// severance tax, the operating cost items, overhead, working capital, net
// operating income and the before-tax cash flow.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// What one year hands to the next in these steps.
struct RevenueCarry {
  float WCAPFR = 0;  // months of working capital as a fraction of a year, formed once
  float W = 0;       // last year's total operating cost, not below 0
};

// Year k + 1 (index k). F1 scales the overhead base, F3 the unit costs of
// water, compressor and technician work.
void annual_revenues_and_costs(int k, const EconData& ed, EconResults& er, float F1, float F3, RevenueCarry& carry);

}  // namespace pyrald
