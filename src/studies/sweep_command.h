// --sweep DIR --vary NAME=VALUES... DECK: the sweep from the command line,
// its files, the line on standard output and the exit status.
#pragma once
#include <cstdio>

#include "export/xlsx_export.h"
#include "run/run_options.h"

namespace pyrald {

// Runs the sweep of opts (sweep_dir, vary, jobs, files[0] the deck). Status
// 2 before anything runs when an input or a range is not understood or a
// sweep file is in the way; otherwise the status a plain run of the deck
// would end with. A line on 'out' tells what was written. With a shard
// (opts.shard_count > 0) only that part of the runs is done (the runs in the
// order sweep.csv has them: cases, then inputs, then values; every part runs
// the base run of every case) and written as a part file for --merge.
// With --xlsx the workbook gets the deck's own sheets from deck_sheets.
int run_sweep(const RunOptions& opts, std::FILE* out, const DeckSheets& deck_sheets = {});

}  // namespace pyrald
