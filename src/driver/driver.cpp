#include "driver/driver.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "driver/case_loop.h"
#include "driver/deck_check.h"
#include "driver/deck_warnings.h"
#include "driver/explain.h"
#include "driver/options.h"
#include "driver/progress.h"
#include "driver/run_failure.h"
#include "driver/standard_streams.h"
#include "driver/sweep.h"
#include "export/csv_export.h"
#include "export/svg_export.h"
#include "io/fatal.h"
#include "io/reader.h"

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
  if (opts.explain) return explain_deck(opts.files[0], opts.csv_dir, stdout);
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
        run_cases(*st, warnings, [&](const CaseIdentity& id, const RunState& s) {
          if (csv) csv->write_case(id, s);
          // The plot pages of every economic case, also those without plots.
          if (!opts.svg_dir.empty() && id.economics && (s.cc.IECON == 1 || s.cc.IECON == 2))
            write_case_svgs(opts.svg_dir, id.number, s.econ);
          ++done;
          if (!progress) return;
          const auto elapsed = std::chrono::steady_clock::now() - started;
          if (progress->due(elapsed)) progress->draw(done, s.units.deck->position(), elapsed);
        });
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
