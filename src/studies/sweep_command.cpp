/*
 * Takes a sweep from its options to its files, its line and its exit status. The --vary texts are
 * parsed first; then, inside run_reporting_failure, the targets are checked, the deck is swept in
 * memory and the results are written, either as one part file or as the sweep directory with its
 * optional page and workbook. The computation and the output files are declared outside the two
 * lambdas because the failure handler needs them too, and the closing warnings and notes are read
 * from the same computation.
 */
#include "studies/sweep_command.h"

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/exit_status.h"
#include "run/progress.h"
#include "run/run_facts.h"
#include "run/run_failure.h"
#include "studies/sweep.h"
#include "studies/sweep_plan.h"
#include "studies/sweep_shards.h"
#include "studies/study_identity.h"
#include "studies/study_line.h"
#include "studies/worker_pool.h"
#include "export/html_study.h"
#include "export/html_study_page.h"
#include "export/sweep_export.h"
#include "export/xlsx_export.h"
#include "export/xlsx_study.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "io/reader.h"
#include "records/keyword_deck.h"

namespace pyrald {

int run_sweep(const RunOptions& opts, std::FILE* out, const DeckSheets& deck_sheets) {
  std::vector<SweptInput> plan;
  std::string error;
  if (!parse_sweep_plan(opts.vary, plan, error)) {  // a usage error, as the option parser's are
    std::fprintf(stderr, "pyrald: %s\ntry 'pyrald --help'\n", error.c_str());
    return kExitFatal;
  }
  const bool sharded = opts.shard_count > 0;
  const SweepShard shard = sharded ? SweepShard{opts.shard_index, opts.shard_count} : SweepShard{};
  SweepComputation sweep;
  OutputFiles files;
  files.replace(opts.force);
  const int status = run_reporting_failure(
      [&] {
        files.protect(opts.files[0]);
        // Checked before compute_sweep, so that a target in the way is reported before time goes
        // into the runs.
        if (sharded)
          check_sweep_part(files, opts.sweep_dir, shard);
        else
          check_sweep_directory(files, opts.sweep_dir);
        if (!opts.html_dir.empty()) HtmlStudyPage::check(files, opts.html_dir);
        if (!opts.xlsx_file.empty()) XlsxExport::check(files, opts.xlsx_file);
        if (!sharded) {
          files.add_manifest(opts.sweep_dir);
          if (!opts.html_dir.empty()) files.add_manifest(opts.html_dir);
          files.manifest_facts() = run_facts(opts, opts.files[0]);
        }
        // As a plain run has it: on a terminal only, and not with --quiet.
        std::unique_ptr<ProgressLine> progress;
        if (!opts.quiet && ::isatty(STDERR_FILENO)) progress = std::make_unique<ProgressLine>(stderr, 0);
        // Built from the deck's digest and the --vary texts but not from the shard, so the parts
        // of one sweep carry the same identity.
        const StudyIdentity study = sweep_identity(deck_digest_of_file(opts.files[0]), opts.vary);
        compute_sweep(open_deck_unit(opts.files[0]), plan, opts.jobs, shard, sweep,
                      progress.get());
        // Ended before the files are written rather than at the end of the lambda; when a run
        // throws, unwinding ends it before the failure is handled.
        progress.reset();
        files.begin_run();
        if (sharded) {
          const std::string line = write_sweep_part(files, opts.sweep_dir, shard, sweep, study);
          // Finished before the line is printed, so a failure here leaves no line claiming a
          // written part.
          files.finish();
          put_study_line(out, line);
          return kExitNormal;
        }
        // The charts are made on the run's threads, now free.
        const ParallelFor on_threads = [&](std::size_t n, const std::function<void(std::size_t)>& make) {
          for_each_in_parallel(n, opts.jobs, make);
        };
        write_sweep_files(files, opts.sweep_dir, sweep.results, opts.measures.timing, on_threads);
        if (!opts.html_dir.empty())
          write_sweep_html(files, opts.html_dir, opts.files[0], sweep.results, opts.measures.timing);
        if (!opts.xlsx_file.empty()) {
          XlsxExport workbook(files, opts.xlsx_file, opts.measures);
          // An empty callback is skipped, and the workbook then gets the sweep sheet without the
          // deck's own.
          if (deck_sheets) deck_sheets(workbook);
          add_sweep_sheet(workbook.workbook(), sweep.results, opts.measures.timing);
          workbook.close();
        }
        files.finish();
        put_study_line(out, sweep_done_line(sweep.results.cases.size(), plan.size(), sweep.total_runs, opts.sweep_dir));
        return kExitNormal;
      },
      [&](bool fatal_error) {
        // Caught here so that a second failure, in the clean-up, still lets the warnings below go
        // out.
        try {
          files.finish_or_abandon();
        } catch (const FatalError& e) {
          std::fputs(e.what(), stderr);
        }
        // A varied run's failure is reported alone: the base run's warnings do not stand before it.
        if (fatal_error && !sweep.base_done) std::fputs(sweep.warnings.text(sweep.deck_name).c_str(), stderr);
      });
  if (status != kExitNormal) return status;
  std::fputs(sweep.warnings.text(sweep.deck_name).c_str(), stderr);
  // Notes, no warnings: the status stays.
  for (const SweepCase& c : sweep.results.cases)
    for (const SweepSeries& s : c.inputs)
      if (!s.no_effect.empty())
        std::fprintf(stderr, "pyrald: note: case %ld: %s has no effect (%s); the charts leave it out\n", c.number,
                     s.label.c_str(), s.no_effect.c_str());
  // The warnings come from the base run, and they alone turn a finished sweep's status into
  // kExitWarning.
  return sweep.warnings.any() ? kExitWarning : kExitNormal;
}

}  // namespace pyrald
