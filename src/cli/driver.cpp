#include "cli/driver.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "run/case_loop.h"
#include "deck_tools/deck_check.h"
#include "run/deck_warnings.h"
#include "deck_tools/explain.h"
#include "deck_tools/workbook_sheets.h"
#include "studies/monte_carlo_command.h"
#include "cli/option_texts.h"
#include "cli/options.h"
#include "run/parallel_cases.h"
#include "run/progress.h"
#include "run/run_facts.h"
#include "run/run_failure.h"
#include "cli/run_exports.h"
#include "cli/standard_streams.h"
#include "studies/sweep_command.h"
#include "studies/merge_command.h"
#include "export/csv_export.h"
#include "export/html_report.h"
#include "export/svg_export.h"
#include "export/xlsx_export.h"
#include "io/fatal.h"
#include "io/reader.h"
#include "io/stop_signal.h"
#include "platform/console.h"
#include "platform/stop_requests.h"
#include "deck_tools/deck_convert.h"
#include "records/keyword_deck.h"

namespace pyrald {
namespace {

// The threads of a plain run when none are asked for: one per core.
unsigned cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// --help and --version: output that does not reach its reader is an error.
int write_info(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "pyrald: standard output: write failed: %s\n", std::strerror(errno));
    return kExitFatal;
  }
  return kExitNormal;
}

void read_answer(RunState& st, std::string& into, std::string_view prompt_for) {
  if (!read_name(*st.units.console_in, into))
    fail("console input", 0, "end of input at the prompt", {}, prompt_for);
}

// Opens the deck and creates the report. check_outputs sees the report's
// name before it is created: every output target is checked there, so that
// a refused run creates nothing.
void start_of_run(RunState& st, const std::vector<std::string>& args,
                  const std::function<void(const std::string& report)>& check_outputs) {
  st.units.console_out = std::make_unique<OutputUnit>(stdout, "console output", false, false);
  st.units.console_in = std::make_unique<InputUnit>(stdin, "console input", false);
  st.units.scratch = ScratchFile::create();

  if (args.empty()) {
    st.write(kConsoleOut, "(A)", "PLEASE ENTER THE INPUT FILE NAME : ");
    read_answer(st, st.PLTNAM, "input file name");
  } else {
    st.PLTNAM = args[0];
  }
  st.units.deck = open_deck_unit(st.PLTNAM);
  st.units.files.protect(st.PLTNAM);

  if (args.empty()) {
    st.write(kConsoleOut, "(A)", "PLEASE ENTER THE OUTPUT FILE NAME : ");
    read_answer(st, st.PLTNAM, "output file name");
  } else {
    st.PLTNAM = args[1];
  }
  if (args.size() > 2) st.plot_path_arg = args[2];
  check_outputs(st.PLTNAM);
  st.units.report = OutputUnit::create_new(st.units.files, st.PLTNAM, true, "report file");
  st.PLTNAM = kNoPlotFile;
  wire_units(st.cc);
}

// Closes the files in the order of a normal end; closing the report writes
// its final CR LF. After a fatal error a second failure is not reported: the
// first one is.
void close_files(RunState& st, bool quietly) {
  auto close = [quietly](OutputUnit* u) {
    if (!u) return;
    try {
      u->close();
    } catch (const FatalError&) {
      if (!quietly) throw;
    }
  };
  close(st.units.plot.get());
  if (st.units.deck) st.units.deck->close();
  close(st.units.report.get());
  st.units.scratch.close();
}

// After a failure: the exports are removed; a run that has begun keeps its
// report and plot file (replacements renamed over their old files); a
// refusal before that leaves nothing.
void end_outputs_after_failure(OutputFiles& files) {
  try {
    files.finish_or_abandon();
  } catch (const FatalError& e) {
    std::fputs(e.what(), stderr);  // the new file is kept under the name it gives
  }
}

// --xlsx: the workbook's Inputs sheet reads the deck a second time, which a
// FIFO or a device cannot give.
void check_workbook(const OutputFiles& files, const std::string& path, const std::string& deck) {
  XlsxExport::check(files, path);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(deck, ec))
    fail(deck, 0, "is not a regular file: the workbook's Inputs sheet reads the deck again", {}, "input deck");
}

// The progress line, when the error stream is a terminal and not --quiet.
std::unique_ptr<ProgressLine> make_progress(const RunOptions& opts, const RunState& st,
                                           const ProgressClock& clock) {
  if (opts.quiet || !::isatty(STDERR_FILENO)) return nullptr;
  std::error_code ec;
  const std::filesystem::path deck = st.units.deck->name();
  const long long size = std::filesystem::is_regular_file(deck, ec)
                             ? static_cast<long long>(std::filesystem::file_size(deck, ec))
                             : 0;
  return std::make_unique<ProgressLine>(stderr, ec ? 0 : size, clock);
}

// A mode beyond the plain run (--check, --explain, a study, a merge, a
// deck conversion): its exit status; nothing for a plain run.
std::optional<int> run_other_mode(const RunOptions& opts) {
  if (opts.check) return check_deck(opts.files[0], stdout);
  if (opts.explain) return explain_deck(opts.files[0], opts.csv_dir, opts.force, stdout, opts.command_line);
  const DeckSheets deck_sheets = [&](XlsxExport& workbook) { write_deck_sheets(workbook, opts.files[0]); };
  if (!opts.sweep_dir.empty()) return run_sweep(opts, stdout, deck_sheets);
  if (!opts.monte_carlo_dir.empty()) return run_monte_carlo_command(opts, stdout, deck_sheets);
  if (!opts.merge_dir.empty()) return run_merge(opts, stdout);
  if (opts.to_keywords || opts.to_cards)
    return convert_deck_command(opts.files[0], opts.files.size() > 1 ? opts.files[1] : std::string(),
                                opts.to_keywords ? DeckForm::Keywords : DeckForm::Cards, opts.force, stdout);
  return std::nullopt;
}

// The plain run: every case of the deck into the report (and the plot
// file), with the exports asked for.
int run_plain(const RunOptions& opts, const ProgressClock& clock) {
  auto st = std::make_unique<RunState>();
  OutputFiles& files = st->units.files;
  files.replace(opts.force);
  DeckWarnings warnings;
  auto put_warnings = [&] {
    if (st->units.deck) std::fputs(warnings.text(st->units.deck->name()).c_str(), stderr);
  };
  std::unique_ptr<CsvExport> csv;
  std::unique_ptr<HtmlReport> html;
  std::unique_ptr<XlsxExport> xlsx;
  std::unique_ptr<ProgressLine> progress;
  auto close_all = [&](bool quietly) {
    if (progress) progress->clear();  // before any message
    if (csv) csv->close(quietly);
    if (html) html->close(quietly);
    // After a failure the workbook is not written: its temporary file goes.
    if (xlsx && !quietly) xlsx->close();
    xlsx.reset();
    close_files(*st, quietly);
  };
  // Every output this run can name before it starts, before any is created;
  // the checks also refuse a name given to two of them.
  auto check_outputs = [&](const std::string& report) {
    files.check_file(report, "report file");
    if (st->plot_path_arg) files.check_file(*st->plot_path_arg, "plot file");
    if (!opts.csv_dir.empty()) CsvExport::refuse_existing(files, opts.csv_dir);
    if (!opts.svg_dir.empty()) check_svg_directory(files, opts.svg_dir);
    if (!opts.html_dir.empty()) HtmlReport::check(files, opts.html_dir);
    if (!opts.xlsx_file.empty()) check_workbook(files, opts.xlsx_file, st->units.deck->name());
    for (const std::string* dir : {&opts.csv_dir, &opts.svg_dir, &opts.html_dir})
      if (!dir->empty()) files.add_manifest(*dir);
  };
  const int status = run_reporting_failure(
      [&] {
        start_of_run(*st, opts.files, check_outputs);
        files.manifest_facts() = run_facts(opts, st->units.deck->name());
        if (!opts.csv_dir.empty()) csv = std::make_unique<CsvExport>(files, opts.csv_dir, opts.measures, opts.units);
        if (!opts.svg_dir.empty()) prepare_svg_directory(files, opts.svg_dir);
        if (!opts.html_dir.empty())
          html = std::make_unique<HtmlReport>(files, opts.html_dir, st->units.deck->name(), opts.measures.timing,
                                              opts.base_case, opts.units);
        if (!opts.xlsx_file.empty()) xlsx = std::make_unique<XlsxExport>(files, opts.xlsx_file, opts.measures, opts.units);
        files.begin_run();
        progress = make_progress(opts, *st, clock);
        long done = 0;
        const AfterCase after_case = [&](const CaseIdentity&, const RunState& s) {
          ++done;
          if (progress) progress->case_done(done, s.units.deck->position());
        };
        // Each case's exports are made by the thread that runs it and
        // written after its report pages, in deck order.
        const CaseExports exports = plain_run_exports(csv.get(), html.get(), xlsx.get(), files, opts.svg_dir,
                                                      opts.measures.timing, opts.units);
        const unsigned jobs = opts.jobs > 0 ? static_cast<unsigned>(opts.jobs) : cores();
        if (jobs > 1) run_cases_in_parallel(*st, warnings, after_case, jobs, true, nullptr, exports);
        else run_cases(*st, warnings, with_exports(after_case, exports));
        st->write(st->cc.LUOUT, "(1H1)");
        if (xlsx) xlsx->write_inputs(explained_inputs(st->units.deck->name()));
        close_all(false);
        files.finish();
        return kExitNormal;
      },
      [&](bool fatal_error) {
        close_all(true);
        end_outputs_after_failure(files);
        if (fatal_error) put_warnings();
      });
  if (status != kExitNormal) return status;
  put_warnings();
  // The page is whole but for its comparison: part of the work asked for is missing.
  const bool no_comparison = html && !html->base_warning().empty();
  if (no_comparison) std::fprintf(stderr, "pyrald: warning: %s\n", html->base_warning().c_str());
  std::fputs("\r\nExecution terminated : NORMAL STOP\r\n", stderr);
  return warnings.any() || no_comparison ? kExitWarning : kExitNormal;
}

}  // namespace

int run_program(const std::vector<std::string>& args, const ProgressClock& clock) {
  if (!open_closed_standard_streams()) {
    std::fprintf(stderr, "pyrald: %s: cannot open: %s\n", platform::null_device(), std::strerror(errno));
    return kExitFatal;
  }
  RunOptions opts;
  std::string error;
  if (!parse_options(args, opts, error)) {
    std::fprintf(stderr, "pyrald: %s\ntry 'pyrald --help'\n", error.c_str());
    return kExitFatal;
  }
  opts.command_line.push_back("pyrald");
  opts.command_line.insert(opts.command_line.end(), args.begin(), args.end());
  // A file-size limit or a closed pipe (also for --help and --version) must
  // show as a write error, not kill the run unreported.
  platform::ignore_write_signals();
  if (opts.help) return write_info(usage_text());
  if (opts.version) return write_info("pyrald " PYRALD_VERSION "\n");
  if (!opts.xlsx_file.empty() && opts.shard_count > 0) {
    std::fputs("pyrald: --xlsx does not go with --shard: a part holds no whole study\ntry 'pyrald --help'\n", stderr);
    return kExitFatal;
  }
  if (!opts.xlsx_file.empty() && !XlsxWorkbook::available()) {
    std::fputs("pyrald: --xlsx: this build has no workbook writer (it was built without libxlsxwriter)\n", stderr);
    return kExitFatal;
  }
  install_stop_handlers();
  if (const std::optional<int> status = run_other_mode(opts)) return *status;
  return run_plain(opts, clock);
}

}  // namespace pyrald
