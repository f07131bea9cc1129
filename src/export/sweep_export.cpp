#include "export/sweep_export.h"

#include <filesystem>
#include <string_view>

#include "export/csv_writer.h"
#include "export/export_files.h"
#include "export/sweep_charts.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDirRole = "sweep directory";
constexpr std::string_view kChartRole = "sweep chart";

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

void write_rows(CsvFile& file, const SweepResults& results) {
  CsvFile* f = &file;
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
}

void write_csv(const std::string& dir, const SweepResults& results) {
  auto f = CsvFile::create_new((fs::path(dir) / "sweep.csv").string(), kHeader);
  write_rows(*f, results);
  f->close();
}

bool is_sweep_file(std::string_view name) {
  constexpr std::string_view charts[] = {"spider", "tornado"};
  return name == "sweep.csv" || is_case_svg(name, charts);
}

}  // namespace

void prepare_sweep_directory(const std::string& dir) {
  prepare_export_directory(dir, kDirRole, "sweep file", is_sweep_file);
}

std::string sweep_csv_text(const SweepResults& results) {
  auto f = CsvFile::in_memory("sweep.csv", kHeader);
  write_rows(*f, results);
  std::string text = f->contents();
  f->close();
  return text;
}

void write_sweep_files(const std::string& dir, const SweepResults& results) {
  write_csv(dir, results);
  for (const SweepCase& c : results.cases) {
    if (!c.base.economics) continue;
    write_new_file(case_svg_path(dir, c.number, "spider"), sweep_spider_svg(c), kChartRole);
    write_new_file(case_svg_path(dir, c.number, "tornado"), sweep_tornado_svg(c), kChartRole);
  }
}

}  // namespace pyrald
