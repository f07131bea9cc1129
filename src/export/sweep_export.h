// The files of a sensitivity sweep: sweep.csv, one row per run, and per
// economic case a spider chart and a tornado chart, case<N>-spider.svg and
// case<N>-tornado.svg. Written once every run is done.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "export/csv_writer.h"
#include "export/sweep_results.h"
#include "io/output_files.h"

namespace pyrald {

// sweep.csv's columns and rows: per case its base run, then each varied
// input's runs in order.
std::vector<std::string> sweep_csv_header(FlowTiming t);
void write_sweep_rows(CsvFile& f, const SweepResults& results, FlowTiming t);

// Before anything runs: fatal when dir cannot take the sweep files or a
// sweep file is already there and is not to be replaced. Creates nothing.
void check_sweep_directory(const OutputFiles& files, const std::string& dir);

// Calls make(0) to make(count - 1), each once, on whatever threads it has,
// and returns when all are done. make throws nothing.
using ParallelFor = std::function<void(std::size_t count, const std::function<void(std::size_t)>& make)>;

// Creates the directory when it is missing and writes sweep.csv and the
// charts, each complete before it gets its name. Fatal when a file exists or
// cannot be written.
// sweep.csv carries the headline standard measures under the timing t.
// The charts of a window of cases at a time are made through 'parallel'
// (none: on the calling thread), then written in the deck's order: the same
// files and the same first failure whatever the threads.
void write_sweep_files(OutputFiles& files, const std::string& dir, const SweepResults& results,
                       FlowTiming t = FlowTiming::end, const ParallelFor& parallel = {});

}  // namespace pyrald
