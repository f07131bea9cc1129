// The economic analysis of one case: from the economic case data to the
// yearly cash-flow lines and the result scalars.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// APIGRV: oil gravity, deg API (heavy oil pays no windfall tax). PRCMLT:
// multiplier of the oil and gas prices. F1, F2, F3: overhead, capital and
// operating-cost factors. Prints the mean-value table and the rate-of-return
// trace on `unit` when IPRTEC > 1. Works with STRTUP in MM$ (STRTMM) and
// replaces NYRS by the economic life. The result tables must be cleared
// before the call.
void ECON(Writer& w, int32_t unit, EconData& ed, EconResults& er, float APIGRV, float PRCMLT, float F1, float F2,
          float F3);

}  // namespace pyrald
