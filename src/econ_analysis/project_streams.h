// The analysis set-up: the yearly project-stream table filled from the
// economic case data (mean production, most-likely prices and costs times the
// cost-level factors), the standard deviations of the uncertain inputs, and
// the one rescaling of the money fields from dollars to MM$.
#pragma once

#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// Years 1 to NYRS, in dollars and dollars per unit. PRCMLT multiplies the oil
// and gas prices, F2 the capital and F3 the operating costs.
void set_up_project_streams(const EconData& ed, EconResults& er, float PRCMLT, float F2, float F3);

// (high - low) / 2.65 of every uncertain input, money also in MM$; the price
// multiplier and the cost factors are not applied to them.
void set_up_standard_deviations(const EconData& ed, EconResults& er);

// The startup costs in MM$ (STRTMM; STRTUP keeps the deck's $1000) and the
// analysis's money streams of years 1 to NYRS from dollars to MM$.
void rescale_to_millions(const EconData& ed, EconResults& er);

}  // namespace pyrald
