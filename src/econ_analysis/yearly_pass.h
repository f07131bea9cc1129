// The year-by-year pass over the project years: revenues and costs, taxes,
// depreciation, loan, after-tax cash flow, and at its end the economic life,
// which replaces NYRS.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// Years 1 to NPRJYR; the project-stream table already in MM$.
void run_yearly_pass(EconData& ed, EconResults& er, float APIGRV, float F1, float F3);

}  // namespace pyrald
