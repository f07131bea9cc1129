#include "studies/merge_command.h"

#include <string>
#include <utility>
#include <vector>

#include "studies/monte_carlo_shards.h"
#include "studies/monte_carlo_shards.h"
#include "studies/part_files.h"
#include "run/run_failure.h"
#include "studies/sweep_shards.h"
#include "studies/monte_carlo_files.h"
#include "export/monte_carlo_export.h"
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
        const auto mc_parts = read_part_files(opts.files, "monte-carlo-part");
        if (parts.empty() && mc_parts.empty())
          fail(opts.files.front(), 0, "no part files (sweep-part-I-of-N.csv, monte-carlo-part-I-of-N.csv)", {},
               "part directory");
        if (!parts.empty() && !mc_parts.empty())
          fail(opts.files.front(), 0, "parts of a sweep and of a Monte Carlo run: merge them one at a time", {},
               "part directory");
        if (!mc_parts.empty()) {
          check_monte_carlo_parts(mc_parts);
          check_monte_carlo_directory(files, opts.merge_dir);
          MonteCarloFiles mc(files, opts.merge_dir);
          files.begin_run();
          const MergedMonteCarlo merged = replay_monte_carlo_parts(mc_parts, mc);
          mc.close();
          files.finish();
          std::fputs(monte_carlo_done_line(merged.cases, merged.samples, mc.samples_written(), mc.negative_dcf(),
                                           opts.merge_dir).c_str(),
                     out);
          return kExitNormal;
        }
        const MergedSweep merged = merge_sweep_parts(parts);
        check_sweep_directory(files, opts.merge_dir);
        files.begin_run();
        write_sweep_files(files, opts.merge_dir, merged.results);
        files.finish();
        put_sweep_line(out, sweep_done_line(merged.results.cases.size(), merged.inputs, merged.runs, opts.merge_dir));
        return kExitNormal;
      },
      [&](bool) {
        try {
          files.finish_or_abandon();
        } catch (const FatalError& e) {
          std::fputs(e.what(), stderr);
        }
      });
}

}  // namespace pyrald
