/*
 * Runs a deck, or a sweep over it, for an embedding program and hands the ending back as an
 * outcome instead of an exit. run_embedded opens and checks the files, passes each finished case
 * to the exports asked for, then closes the files and lets OutputFiles finish. sweep_embedded
 * computes the whole sweep in memory and then either writes its files or returns one shard as
 * text. Both work inside embedded_call, whose second function cleans up or picks the warnings
 * after an exception, so what it needs is declared outside the body.
 */
#include "embed/embedded_run.h"

#include <functional>
#include <memory>

#include "run/deck_warnings.h"
#include "embed/embedded_failure.h"
#include "embed/embedded_merge.h"
#include "run/case_loop.h"
#include "run/exit_status.h"
#include "run/run_facts.h"
#include "studies/sweep.h"
#include "studies/sweep_plan.h"
#include "studies/sweep_shards.h"
#include "studies/study_identity.h"
#include "studies/worker_pool.h"
#include "export/csv_export.h"
#include "export/svg_export.h"
#include "export/xlsx_export.h"
#include "export/sweep_export.h"
#include "io/output_files.h"
#include "io/sha256.h"
#include "records/case_identity.h"
#include "records/keyword_deck.h"

namespace pyrald {
namespace {

std::unique_ptr<InputUnit> open_deck(const DeckSource& deck) {
  if (deck.text) return InputUnit::from_string(deck.name, card_text_of(deck.name, *deck.text));
  return open_deck_unit(deck.name);
}

// The files of a run whose names are all given: the console is never asked.
// Every output is checked before the report is created, as a command-line run
// checks them.
void open_run_files(RunState& st, const DeckSource& deck, const EmbeddedRunFiles& files) {
  OutputFiles& out = st.units.files;
  out.replace(files.force);
  st.units.console_out = OutputUnit::discarding("console output");
  st.units.console_in = InputUnit::from_string("console input", "");
  st.units.scratch = ScratchFile::create();
  st.units.deck = open_deck(deck);
  // A deck given as text has a name only for messages, so there is no file to protect.
  if (!deck.text) out.protect(deck.name);
  st.plot_path_arg = files.plot;
  out.check_file(files.report, "report file");
  out.check_file(files.plot, "plot file");
  if (!files.csv_dir.empty()) CsvExport::refuse_existing(out, files.csv_dir);
  if (!files.svg_dir.empty()) check_svg_directory(out, files.svg_dir);
  if (!files.xlsx.empty()) XlsxExport::check(out, files.xlsx);
  RunOptions asked;
  asked.csv_dir = files.csv_dir;
  asked.svg_dir = files.svg_dir;
  asked.xlsx_file = files.xlsx;
  asked.force = files.force;
  asked.units = files.units;
  // Manifests belong to export directories; the report, the plot and the workbook get none.
  for (const std::string* dir : {&files.csv_dir, &files.svg_dir})
    if (!dir->empty()) out.add_manifest(*dir);
  out.manifest_facts() = run_facts(asked, deck.name, deck.text);
  st.units.report = OutputUnit::create_new(out, files.report, true, "report file");
  st.PLTNAM = kNoPlotFile;
  st.cc.LUSCR = kScratchUnit;
  st.cc.LUOUT = kReportUnit;
  st.cc.LUPLT = kPlotUnit;
}

// Closes the files in the order of a normal end; after a fatal error a second
// failure is not reported: the first one is.
void close_run_files(RunState& st, CsvExport* csv, bool quietly) {
  // Only FatalError is held back, and only when quiet; any other exception passes through. If a
  // normal close throws, run_embedded calls close_run_files again quietly, so each close here must
  // bear being called a second time.
  auto guarded = [quietly](auto&& close) {
    try {
      close();
    } catch (const FatalError&) {
      if (!quietly) throw;
    }
  };
  if (csv) guarded([&] { csv->close(quietly); });
  // The units are tested because open_run_files may have thrown before it made them.
  if (st.units.plot) guarded([&] { st.units.plot->close(); });
  if (st.units.deck) st.units.deck->close();
  if (st.units.report) guarded([&] { st.units.report->close(); });
  st.units.scratch.close();
}

}  // namespace

EmbeddedOutcome run_embedded(const DeckSource& deck, const EmbeddedRunFiles& files) {
  EmbeddedOutcome out;
  // The output files live inside the run state. csv and xlsx are built on them and declared later,
  // so they are destroyed first.
  auto st = std::make_unique<RunState>();
  OutputFiles& outputs = st->units.files;
  DeckWarnings warnings;
  std::unique_ptr<CsvExport> csv;
  std::unique_ptr<XlsxExport> xlsx;
  embedded_call(
      out, outputs,
      [&] {
        open_run_files(*st, deck, files);
        if (!files.csv_dir.empty()) csv = std::make_unique<CsvExport>(outputs, files.csv_dir, MeasureSettings{}, files.units);
        if (!files.svg_dir.empty()) prepare_svg_directory(outputs, files.svg_dir);
        if (!files.xlsx.empty()) xlsx = std::make_unique<XlsxExport>(outputs, files.xlsx, MeasureSettings{}, files.units);
        // Comes after every check and after the exports are set up, so a refusal happens before
        // the run begins.
        outputs.begin_run();
        run_cases(*st, warnings, [&](const CaseIdentity& id, const RunState& s) {
          if (csv) csv->write_case(id, s);
          if (!files.svg_dir.empty()) write_case_svgs(outputs, files.svg_dir, id, s, FlowTiming::end, files.units);
          if (xlsx) xlsx->write_case(id, s);
        });
        // A Fortran format that writes the single character 1, the carriage control for a new
        // page, as the report's last record.
        st->write(st->cc.LUOUT, "(1H1)");
        // The inputs are asked for only now, after the last case, and only if there is a workbook
        // to hold them.
        if (xlsx && files.inputs) xlsx->write_inputs(files.inputs());
        if (xlsx) xlsx->close();
        // Once released here, the workbook is out of reach of the cleanup below, should a later
        // close or finish fail.
        xlsx.reset();
        close_run_files(*st, csv.get(), false);
        outputs.finish();
      },
      [&](bool fatal) {
        xlsx.reset();  // not written: its temporary file goes
        close_run_files(*st, csv.get(), true);
        if (fatal && st->units.deck) out.warnings = warnings.text(st->units.deck->name());
      });
  // The test guards the argument as well: after an early failure units.deck may be null, while a
  // normal end means it was opened.
  if (out.status == kExitNormal) end_with_warnings(out, warnings, st->units.deck->name());
  return out;
}

EmbeddedOutcome sweep_embedded(const DeckSource& deck, const std::vector<std::string>& vary, int jobs,
                               SweepShard shard, const std::string& dir, std::string* part, bool force) {
  std::vector<SweptInput> plan;
  std::string error;
  if (!parse_sweep_plan(vary, plan, error)) return refused(error);
  EmbeddedOutcome out;
  // Kept outside the body because the failure handler reads its base_done flag, warnings and deck
  // name after an exception.
  SweepComputation sweep;
  OutputFiles files;
  files.replace(force);
  embedded_call(
      out, files,
      [&] {
        if (!deck.text) files.protect(deck.name);
        if (!part) {
          check_sweep_directory(files, dir);
          RunOptions asked;
          asked.sweep_dir = dir;
          asked.vary = vary;
          asked.jobs = jobs;
          asked.force = force;
          files.add_manifest(dir);
          files.manifest_facts() = run_facts(asked, deck.name, deck.text);
        }
        // All runs are done before begin_run, so a sweep that fails while computing has written no
        // result files.
        compute_sweep(open_deck(deck), plan, jobs, shard, sweep);
        if (part) {
          *part = sweep_part_text(
              shard, sweep, sweep_identity(deck.text ? sha256_hex(*deck.text) : deck_digest_of_file(deck.name), vary));
          return;
        }
        files.begin_run();
        // The writer gets its parallel loop from here, so its files are made with the same jobs
        // setting as the runs. Calls of make may overlap and must not depend on their order.
        write_sweep_files(files, dir, sweep.results, FlowTiming::end,
                          [&](std::size_t n, const std::function<void(std::size_t)>& make) {
                            for_each_in_parallel(n, jobs, make);
                          });
        files.finish();
        out.message = sweep_done_line(sweep.results.cases.size(), plan.size(), sweep.total_runs, dir);
      },
      // A varied run's failure is told alone: the base run's warnings do not stand before it.
      [&](bool fatal) {
        if (fatal && !sweep.base_done) out.warnings = sweep.warnings.text(sweep.deck_name);
      });
  // Needs no test of the status, unlike run_embedded: the deck name is held in sweep, and the call
  // itself returns at once after a failure.
  end_with_warnings(out, sweep.warnings, sweep.deck_name);
  return out;
}

EmbeddedOutcome merge_embedded(const std::vector<std::pair<std::string, std::string>>& parts,
                               const std::string& dir, bool force) {
  // The sweep's own merge kind is all that sets this apart from the Monte Carlo merge.
  return merge_parts_embedded(*sweep_merge(), parts, dir, force);
}

}  // namespace pyrald
