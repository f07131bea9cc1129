/*
 * Turns the results of a finished sweep into one CSV table and, for a case whose base run had
 * economics, two SVG charts. The rows go to whatever CsvFile they are given, so the same header
 * and row writers also serve a workbook sheet that captures cells. write_sweep_files makes the
 * directory, writes the table, then draws the charts window by window, perhaps on several threads,
 * and writes them on the calling thread in case order. is_sweep_file has to know the names used
 * there, as the check made before the run looks for files by them.
 */
#include "export/sweep_export.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>

#include "export/case_columns.h"
#include "export/csv_writer.h"
#include "export/export_files.h"
#include "export/measure_columns.h"
#include "export/sweep_charts.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDirRole = "sweep directory";
constexpr std::string_view kChartRole = "sweep chart";

// The first seven columns are filled by write_sweep_rows, the other ten by write_outcome; a column
// added here needs its cell there at the same place.
constexpr std::string_view kReportHeader[] = {
    "case",          "title",           "run",           "input",
    "value",         "value_as_read",   "value_used",    "oil_recovery_frac", "economic_results",
    "economic_life_yr", "cum_atcf_mmusd", "mean_dcf_mmusd", "rate_of_return_pct",
    "payout_yr",     "payout_code",     "investment_efficiency", "rate_of_return_code",
};

}  // namespace

// The report's columns, then the headline standard measures and the
// report's figures named as the report's (export/measure_columns.h).
std::vector<std::string> sweep_csv_header(FlowTiming t) {
  std::vector<std::string> h(std::begin(kReportHeader), std::end(kReportHeader));
  for (std::string& n : headline_column_names(t)) h.push_back(std::move(n));
  for (std::string& n : report_column_names()) h.push_back(std::move(n));
  return h;
}

namespace {

// The figures as the report prints them; an outcome code leaves its figure
// empty and is named in its own column.
void write_outcome(CsvFile& f, const SweepOutcome& o, FlowTiming t) {
  f.real(o.recovery);
  f.text(true_false(o.economics));
  if (!o.economics) {
    // Blanks for economic_life_yr through rate_of_return_code, so that the measure cells after
    // them stay under their own names.
    for (int i = 0; i < 8; ++i) f.empty();
    write_headline_cells(f, nullptr, t);
    write_report_outcome_cells(f, nullptr);
    f.end_row();
    return;
  }
  f.real(o.economic_life);
  f.real(o.cum_atcf);
  f.real(o.mean_dcf);
  // One float holds either a percentage or a code; an empty name means a percentage. The name is
  // looked up here but written four columns later, after the payout pair and the investment
  // efficiency.
  const std::string_view ror_code = rate_of_return_code(o.rate_of_return);
  if (ror_code.empty())
    f.real(o.rate_of_return);
  else
    f.empty();
  const std::string_view pay_code = payout_code(o.payout);
  if (pay_code.empty())
    f.real(o.payout);
  else
    f.empty();
  f.text(pay_code);
  f.real(o.investment_efficiency);
  f.text(ror_code);
  write_headline_cells(f, &o, t);
  write_report_outcome_cells(f, &o);
  f.end_row();
}

}  // namespace

void write_sweep_rows(CsvFile& out, const SweepResults& results, FlowTiming t) {
  CsvFile* f = &out;
  for (const SweepCase& c : results.cases) {
    f->integer(c.number);
    f->text(c.title);
    f->text("base");
    // A base run varies nothing: input, value, value_as_read and value_used stay blank.
    f->empty();
    f->empty();
    f->empty();
    f->empty();
    write_outcome(*f, c.base, t);
    for (const SweepSeries& s : c.inputs) {
      for (const SweepRun& r : s.runs) {
        f->integer(c.number);
        f->text(c.title);
        f->text("varied");
        f->text(s.label);
        f->real(r.value);
        // Blank rather than the field's initial 0, which would read like a value of 0 in the deck.
        if (s.was_read)
          f->real(s.as_read);
        else
          f->empty();
        if (r.has_used)
          f->real(r.value_used);
        else
          f->empty();
        write_outcome(*f, r.outcome, t);
      }
    }
  }
}

namespace {

void write_csv(OutputFiles& files, const std::string& dir, const SweepResults& results, FlowTiming t) {
  const std::vector<std::string> names = sweep_csv_header(t);
  // Views into the strings of names, which has to outlive them.
  const std::vector<std::string_view> header(names.begin(), names.end());
  auto f = CsvFile::create_in_memory((fs::path(dir) / "sweep.csv").string(), header);
  write_sweep_rows(*f, results, t);
  files.write_file(f->path(), f->contents(), "sweep file");
}

bool is_sweep_file(std::string_view name) {
  constexpr std::string_view charts[] = {"spider", "tornado"};
  return name == "sweep.csv" || is_case_svg(name, charts);
}

}  // namespace

void check_sweep_directory(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, kDirRole, "sweep file", is_sweep_file);
}

void write_sweep_files(OutputFiles& files, const std::string& dir, const SweepResults& results, FlowTiming t,
                       const ParallelFor& parallel) {
  files.make_directory(dir, kDirRole);
  write_csv(files, dir, results, t);
  // Pointers into results, which has to stay unchanged until the last chart is written. Windows
  // count these cases alone: 300 of them are made as 128, 128 and 44.
  std::vector<const SweepCase*> charted;
  for (const SweepCase& c : results.cases)
    if (c.base.economics) charted.push_back(&c);
  // A window's documents are held at once: enough to keep the threads busy,
  // few enough that memory does not grow with the deck.
  constexpr std::size_t kWindow = 128;
  struct Charts {
    std::string spider, tornado;
    // What making one threw (no memory), thrown where writing them one by one would meet it.
    std::exception_ptr spider_error, tornado_error;
  };
  std::vector<Charts> window(std::min(kWindow, charted.size()));
  for (std::size_t first = 0; first < charted.size(); first += kWindow) {
    const std::size_t n = std::min(kWindow, charted.size() - first);
    // Touches window[i] and nothing else that is shared, so calls with different i need no lock.
    // What a chart throws is kept in the slot, because ParallelFor demands a make that throws
    // nothing.
    const auto make = [&](std::size_t i) {
      Charts& c = window[i];
      c = {};
      try {
        c.spider = sweep_spider_svg(*charted[first + i]);
      } catch (...) {
        c.spider_error = std::current_exception();
        // The tornado chart is not tried: the loop that writes rethrows the spider's error before
        // it would come to it.
        return;
      }
      try {
        c.tornado = sweep_tornado_svg(*charted[first + i]);
      } catch (...) {
        c.tornado_error = std::current_exception();
      }
    };
    if (parallel && n > 1)
      parallel(n, make);
    else
      for (std::size_t i = 0; i < n; ++i) make(i);
    // Each error is met just before its own file. If the third case's tornado chart failed, both
    // charts of the first two cases and the third's spider chart are written before the throw, as
    // when charts are made one by one.
    for (std::size_t i = 0; i < n; ++i) {
      Charts& c = window[i];
      const long number = charted[first + i]->number;
      if (c.spider_error) std::rethrow_exception(c.spider_error);
      files.write_file(case_svg_path(dir, number, "spider"), c.spider, kChartRole);
      if (c.tornado_error) std::rethrow_exception(c.tornado_error);
      files.write_file(case_svg_path(dir, number, "tornado"), c.tornado, kChartRole);
      c = {};
    }
  }
}

}  // namespace pyrald
