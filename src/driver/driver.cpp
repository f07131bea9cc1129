#include "driver/driver.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "combustion/pattern_report.h"
#include "combustion/pattern_sizing.h"
#include "driver/deck_check.h"
#include "driver/deck_warnings.h"
#include "driver/monte_carlo.h"
#include "driver/options.h"
#include "driver/parallel_cases.h"
#include "driver/progress.h"
#include "driver/run_failure.h"
#include "driver/standard_streams.h"
#include "driver/sweep.h"
#include "driver/merge_command.h"
#include "driver/sweep_shards.h"
#include "econ_analysis/econ.h"
#include "econ_analysis/econ_report.h"
#include "econ_input/inec.h"
#include "export/csv_export.h"
#include "export/html_report.h"
#include "export/svg_export.h"
#include "io/title.h"
#include "io/fatal.h"
#include "io/reader.h"
#include "io/stop_signal.h"
#include "plot/plotit.h"
#include "reservoir/reservoir_input.h"

namespace pyrald {
namespace {

// --help and --version: output that does not reach its reader is an error.
int write_info(const char* text) {
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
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
  st.units.deck = InputUnit::open_old(st.PLTNAM, "input deck");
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
  st.cc.LUSCR = kScratchUnit;
  st.cc.LUOUT = kReportUnit;
  st.cc.LUPLT = kPlotUnit;
}

// A stop signal ends the run between deck records, naming the last record
// read and the case it belongs to.
void stop_at_record(const InputUnit& deck, long case_number, bool in_case) {
  if (stop_signal() == 0) return;
  std::string head = deck.name();
  if (deck.record_number() > 0) head += " record " + std::to_string(deck.record_number());
  const std::string where = in_case           ? "in case " + std::to_string(case_number)
                            : case_number > 1 ? "after case " + std::to_string(case_number - 1)
                                              : std::string("before case 1");
  stop_if_signalled(where, head);
}

// Copies the case's records up to its END record to the scratch file and
// echoes them, numbered, to the report. False at the end of the deck.
bool copy_case_records(RunState& st, DeckWarnings& warnings, long case_number) {
  InputUnit& deck = *st.units.deck;
  st.units.scratch.rewind_for_writing();
  warnings.case_started();
  const long first_record = deck.record_number() + 1;
  int32_t NREC = 0;
  char INREC[80];
  for (;;) {
    stop_at_record(deck, case_number, NREC > 0);
    if (!read_words(deck, INREC)) return false;
    warnings.deck_record(deck, std::string_view(INREC, 80));
    if (NREC == 0) st.write(st.cc.LUOUT, "(1H1/10X,15HINPUT DECK ECHO/10X,15(1H-))");
    ++NREC;
    st.write(st.cc.LUOUT, "(1X,I4,2X,20A4)", NREC, words(INREC));
    if (std::memcmp(INREC, "END ", 4) == 0) break;
    st.write(st.cc.LUSCR, "(20A4)", words(INREC));
  }
  st.units.scratch.rewind_for_reading();
  // A read error in the copy names the deck record it came from.
  st.units.scratch.in->set_origin(deck.name(), first_record - 1);
  return true;
}

// A scratch file that cannot be written names the deck record being copied.
bool copy_case(RunState& st, DeckWarnings& warnings, long case_number) {
  try {
    return copy_case_records(st, warnings, case_number);
  } catch (const FatalError& e) {
    const std::string& scratch = st.units.scratch.out->name();
    if (e.parts().file != scratch) throw;
    fail(st.units.deck->name(), st.units.deck->record_number(),
         "cannot be copied to the " + scratch + ": " + e.parts().problem);
  }
}

}  // namespace

std::optional<RunEnd> run_case_pattern(RunState& st, CaseIdentity& id) {
  clear_case_state(st);
  InputUnit& scratch = st.units.in(st.cc.LUSCR);
  if (!read_words(scratch, st.econ.y.ECTITL)) return RunEnd::EmptyCase;
  std::memcpy(id.title, st.econ.y.ECTITL, sizeof id.title);
  TITLE(st.writer, st.cc.LUOUT, st.econ.y.ECTITL);
  INPUT(st);
  if (st.cc.IERR <= 0) RESV(st.cc, st.res, st.pat, st.sched);
  OUTR(st.writer, st.cc, st.res, st.pat, st.sched);  // also for a case whose input was incomplete
  return std::nullopt;
}

std::optional<RunEnd> run_case_analysis(RunState& st, CaseIdentity& id, const BeforeAnalysis& before_analysis) {
  if (!read_words(st.units.in(st.cc.LUSCR), st.econ.y.ECTITL)) return RunEnd::NoEconomicTitle;
  const CostLevelFactors factors = INEC(st, st.cc.NPTS);
  if (before_analysis) before_analysis(st, factors);
  analyse_case_economics(st, factors);
  id.economics = true;
  return std::nullopt;
}

void analyse_case_economics(RunState& st, const CostLevelFactors& factors) {
  ECON(st.writer, st.cc.LUOUT, st.econ, st.er, st.fluid.APIGRV, 1.0f, factors.F1, factors.F2, factors.F3);
}

std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id) {
  if (std::optional<RunEnd> end = run_case_pattern(st, id)) return end;
  if (st.cc.IECON <= 0) return std::nullopt;
  if (std::optional<RunEnd> end = run_case_analysis(st, id)) return end;
  id.economics = false;  // until its pages are written
  OUTE(st.writer, st.cc.LUOUT, st.econ, st.er);
  if (st.cc.IECON == 2) PLOTIT(st.writer, st.cc.LUPLT, st.econ, kYears);
  id.economics = true;
  return std::nullopt;
}

namespace {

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

// Whether two names reach the same file (or would, once created).
bool same_path(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  // From the absolute names: a relative name of which nothing exists yet
  // would stay relative.
  const std::filesystem::path ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ea);
  const std::filesystem::path cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b), eb);
  return !ea && !eb && ca.lexically_normal() == cb.lexically_normal();
}

// After a failure: a run that has begun keeps what it wrote (replacements
// renamed over their old files); a refusal before that leaves nothing.
void end_outputs_after_failure(OutputFiles& files) {
  try {
    files.finish_or_abandon();
  } catch (const FatalError& e) {
    std::fputs(e.what(), stderr);  // the new file is kept under the name it gives
  }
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

}  // namespace

void run_cases(RunState& st, DeckWarnings& warnings, const AfterCase& after_case,
               const CaseFailed& case_failed, CaseCopyHook* copy_hook) {
  for (long number = 1;; ++number) {
    if (copy_hook) copy_hook->copying(st);
    const bool copied = copy_case(st, warnings, number);
    if (copy_hook) copy_hook->copied(st, copied);
    if (!copied) return warnings.run_ended(*st.units.deck, RunEnd::DeckExhausted);
    CaseIdentity id;
    id.number = number;
    std::optional<RunEnd> end;
    OutputUnit& report = st.units.out(st.cc.LUOUT);
    const long non_finite_before = report.non_finite();
    try {
      end = run_case(st, id);
    } catch (const FatalError& e) {
      if (!case_failed || !case_failed(e, id, st)) throw;
      continue;
    }
    if (end == RunEnd::EmptyCase) return warnings.run_ended(*st.units.deck, *end);
    if (!end) warnings.case_read(st.units.in(st.cc.LUSCR).record_number(), st.cc.IECON);
    if (report.non_finite() != non_finite_before) warnings.non_finite_results();
    if (after_case) after_case(id, st);
    if (end) return warnings.run_ended(*st.units.deck, *end);
  }
}

int run_program(const std::vector<std::string>& args, const ProgressClock& clock) {
  if (!open_closed_standard_streams()) {
    std::fprintf(stderr, "pyrald: /dev/null: cannot open: %s\n", std::strerror(errno));
    return kExitFatal;
  }
  RunOptions opts;
  std::string error;
  if (!parse_options(args, opts, error)) {
    std::fprintf(stderr, "pyrald: %s\ntry 'pyrald --help'\n", error.c_str());
    return kExitFatal;
  }
  // A file-size limit or a closed pipe (also for --help and --version) must
  // show as a write error, not kill the run unreported.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  if (opts.help) return write_info(usage_text());
  if (opts.version) return write_info("pyrald " PYRALD_VERSION "\n");
  install_stop_handlers();
  if (opts.check) return check_deck(opts.files[0], stdout);
  if (!opts.sweep_dir.empty()) return run_sweep(opts, stdout);
  if (!opts.monte_carlo_dir.empty()) return run_monte_carlo_command(opts, stdout);
  if (!opts.merge_dir.empty()) return run_merge(opts, stdout);

  auto st = std::make_unique<RunState>();
  OutputFiles& files = st->units.files;
  files.replace(opts.force);
  DeckWarnings warnings;
  auto put_warnings = [&] {
    if (st->units.deck) std::fputs(warnings.text(st->units.deck->name()).c_str(), stderr);
  };
  std::unique_ptr<CsvExport> csv;
  std::unique_ptr<HtmlReport> html;
  std::unique_ptr<ProgressLine> progress;
  auto close_all = [&](bool quietly) {
    if (progress) progress->clear();  // before any message
    if (csv) csv->close(quietly);
    if (html) html->close(quietly);
    close_files(*st, quietly);
  };
  // Every output this run can name before it starts, before any is created.
  auto check_outputs = [&](const std::string& report) {
    files.check_file(report, "report file");
    if (st->plot_path_arg) {
      files.check_file(*st->plot_path_arg, "plot file");
      if (same_path(*st->plot_path_arg, report))
        fail(*st->plot_path_arg, 0, "is also the report file", {}, "plot file");
    }
    if (!opts.csv_dir.empty()) CsvExport::refuse_existing(files, opts.csv_dir);
    if (!opts.svg_dir.empty()) check_svg_directory(files, opts.svg_dir);
    if (!opts.html_dir.empty()) HtmlReport::check(files, opts.html_dir);
  };
  const int status = run_reporting_failure(
      [&] {
        start_of_run(*st, opts.files, check_outputs);
        if (!opts.csv_dir.empty()) csv = std::make_unique<CsvExport>(files, opts.csv_dir);
        if (!opts.svg_dir.empty()) prepare_svg_directory(files, opts.svg_dir);
        if (!opts.html_dir.empty())
          html = std::make_unique<HtmlReport>(files, opts.html_dir, st->units.deck->name());
        files.begin_run();
        progress = make_progress(opts, *st, clock);
        long done = 0;
        const AfterCase after_case = [&](const CaseIdentity& id, const RunState& s) {
          if (csv) csv->write_case(id, s);
          // Every case's charts; the plot pages of every economic case, also
          // those without plots.
          if (!opts.svg_dir.empty()) write_case_svgs(files, opts.svg_dir, id, s);
          if (html) html->write_case(id, s);
          ++done;
          if (progress) progress->case_done(done, s.units.deck->position());
        };
        // One thread unless asked: the case loop itself still computes every
        // case, so more threads gain only the formatting.
        const unsigned jobs = opts.jobs > 0 ? static_cast<unsigned>(opts.jobs) : 1u;
        if (jobs > 1) run_cases_in_parallel(*st, warnings, after_case, jobs);
        else run_cases(*st, warnings, after_case);
        st->write(st->cc.LUOUT, "(1H1)");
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
  std::fputs("\r\nExecution terminated : NORMAL STOP\r\n", stderr);
  return warnings.any() ? kExitWarning : kExitNormal;
}

}  // namespace pyrald
