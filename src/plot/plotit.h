// The plots of a case: three pages (production per year, cumulative project
// production and water/oil ratios, injection per year) of four frames each,
// written to the plot file.
#pragma once
#include <cstdint>

#include "io/writer.h"
#include "records/econ_data.h"

namespace pyrald {

// Fills NYEARS yearly columns of each page (the program passes 50) and plots
// NYRS points of them: by now the economic life.
void PLOTIT(Writer& w, int32_t LUPLT, const EconData& econ, int32_t NYEARS);

}  // namespace pyrald
