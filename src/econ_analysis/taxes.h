// The taxes of a project year: windfall excise tax with its phase-out and
// released-oil adjustment, state income tax, and the federal income tax after
// the investment tax credit with the after-tax cash flow.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// Year k + 1 (index k); NETOIL still in barrels. Heavy oil (16 deg API or
// less) and a zero tax rate pay none.
void windfall_tax(int k, const EconData& ed, EconResults& er, float APIGRV);

// Levied on the net operating income; never below 0.
void state_income_tax(int k, const EconData& ed, EconResults& er);

// The credit, taxable income, federal tax, ATCF and CUMATC of year k + 1
// (CUMATC starts from -STRTMM, the startup costs in MM$); then NETOIL goes to MBBL.
void federal_tax_and_cash_flow(int k, const EconData& ed, EconResults& er);

}  // namespace pyrald
