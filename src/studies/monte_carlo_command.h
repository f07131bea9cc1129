// --monte-carlo DIR: the plan from the command line, the files, the line on
// standard output and the exit status.
#pragma once
#include <cstdio>

#include "export/xlsx_export.h"
#include "run/run_options.h"

namespace pyrald {

// --monte-carlo DIR --samples N [--seed S] [--dist ...] [--jobs N] DECK:
// writes samples.csv, summary.csv and the charts into DIR and one line on
// 'out'. Status 2 before anything runs when the plan is refused or a file
// is in the way; otherwise the status a plain run of the deck ends with.
// With --xlsx the workbook gets the deck's own sheets from deck_sheets.
int run_monte_carlo_command(const RunOptions& opts, std::FILE* out, const DeckSheets& deck_sheets = {});

}  // namespace pyrald
