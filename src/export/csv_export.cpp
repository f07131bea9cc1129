#include "export/csv_export.h"

#include <filesystem>
#include <system_error>

#include "export/cashflow_table.h"
#include "export/pattern_table.h"
#include "export/project_table.h"
#include "export/summary_table.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileNames[] = {"pattern.csv", "project.csv", "cashflow.csv", "summary.csv"};
constexpr std::string_view kRole = "CSV directory";

std::string in_dir(const std::string& dir, const char* name) { return (fs::path(dir) / name).string(); }

std::unique_ptr<CsvFile> create(const std::string& dir, const char* name,
                                const std::vector<std::string_view>& header) {
  return CsvFile::create_new(in_dir(dir, name), header);
}

}  // namespace

void CsvExport::refuse_existing(const std::string& dir) {
  if (dir.find('\0') != std::string::npos) fail(dir, 0, "file name holds a NUL character", {}, kRole);
  std::error_code ec;
  const fs::file_status s = fs::status(dir, ec);
  if (!fs::exists(s)) return;  // created when the run starts
  if (!fs::is_directory(s)) fail(dir, 0, "is not a directory", {}, kRole);
  for (const char* name : kFileNames) {
    const std::string path = in_dir(dir, name);
    if (fs::exists(fs::symlink_status(path, ec)))
      fail(path, 0, "file exists and is not overwritten", {}, "CSV file");
  }
}

CsvExport::CsvExport(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) fail_errno(dir, 0, "cannot create", ec.value(), kRole);
  pattern_ = create(dir, kFileNames[0], pattern_csv_header());
  project_ = create(dir, kFileNames[1], project_csv_header());
  cashflow_ = create(dir, kFileNames[2], cashflow_csv_header());
  summary_ = create(dir, kFileNames[3], summary_csv_header());
}

void CsvExport::write_case(const CaseIdentity& id, const RunState& st) {
  write_pattern_rows(*pattern_, id, st);
  write_project_rows(*project_, id, st);
  write_cashflow_rows(*cashflow_, id, st);
  write_summary_row(*summary_, id, st);
  for (CsvFile* f : {pattern_.get(), project_.get(), cashflow_.get(), summary_.get()}) f->flush();
}

void CsvExport::close(bool quietly) {
  for (CsvFile* f : {pattern_.get(), project_.get(), cashflow_.get(), summary_.get()}) {
    if (!f) continue;
    try {
      f->close();
    } catch (const FatalError&) {
      if (!quietly) throw;
    }
  }
}

}  // namespace pyrald
