// The sensitivity sweep: every case of the deck run again with one input at
// a time set to each of its values, as if the deck had held the value. The
// runs write no report; the results go to the sweep directory.
#pragma once
#include <cstdio>

#include "driver/options.h"

namespace pyrald {

// Runs the sweep of opts (sweep_dir, vary, jobs, files[0] the deck). Status
// 2 before anything runs when an input or a range is not understood or a
// sweep file is in the way; otherwise the status a plain run of the deck
// would end with. A line on 'out' tells what was written.
int run_sweep(const RunOptions& opts, std::FILE* out);

}  // namespace pyrald
