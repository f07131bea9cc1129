// The detailed economic report pages, printed when IPRTEC > 0: the yearly
// undiscounted mean values in blocks of ten project years, the undiscounted
// totals and the table of cumulative cash flows.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// First rescales, in place, the prices back to dollars and the volumes
// (OILPRD, WATPRD, AIRINJ, GASVOL and the project waste gas) to thousands.
void write_yearly_tables(Writer& w, int32_t unit, EconData& ed, EconResults& er);

}  // namespace pyrald
