// Completes the economic input of a case: prices adjusted for gravity and
// state, defaults for every value given as 0 or less, the default capital of
// one pattern from the well costs, and the pre-project oil decline.
#pragma once

#include "io/check_log.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// Writes the well costs into r, CAPOV3 and YEARS(1) into c. While a deck is
// checked, log receives every given value below 0 that a default replaces.
void CHEKE(EconData& e, CashFlowTable& c, ResultScalars& r, float DEPTH, float APIGRV,
           float PATARE, CheckLog* log = nullptr);

}  // namespace pyrald
