/*
 * Builds the run's workbook from the row writers of the CSV tables: a table is captured as cells,
 * then appended to a sheet. The constructor opens the workbook under a temporary name and adds
 * Summary and Inputs, so these come first whenever their contents arrive. make_piece builds a
 * case's cells without touching the workbook, while write_piece changes it and has to be called
 * for one case at a time, in deck order. close() then writes the file.
 */
#include "export/xlsx_export.h"

#include "export/cashflow_table.h"
#include "export/summary_table.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

// The views point into names, so callers keep that vector in a local variable for as long as the
// views are used.
std::vector<std::string_view> views(const std::vector<std::string>& names) {
  return std::vector<std::string_view>(names.begin(), names.end());
}

// Rows of a table writer, captured as cells.
template <typename Write>
TableCells captured(const std::vector<std::string_view>& header, Write write) {
  TableCells t;
  auto f = CsvFile::capture(t, header);
  write(*f);
  return t;
}

// The two charts of a cash flow sheet, below its table.
void add_cash_flow_charts(XlsxWorkbook& book, std::size_t sheet, long case_number) {
  const std::size_t rows = book.rows(sheet);
  const long year = book.column(sheet, "calendar_year");
  const long yearly = book.column(sheet, "after_tax_cash_flow_mmusd");
  const long cumulative = book.column(sheet, "cum_cash_flow_after_tax_mmusd");
  // column gives -1 for a name the sheet lacks, and rows - 1 would wrap around on an empty table;
  // such a sheet goes without charts.
  if (rows == 0 || year < 0 || yearly < 0 || cumulative < 0) return;
  const std::string n = "Case " + std::to_string(case_number) + ": ";
  XlsxWorkbook::Chart bars{XlsxWorkbook::ChartKind::Column, n + "after-tax cash flow by year", "Year", "MM$",
                           {{"After-tax cash flow", sheet, year, yearly, 0, rows - 1}}};
  XlsxWorkbook::Chart line{XlsxWorkbook::ChartKind::Line, n + "cumulative after-tax cash flow", "Year", "MM$",
                           {{"Cumulative after-tax cash flow", sheet, year, cumulative, 0, rows - 1}}};
  // The header is sheet row 0 and the data ends at row number rows, so one row stays free: a table
  // of 20 years has its charts from row 22, counted from 0. Both start there, side by side at
  // columns 2 and 10.
  book.add_chart(sheet, bars, rows + 2, 2);
  book.add_chart(sheet, line, rows + 2, 10);
}

}  // namespace

std::string cash_flow_sheet_name(long case_number) {
  // The prefix takes 5 characters and the ending 10, so a number of 16 digits makes exactly 31 and
  // keeps "Case "; one of 17 digits would make 32 and loses it.
  constexpr std::size_t kMostCharacters = 31;  // of a sheet name
  std::string name = std::to_string(case_number);
  name.append(" cash flow");
  // "Case " fits any case number a deck can hold; the largest numbers drop it.
  return name.size() + 5 <= kMostCharacters ? "Case " + name : name;
}

void XlsxExport::check(const OutputFiles& files, const std::string& path) {
  if (!XlsxWorkbook::available())
    fail(path, 0, "this build has no workbook writer (it was built without libxlsxwriter)", {}, kWorkbookRole);
  files.check_file(path, kWorkbookRole);
  if (files.written_in_place(path))
    fail(path, 0, "is a device or a FIFO: the workbook is written whole under a temporary name and renamed", {},
         kWorkbookRole);
}

XlsxExport::XlsxExport(OutputFiles& files, const std::string& path, const MeasureSettings& measures,
                       UnitSystem units)
    : measures_(measures), units_(units) {
  // The library writes to temp; path is the name that failure messages show.
  const std::string temp = files.create_named_export(path, kWorkbookRole);
  book_ = std::make_unique<XlsxWorkbook>(temp, path, std::string(kWorkbookRole));
  const std::vector<std::string> header = summary_csv_header(measures_, units_);
  summary_ = book_->add_sheet("Summary", views(header));
  // Added without columns to hold the second place; write_inputs gives them later, and set_header
  // refuses to replace columns once they are there.
  inputs_ = book_->add_sheet("Inputs", {});
}

void XlsxExport::write_inputs(const TableCells& inputs) {
  book_->set_header(inputs_, inputs.header);
  book_->append_rows(inputs_, inputs);
}

void XlsxExport::write_case(const CaseIdentity& id, const RunState& st) { write_piece(make_piece(id, st)); }

XlsxCasePiece XlsxExport::make_piece(const CaseIdentity& id, const RunState& st) const {
  XlsxCasePiece piece;
  piece.number = id.number;
  piece.economics = id.economics;
  const std::vector<std::string> summary = summary_csv_header(measures_, units_);
  piece.summary =
      captured(views(summary), [&](CsvFile& f) { write_summary_row(f, id, st, measures_, units_); });
  if (!id.economics) return piece;
  const std::vector<std::string> names = cashflow_csv_header(measures_, units_);
  piece.cash_flow =
      captured(views(names), [&](CsvFile& f) { write_cashflow_rows(f, id, st, measures_, units_); });
  return piece;
}

void XlsxExport::write_piece(const XlsxCasePiece& piece) {
  book_->append_rows(summary_, piece.summary);
  if (!piece.economics) return;
  // Worked out again from the settings make_piece used: append_rows refuses cells whose number of
  // columns differs from the sheet's.
  const std::vector<std::string> names = cashflow_csv_header(measures_, units_);
  const std::size_t sheet = book_->add_sheet(cash_flow_sheet_name(piece.number), views(names));
  book_->append_rows(sheet, piece.cash_flow);
  add_cash_flow_charts(*book_, sheet, piece.number);
}

void XlsxExport::close() {
  if (book_) book_->close();
}

}  // namespace pyrald
