// The loan of one year's capital: a separate loan per year, interest
// capitalised and borrowed again through the grace period, then level
// payments up to the last repayment year.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// Year k + 1 (index k); adds to BORROW, DBTINT, PRNPAY and UNAMRT of this
// and later years. Nothing when the case does not borrow.
void borrow_for_year(int k, const EconData& ed, EconResults& er);

}  // namespace pyrald
