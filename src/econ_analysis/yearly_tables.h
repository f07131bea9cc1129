// The detailed economic report pages, printed when IPRTEC > 0: the yearly
// undiscounted mean values in blocks of ten project years, the undiscounted
// totals and the table of cumulative cash flows.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

// The oil price is printed in dollars and the volumes in thousands, from
// values worked out for the printing: the records are left as they are.
void write_yearly_tables(Writer& w, int32_t unit, const EconData& ed, const EconResults& er);

}  // namespace pyrald
