// The after-tax discounted cash flow of a finished analysis at other
// discount rates: the same present-value factors, discounting convention,
// startup cost at time zero and inflation rate, with DISCNT replaced.
#pragma once
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// The mean discounted after-tax cash flow, MM$, with the discount rate (a
// fraction, net of inflation) set to 'rate'. At rate = DISCNT it is the
// DCFAT of the analysis, bit for bit.
float npv_at_rate(const EconData& ed, const EconResults& er, float rate);

}  // namespace pyrald
