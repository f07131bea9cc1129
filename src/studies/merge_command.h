// --merge DIR PART_DIR...: joins the part files of a study done in parts
// (--shard I/N) into DIR, exactly the files of the study done in one go.
#pragma once
#include <cstdio>

#include "run/run_options.h"

namespace pyrald {

// Joins the part files found in the PART_DIRs (opts.files) into opts.merge_dir
// (refused when its files are already there). Status 0, or 2 with the reason
// on stderr; the line on 'out' is the one the study in one go prints.
int run_merge(const RunOptions& opts, std::FILE* out);

}  // namespace pyrald
