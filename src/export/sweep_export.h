// The files of a sensitivity sweep: sweep.csv, one row per run, and per
// economic case a spider chart and a tornado chart, case<N>-spider.svg and
// case<N>-tornado.svg. Written once every run is done.
#pragma once
#include <string>

#include "export/sweep_results.h"

namespace pyrald {

// Creates the directory when it is missing; a sweep file already there is
// refused, like an existing report, before anything runs (fatal).
void prepare_sweep_directory(const std::string& dir);

// The bytes sweep.csv has for these results (also for a part of the runs).
std::string sweep_csv_text(const SweepResults& results);

// Writes sweep.csv and the charts. Fatal when a file exists or cannot be
// written.
void write_sweep_files(const std::string& dir, const SweepResults& results);

}  // namespace pyrald
