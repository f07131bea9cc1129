/*
 * Turns each run case into rows for four CSV files in one directory. The constructor creates the
 * files with their headers; after that, a case is first formatted into a CsvCaseRows and then put
 * into the files, either in one go or as two separate calls. Headers and rows draw on the same
 * stored units and measures, so both describe the same columns.
 */
#include "export/csv_export.h"

#include <filesystem>

#include "export/cashflow_table.h"
#include "export/pattern_table.h"
#include "export/project_table.h"
#include "export/summary_table.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

// The constructor picks names by position, so reordering this list would put a table under
// another's name.
constexpr const char* kFileNames[] = {"pattern.csv", "project.csv", "cashflow.csv", "summary.csv"};
constexpr std::string_view kRole = "CSV directory";

std::string in_dir(const std::string& dir, const char* name) { return (fs::path(dir) / name).string(); }

// Matches the whole name, case included: "summary.csv" counts, "Summary.csv" or "summary.csv.bak"
// does not.
bool is_csv_file(std::string_view name) {
  for (const char* f : kFileNames)
    if (name == f) return true;
  return false;
}

}  // namespace

void CsvExport::refuse_existing(const OutputFiles& files, const std::string& dir) {
  files.check_directory(dir, kRole, "CSV file", is_csv_file);
}

CsvExport::CsvExport(OutputFiles& files, const std::string& dir, const MeasureSettings& measures, UnitSystem units)
    : measures_(measures), units_(units) {
  // Comes first because the four files are created inside this directory.
  files.make_directory(dir, kRole);
  pattern_ = CsvFile::create_new(files, in_dir(dir, kFileNames[0]), pattern_csv_header(units_));
  project_ = CsvFile::create_new(files, in_dir(dir, kFileNames[1]), project_csv_header(units_));
  cashflow_ = CsvFile::create_new(files, in_dir(dir, kFileNames[2]), cashflow_csv_header(measures_, units_));
  summary_ = CsvFile::create_new(files, in_dir(dir, kFileNames[3]), summary_csv_header(measures_, units_));
}

void CsvExport::write_case(const CaseIdentity& id, const RunState& st) {
  CsvCaseRows rows;
  make_rows(id, st, rows);
  write_rows(rows);
}

// Fills only the caller's buffers and writes to none of the files.
void CsvExport::make_rows(const CaseIdentity& id, const RunState& st, CsvCaseRows& into) const {
  write_pattern_rows(*CsvFile::record(into.pattern), id, st, units_);
  write_project_rows(*CsvFile::record(into.project), id, st, units_);
  write_cashflow_rows(*CsvFile::record(into.cashflow), id, st, measures_, units_);
  write_summary_row(*CsvFile::record(into.summary), id, st, measures_, units_);
}

void CsvExport::write_rows(const CsvCaseRows& rows) {
  pattern_->put_rows(rows.pattern);
  project_->put_rows(rows.project);
  cashflow_->put_rows(rows.cashflow);
  summary_->put_rows(rows.summary);
  // Flushed once per call, after all four tables have their rows.
  for (CsvFile* f : {pattern_.get(), project_.get(), cashflow_.get(), summary_.get()}) f->flush();
}

void CsvExport::close(bool quietly) {
  for (CsvFile* f : {pattern_.get(), project_.get(), cashflow_.get(), summary_.get()}) {
    if (!f) continue;
    try {
      f->close();
    } catch (const FatalError&) {
      // When quiet, a FatalError from one file is dropped and the loop goes on to close the next.
      if (!quietly) throw;
    }
  }
}

}  // namespace pyrald
