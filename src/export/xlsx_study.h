// The sheets a study adds to the --xlsx workbook: "Sweep" (sweep.csv) with a
// chart per economic case and varied input of the headline NPV against the
// input's value; "Monte Carlo" (the summary.csv of the samples) with a chart
// per case of the mean DCF's P90, P50 and P10, and "Samples" (samples.csv)
// with a chart per case of each sample's mean DCF, when they fit a sheet.
#pragma once
#include "econ_analysis/standard_measures.h"
#include "export/csv_writer.h"
#include "export/sweep_results.h"
#include "export/xlsx_workbook.h"

namespace pyrald {

void add_sweep_sheet(XlsxWorkbook& book, const SweepResults& results, FlowTiming t);

// The Monte Carlo sheets from the tables as the run wrote them (captured).
// Samples is left out when it holds more rows than a sheet can; the return
// is then false.
bool add_monte_carlo_sheets(XlsxWorkbook& book, const TableCells& summary, const TableCells& samples);

}  // namespace pyrald
