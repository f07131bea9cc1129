// Completes the economic input of a case: prices adjusted for gravity and
// state, defaults for every value given as 0 or less, the default capital of
// one pattern from the well costs, and the pre-project oil decline.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// Writes the well costs into r, CAPOV3 and YEARS(1) into c.
void CHEKE(EconData& e, CashFlowTable& c, ResultScalars& r, float DEPTH, float APIGRV,
           float PATARE);

}  // namespace pyrald
