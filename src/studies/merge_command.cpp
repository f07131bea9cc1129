/*
 * Joins the part files of one sharded study and prints its study line. The given directories are
 * searched for both kinds of part, exactly one kind must turn up, and that kind picks the merge
 * that writes the output.
 */
#include "studies/merge_command.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "run/exit_status.h"
#include "run/run_facts.h"
#include "run/run_failure.h"
#include "studies/monte_carlo_shards.h"
#include "studies/part_files.h"
#include "studies/part_merge.h"
#include "studies/study_line.h"
#include "studies/sweep_shards.h"
#include "io/fatal.h"
#include "io/output_files.h"

namespace pyrald {

int run_merge(const RunOptions& opts, std::FILE* out) {
  // Declared outside the body so that the failure callback can still close the files after the
  // body has thrown.
  OutputFiles files;
  files.replace(opts.force);
  return run_reporting_failure(
      [&] {
        const auto sweep_parts = read_part_files(opts.files, sweep_part_format().prefix);
        const auto mc_parts = read_part_files(opts.files, monte_carlo_part_format().prefix);
        if (sweep_parts.empty() && mc_parts.empty())
          fail(opts.files.front(), 0, "no part files (sweep-part-I-of-N.csv, monte-carlo-part-I-of-N.csv)", {},
               "part directory");
        if (!sweep_parts.empty() && !mc_parts.empty())
          fail(opts.files.front(), 0, "parts of a sweep and of a Monte Carlo run: merge them one at a time", {},
               "part directory");
        // The empty deck name leaves the deck entry out of the facts.
        files.manifest_facts() = run_facts(opts, "");
        // Just one list is non-empty by now, so an empty mc_parts means a sweep.
        const std::unique_ptr<PartMerge> merge = mc_parts.empty() ? sweep_merge(opts.measures.timing)
                                                                       : monte_carlo_merge(opts.measures.timing);
        put_study_line(out, merge_parts(*merge, mc_parts.empty() ? sweep_parts : mc_parts, files, opts.merge_dir));
        return kExitNormal;
      },
      [&](bool) {
        // This runs inside a catch handler, whose sibling handlers would not catch a FatalError
        // thrown here. It is printed instead, ahead of the message of the failure that stopped the
        // merge, and the exit status stays that of the first failure.
        try {
          files.finish_or_abandon();
        } catch (const FatalError& e) {
          std::fputs(e.what(), stderr);
        }
      });
}

}  // namespace pyrald
