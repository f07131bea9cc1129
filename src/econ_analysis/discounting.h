// The discounting pass over years 1 to the economic life: present-value and
// constant-dollar factors, totals and present values of every line, the
// cumulative constant and discounted cash flows, the uncertainty of the mean
// discounted cash flow, the discounted cash flows, the air/oil ratio and the
// payout.
#pragma once
#include <cstdint>

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

void run_discounting_pass(const EconData& ed, EconResults& er);

// The present-value factor (with `rate` the monetary rate) or the
// constant-dollar factor (with the inflation rate) of project year i:
// end-of-year with year 1 undiscounted when IDISCM <= 0, mid-year otherwise,
// where year 1 keeps 1.
float discount_factor(float rate, int32_t i, int32_t IDISCM);

// Payout in years from the cumulative discounted after-tax cash flow: the
// crossing of zero interpolated in the year after the last year L that is not
// yet positive (0 when no year is), entries after the economic life counted
// as 0; 999.99 when it does not fall within the project years.
float payout_years(const CashFlowTable& c, int32_t NYRS, int32_t NPRJYR);

}  // namespace pyrald
