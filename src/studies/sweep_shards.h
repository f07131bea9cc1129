// A sweep spread over many machines: --shard I/N runs the I-th of N equal
// parts of the runs and writes them as a part file; --merge joins the part
// files into exactly the files of a sweep done in one go.
#pragma once
#include <memory>
#include <string>

#include "studies/part_files.h"
#include "studies/part_merge.h"
#include "studies/shards.h"
#include "studies/study_identity.h"
#include "studies/sweep.h"
#include "io/output_files.h"

namespace pyrald {

// The part file's name: sweep-part-I-of-N.csv, so that all parts can go to
// one directory (a shared file system) or each to its own.
std::string sweep_part_name(SweepShard shard);

// Before anything runs: fatal when this part's file cannot be created in dir.
void check_sweep_part(const OutputFiles& files, const std::string& dir, SweepShard shard);

// The part file's bytes: a first line naming the part and its runs, the
// study's fields and the part's SHA-256, then the rows sweep.csv has for the
// base runs of every case and for the part's runs.
std::string sweep_part_text(SweepShard shard, const SweepComputation& sweep, const StudyIdentity& study);

// Writes the part file into dir (created when missing); returns the line to print.
std::string write_sweep_part(OutputFiles& files, const std::string& dir, SweepShard shard,
                             const SweepComputation& sweep, const StudyIdentity& study);

// The sweep's kind of part file and of merge (see studies/part_merge.h); the
// headline standard measures follow 'timing' (the parts hold both).
const PartFormat& sweep_part_format();
std::unique_ptr<PartMerge> sweep_merge(FlowTiming timing = FlowTiming::end);

}  // namespace pyrald
