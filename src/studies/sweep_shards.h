// A sweep spread over many machines: --shard I/N runs the I-th of N equal
// parts of the runs and writes them as a part file; --merge joins the part
// files into exactly the files of a sweep done in one go.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "run/run_options.h"
#include "studies/shards.h"
#include "studies/sweep.h"
#include "io/output_files.h"

namespace pyrald {

// The part file's name: sweep-part-I-of-N.csv, so that all parts can go to
// one directory (a shared file system) or each to its own.
std::string sweep_part_name(SweepShard shard);

// Before anything runs: fatal when this part's file cannot be created in dir.
void check_sweep_part(const OutputFiles& files, const std::string& dir, SweepShard shard);

// The part file's bytes: a first line naming the part and its runs, then the
// rows sweep.csv has for the base runs of every case and for the part's runs.
std::string sweep_part_text(SweepShard shard, const SweepComputation& sweep);

// Writes the part file into dir (created when missing); returns the line to print.
std::string write_sweep_part(OutputFiles& files, const std::string& dir, SweepShard shard,
                             const SweepComputation& sweep);

// A merged sweep: the results a sweep in one go has, and its counts.
struct MergedSweep {
  SweepResults results;
  std::size_t inputs = 0, runs = 0;
};

// Joins the parts, each (a name for messages, its bytes). Fatal when a part
// is malformed, missing, given twice, or from another study.
MergedSweep merge_sweep_parts(const std::vector<std::pair<std::string, std::string>>& parts);

}  // namespace pyrald
