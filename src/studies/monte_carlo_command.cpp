/*
 * Carries a Monte Carlo study from parsed options to files on disk and an exit status. The options
 * become a plan; the plan then runs either as one shard into a part file, or whole into the
 * tables, with an HTML page and a workbook if asked. The checks of the output places come before
 * the run, so that a refusal costs no sampling. The work sits in one callable and the clean-up
 * after a failure in a second; both share the outputs, the sinks and the warnings by reference.
 */
#include "studies/monte_carlo_command.h"

#include <unistd.h>

#include "run/case_loop.h"
#include "run/exit_status.h"
#include "studies/monte_carlo.h"
#include "studies/monte_carlo_shards.h"
#include "studies/study_identity.h"
#include "studies/study_line.h"
#include "run/run_facts.h"
#include "run/run_failure.h"
#include "studies/monte_carlo_files.h"
#include "export/html_study.h"
#include "export/html_study_page.h"
#include "export/monte_carlo_export.h"
#include "export/xlsx_export.h"
#include "export/xlsx_study.h"
#include "io/fatal.h"
#include "io/output_files.h"

namespace pyrald {

int run_monte_carlo_command(const RunOptions& opts, std::FILE* out, const DeckSheets& deck_sheets) {
  MonteCarloPlan plan;
  std::string error;
  // The command line checked the numbers against their limits.
  if (!make_monte_carlo_plan(static_cast<long long>(opts.samples), opts.seed, opts.dists, plan, error) ||
      !add_correlations(opts.correlations, plan, error)) {
    std::fprintf(stderr, "pyrald: %s\ntry 'pyrald --help'\n", error.c_str());  // a usage error
    return kExitFatal;
  }
  plan.jobs = opts.jobs;
  // The progress line is for a person watching: a redirected error stream gets none, even without
  // the quiet option.
  plan.progress = !opts.quiet && ::isatty(STDERR_FILENO);
  DeckWarnings warnings;
  std::string deck_name = opts.files[0];
  OutputFiles outputs;
  outputs.replace(opts.force);
  // Declared outside the work so that the failure handler can reach them, and after outputs, on
  // which both are built, so that they are destroyed before it. They stay null until the whole-run
  // path makes them, hence the handler's tests.
  std::unique_ptr<MonteCarloFiles> files;
  std::unique_ptr<HtmlStudyPage> page;
  const int status = run_reporting_failure(
      [&] {
        outputs.protect(opts.files[0]);
        if (opts.shard_count > 0) {  // --shard I/N: a part of every case's samples, into a part file
          const SweepShard shard{opts.shard_index, opts.shard_count};
          check_monte_carlo_part(outputs, opts.monte_carlo_dir, shard);
          // The range is half-open and counts from 0. plan.samples stays the full N of the study;
          // only the first and end samples narrow the run.
          const SweepTaskRange range = shard_range(static_cast<std::size_t>(plan.samples), shard);
          plan.first_sample = static_cast<long long>(range.first);
          plan.end_sample = static_cast<long long>(range.end);
          // The identity covers what decides the drawn values: deck digest, N, seed, distributions
          // and correlations. The number of threads is left out because it does not change a draw.
          MonteCarloPartSink part(shard, range, plan.samples,
                                  monte_carlo_identity(deck_digest_of_file(opts.files[0]), plan.samples,
                                                       opts.seed, opts.dists, opts.correlations));
          run_monte_carlo(opts.files[0], plan, part, warnings);
          // The rows have been gathered in the sink until here, so a run that throws leaves before
          // any part is written.
          outputs.begin_run();
          const std::string path = write_monte_carlo_part(outputs, opts.monte_carlo_dir, shard, part.text());
          outputs.finish();
          // The message counts samples from 1: a range with first 5 and end 10 reads "samples 6 to
          // 10".
          put_study_line(out, "pyrald: Monte Carlo part " + std::to_string(shard.index) + " of " +
                                  std::to_string(shard.count) + ": samples " + std::to_string(range.first + 1) +
                                  " to " + std::to_string(range.end) + " of " + std::to_string(plan.samples) +
                                  " of each case written to " + path + "\n");
          return kExitNormal;
        }
        check_monte_carlo_directory(outputs, opts.monte_carlo_dir);
        if (!opts.html_dir.empty()) HtmlStudyPage::check(outputs, opts.html_dir);
        if (!opts.xlsx_file.empty()) XlsxExport::check(outputs, opts.xlsx_file);
        outputs.add_manifest(opts.monte_carlo_dir);
        if (!opts.html_dir.empty()) outputs.add_manifest(opts.html_dir);
        outputs.manifest_facts() = run_facts(opts, opts.files[0]);
        files = std::make_unique<MonteCarloFiles>(outputs, opts.monte_carlo_dir, opts.measures.timing);
        if (!opts.html_dir.empty()) {
          page = std::make_unique<HtmlStudyPage>(outputs, opts.html_dir, opts.files[0], "Monte Carlo study",
                                                 monte_carlo_html_headings(opts.measures.timing));
          // This must come before the run, since each case's section is added to the page as that
          // case ends.
          files->show_on(page.get());
        }
        MonteCarloWorkbookTables kept;
        if (!opts.xlsx_file.empty()) files->keep_for_workbook(&kept);
        const long cases = run_monte_carlo(opts.files[0], plan, *files, warnings);
        files->close();
        if (page)
          page->close("Deck " + opts.files[0] + ": " + monte_carlo_html_sub(cases, files->samples_written()),
                      "<p class=\"sub\">Each case's section has the statistics of every outcome over its samples "
                      "(summary.csv) and the charts of its mean DCF.</p>\n");
        // The workbook is built after the run from the tables kept in memory. When there were too
        // many samples to keep, an empty table stands in for them and the note below says so.
        if (!opts.xlsx_file.empty()) {
          XlsxExport workbook(outputs, opts.xlsx_file, opts.measures);
          if (deck_sheets) deck_sheets(workbook);
          add_monte_carlo_sheets(workbook.workbook(), kept.summary, kept.samples_left_out ? TableCells{} : kept.samples);
          workbook.close();
          if (kept.samples_left_out)
            std::fprintf(stderr, "pyrald: note: %s: the Samples sheet is left out: more than %zu samples\n",
                         opts.xlsx_file.c_str(), kWorkbookSamples);
        }
        // The outputs are finished before the study line is printed, so that a failure here goes
        // to the handler and no line announces a completed study.
        outputs.finish();
        put_study_line(out, monte_carlo_done_line(cases, plan.samples, files->samples_written(),
                                                  files->negative_dcf(), opts.monte_carlo_dir));
        return kExitNormal;
      },
      [&](bool fatal_error) {
        // Closing can fail as well. Its error is printed and goes no further, so the status of the
        // first failure stands.
        try {
          if (files) files->close();
          if (page) page->close({}, {}, true);
          outputs.finish_or_abandon();
        } catch (const FatalError& e) {
          std::fputs(e.what(), stderr);
        }
        if (fatal_error) std::fputs(warnings.text(deck_name).c_str(), stderr);
      });
  // A failed run returns here because the handler has already printed the warnings if the error
  // was fatal; going on would print them twice.
  if (status != kExitNormal) return status;
  std::fputs(warnings.text(deck_name).c_str(), stderr);
  return warnings.any() ? kExitWarning : kExitNormal;
}

}  // namespace pyrald
