/*
 * Merges the part files of a sweep and writes the sweep files to the merge directory, with every
 * part read and merged before that directory is checked.
 */
#include "driver/merge_command.h"

#include <string>
#include <utility>
#include <vector>

#include "driver/part_files.h"
#include "driver/run_failure.h"
#include "driver/sweep_shards.h"
#include "export/sweep_export.h"
#include "io/fatal.h"
#include "io/output_files.h"

namespace pyrald {

int run_merge(const RunOptions& opts, std::FILE* out) {
  OutputFiles files;
  files.replace(opts.force);
  return run_reporting_failure(
      [&] {
        const auto parts = read_part_files(opts.files, "sweep-part");
        // The failure names the first path given, so opts.files must not be empty.
        if (parts.empty())
          fail(opts.files.front(), 0, "no part files (sweep-part-I-of-N.csv)", {}, "part directory");
        const MergedSweep merged = merge_sweep_parts(parts);
        check_sweep_directory(files, opts.merge_dir);
        // From here a failure keeps the files already complete.
        files.begin_run();
        write_sweep_files(files, opts.merge_dir, merged.results);
        files.finish();
        put_sweep_line(out, sweep_done_line(merged.results.cases.size(), merged.inputs, merged.runs, opts.merge_dir));
        return kExitNormal;
      },
      [&](bool) {
        // A failure during cleanup is printed here and does not leave the handler.
        try {
          files.finish_or_abandon();
        } catch (const FatalError& e) {
          std::fputs(e.what(), stderr);
        }
      });
}

}  // namespace pyrald
