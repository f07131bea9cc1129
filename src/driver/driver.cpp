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
#include "driver/options.h"
#include "driver/parallel_cases.h"
#include "driver/progress.h"
#include "driver/run_failure.h"
#include "driver/standard_streams.h"
#include "driver/sweep.h"
#include "econ_analysis/econ.h"
#include "econ_analysis/econ_report.h"
#include "econ_input/inec.h"
#include "export/csv_export.h"
#include "export/svg_export.h"
#include "io/title.h"
#include "io/fatal.h"
#include "io/reader.h"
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

void start_of_run(RunState& st, const std::vector<std::string>& args) {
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

  if (args.empty()) {
    st.write(kConsoleOut, "(A)", "PLEASE ENTER THE OUTPUT FILE NAME : ");
    read_answer(st, st.PLTNAM, "output file name");
  } else {
    st.PLTNAM = args[1];
  }
  st.units.report = OutputUnit::create_new(st.PLTNAM, true, "report file");

  if (args.size() > 2) st.plot_path_arg = args[2];
  st.PLTNAM = kNoPlotFile;
  st.cc.LUSCR = kScratchUnit;
  st.cc.LUOUT = kReportUnit;
  st.cc.LUPLT = kPlotUnit;
}

// Copies the case's records up to its END record to the scratch file and
// echoes them, numbered, to the report. False at the end of the deck.
bool copy_case(RunState& st, DeckWarnings& warnings) {
  InputUnit& deck = *st.units.deck;
  st.units.scratch.rewind_for_writing();
  warnings.case_started();
  const long first_record = deck.record_number() + 1;
  int32_t NREC = 0;
  char INREC[80];
  for (;;) {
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

}  // namespace

std::optional<RunEnd> run_case(RunState& st, CaseIdentity& id, CaseWork work) {
  clear_case_state(st);
  InputUnit& scratch = st.units.in(st.cc.LUSCR);
  if (!read_words(scratch, st.econ.y.ECTITL)) return RunEnd::EmptyCase;
  std::memcpy(id.title, st.econ.y.ECTITL, sizeof id.title);
  TITLE(st.writer, st.cc.LUOUT, st.econ.y.ECTITL);
  INPUT(st);
  if (work == CaseWork::CarriedState && st.cc.IECON <= 0) {
    // The sizing sets defaults that later cases keep; the rest is the case's own.
    if (st.cc.IERR <= 0) COEF1(st.res, st.pat);
    return std::nullopt;
  }
  if (st.cc.IERR <= 0) RESV(st.cc, st.res, st.pat, st.sched);
  OUTR(st.writer, st.cc, st.res, st.pat, st.sched);  // also for a case whose input was incomplete
  if (st.cc.IECON <= 0) return std::nullopt;
  if (!read_words(scratch, st.econ.y.ECTITL)) return RunEnd::NoEconomicTitle;
  const CostLevelFactors factors = INEC(st, st.cc.NPTS);
  ECON(st.writer, st.cc.LUOUT, st.econ, st.er, st.fluid.APIGRV, 1.0f, factors.F1, factors.F2, factors.F3);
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

// The progress line, when the error stream is a terminal and not --quiet.
std::unique_ptr<ProgressLine> make_progress(const RunOptions& opts, const RunState& st) {
  if (opts.quiet || !::isatty(STDERR_FILENO)) return nullptr;
  std::error_code ec;
  const std::filesystem::path deck = st.units.deck->name();
  const long long size = std::filesystem::is_regular_file(deck, ec)
                             ? static_cast<long long>(std::filesystem::file_size(deck, ec))
                             : 0;
  return std::make_unique<ProgressLine>(stderr, ec ? 0 : size);
}

}  // namespace

void run_cases(RunState& st, DeckWarnings& warnings, const AfterCase& after_case,
               const CaseFailed& case_failed, CaseCopyHook* copy_hook, CaseWork work) {
  for (long number = 1;; ++number) {
    if (copy_hook) copy_hook->copying(st);
    const bool copied = copy_case(st, warnings);
    if (copy_hook) copy_hook->copied(st, copied);
    if (!copied) return warnings.run_ended(*st.units.deck, RunEnd::DeckExhausted);
    CaseIdentity id;
    id.number = number;
    std::optional<RunEnd> end;
    try {
      end = run_case(st, id, work);
    } catch (const FatalError& e) {
      if (!case_failed || !case_failed(e, id, st)) throw;
      continue;
    }
    if (end == RunEnd::EmptyCase) return warnings.run_ended(*st.units.deck, *end);
    if (after_case) after_case(id, st);
    if (end) return warnings.run_ended(*st.units.deck, *end);
  }
}

int run_program(const std::vector<std::string>& args) {
  if (!open_closed_standard_streams()) {
    std::fprintf(stderr, "pyrald: /dev/null: cannot open: %s\n", std::strerror(errno));
    return kExitFatal;
  }
  RunOptions opts;
  std::string error;
  if (!parse_options(args, opts, error)) {
    std::fprintf(stderr, "pyrald: %s\n", error.c_str());
    std::fputs(usage_text(), stderr);
    return kExitFatal;
  }
  if (opts.help) return write_info(usage_text());
  if (opts.version) return write_info("pyrald 1.4.0\n");
  // A file-size limit or a closed console pipe must show as a write error,
  // not kill the run unreported.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  if (opts.check) return check_deck(opts.files[0], stdout);
  if (!opts.sweep_dir.empty()) return run_sweep(opts, stdout);

  auto st = std::make_unique<RunState>();
  DeckWarnings warnings;
  auto put_warnings = [&] {
    if (st->units.deck) std::fputs(warnings.text(st->units.deck->name()).c_str(), stderr);
  };
  std::unique_ptr<CsvExport> csv;
  std::unique_ptr<ProgressLine> progress;
  auto close_all = [&](bool quietly) {
    if (progress) progress->clear();  // before any message
    if (csv) csv->close(quietly);
    close_files(*st, quietly);
  };
  const int status = run_reporting_failure(
      [&] {
        if (!opts.csv_dir.empty()) CsvExport::refuse_existing(opts.csv_dir);
        // An SVG file in the way stops the run before any file is opened.
        if (!opts.svg_dir.empty()) prepare_svg_directory(opts.svg_dir);
        start_of_run(*st, opts.files);
        if (!opts.csv_dir.empty()) csv = std::make_unique<CsvExport>(opts.csv_dir);
        progress = make_progress(opts, *st);
        const auto started = std::chrono::steady_clock::now();
        long done = 0;
        const AfterCase after_case = [&](const CaseIdentity& id, const RunState& s) {
          if (csv) csv->write_case(id, s);
          // The plot pages of every economic case, also those without plots.
          if (!opts.svg_dir.empty() && id.economics && (s.cc.IECON == 1 || s.cc.IECON == 2))
            write_case_svgs(opts.svg_dir, id.number, s.econ);
          ++done;
          if (!progress) return;
          const auto elapsed = std::chrono::steady_clock::now() - started;
          if (progress->due(elapsed)) progress->draw(done, s.units.deck->position(), elapsed);
        };
        const unsigned jobs = jobs_for_run(opts.jobs);
        // The CSV tables take each case's figures from the case loop's records.
        if (jobs > 1) run_cases_in_parallel(*st, warnings, after_case, jobs, csv ? CaseWork::Whole : CaseWork::CarriedState);
        else run_cases(*st, warnings, after_case);
        st->write(st->cc.LUOUT, "(1H1)");
        close_all(false);
        return kExitNormal;
      },
      [&](bool fatal_error) {
        close_all(true);
        if (fatal_error) put_warnings();
      });
  if (status != kExitNormal) return status;
  put_warnings();
  std::fputs("\r\nExecution terminated : NORMAL STOP\r\n", stderr);
  return warnings.records_not_run() > 0 ? kExitWarning : kExitNormal;
}

}  // namespace pyrald
