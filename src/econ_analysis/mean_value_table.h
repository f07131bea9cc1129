// The table of project mean values, printed by the analysis set-up when the
// economic print option is above 1 (values still in dollars).
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald {

void write_mean_value_table(Writer& w, int32_t unit, const EconData& ed, const EconResults& er);

}  // namespace pyrald
