// The economic reports of a case: the detailed yearly pages when IPRTEC > 0,
// then always the banner with the economic title and the production,
// mean-result and profitability summaries.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// After ECON. The detailed pages rescale some fields for printing, in place.
void OUTE(Writer& w, int32_t unit, EconData& ed, EconResults& er);

}  // namespace pyrald
