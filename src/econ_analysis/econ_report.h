// The economic reports of a case: the detailed yearly pages when IPRTEC > 0,
// then always the banner with the economic title and the production,
// mean-result and profitability summaries.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// After ECON. Printing changes no record.
void OUTE(Writer& w, int32_t unit, const EconData& ed, const EconResults& er);

}  // namespace pyrald
