#include "export/sweep_export.h"

#include <filesystem>
#include <regex>
#include <string_view>
#include <system_error>

#include "export/csv_writer.h"
#include "export/svg_export.h"
#include "export/sweep_charts.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDirRole = "sweep directory";
constexpr std::string_view kChartRole = "sweep chart";

std::string chart_path(const std::string& dir, long case_number, std::string_view kind) {
  return (fs::path(dir) / ("case" + std::to_string(case_number) + "-" + std::string(kind) + ".svg")).string();
}

constexpr std::string_view kHeader[] = {
    "case",          "title",           "run",           "input",
    "value",         "value_as_read",   "oil_recovery_frac", "economic_results",
    "economic_life_yr", "cum_atcf_mmusd", "mean_dcf_mmusd", "rate_of_return_pct",
    "payout_yr",     "investment_efficiency",
};

void write_outcome(CsvFile& f, const SweepOutcome& o) {
  f.real(o.recovery);
  f.text(o.economics ? "yes" : "no");
  for (float v : {o.economic_life, o.cum_atcf, o.mean_dcf, o.rate_of_return, o.payout,
                  o.investment_efficiency}) {
    if (o.economics)
      f.real(v);
    else
      f.empty();
  }
  f.end_row();
}

void write_csv(const std::string& dir, const SweepResults& results) {
  auto f = CsvFile::create_new((fs::path(dir) / "sweep.csv").string(), kHeader);
  for (const SweepCase& c : results.cases) {
    f->integer(c.number);
    f->text(c.title);
    f->text("base");
    f->empty();
    f->empty();
    f->empty();
    write_outcome(*f, c.base);
    for (const SweepSeries& s : c.inputs) {
      for (const SweepRun& r : s.runs) {
        f->integer(c.number);
        f->text(c.title);
        f->text("varied");
        f->text(s.label);
        f->real(r.value);
        if (s.was_read)
          f->real(s.as_read);
        else
          f->empty();
        write_outcome(*f, r.outcome);
      }
    }
  }
  f->close();
}

}  // namespace

void prepare_sweep_directory(const std::string& dir) {
  if (dir.find('\0') != std::string::npos) fail(dir, 0, "file name holds a NUL character", {}, kDirRole);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) fail(dir, 0, "cannot create the directory: " + ec.message(), {}, kDirRole);
  if (!fs::is_directory(dir, ec)) fail(dir, 0, "not a directory", {}, kDirRole);
  static const std::regex sweep_file("sweep\\.csv|case[0-9]+-(spider|tornado)\\.svg");
  fs::directory_iterator it(dir, ec);
  if (ec) fail(dir, 0, "cannot read the directory: " + ec.message(), {}, kDirRole);
  for (const fs::directory_entry& e : it) {
    const std::string name = e.path().filename().string();
    if (std::regex_match(name, sweep_file))
      fail(e.path().string(), 0, "file exists and is not overwritten", {}, "sweep file");
  }
}

void write_sweep_files(const std::string& dir, const SweepResults& results) {
  write_csv(dir, results);
  for (const SweepCase& c : results.cases) {
    if (!c.base.economics) continue;
    write_new_file(chart_path(dir, c.number, "spider"), sweep_spider_svg(c), kChartRole);
    write_new_file(chart_path(dir, c.number, "tornado"), sweep_tornado_svg(c), kChartRole);
  }
}

}  // namespace pyrald
