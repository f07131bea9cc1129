// A workbook of tables (--xlsx): each sheet holds one table as the CSV
// tables give it (TableCells, from the tables' own column declarations), a
// frozen header row of the column names (which carry the units), numbers as
// numbers with a number format, column widths that fit, and native charts
// over its columns. Written through libxlsxwriter, which keeps the sheets in
// memory and writes the whole file when the workbook is closed. A build
// without the library has no workbook writer (available() is false): --xlsx
// is refused before anything runs.
#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/csv_writer.h"

namespace pyrald {

class XlsxWorkbook {
 public:
  // Whether this build was made with a workbook writer.
  static bool available();

  // The workbook the library writes to 'file' when closed (a temporary name);
  // messages name 'target' as a file of 'role'.
  XlsxWorkbook(const std::string& file, std::string target, std::string role);
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // A new sheet after the others, its header row written and frozen; its
  // index. Names are at most 31 characters and unique (the caller's).
  std::size_t add_sheet(std::string_view name, std::span<const std::string_view> header);
  // The header of a sheet made without one (its place kept among the
  // sheets), before its rows.
  void set_header(std::size_t sheet, std::span<const std::string_view> header);
  // Appends the rows of a table whose header is the sheet's.
  void append_rows(std::size_t sheet, const TableCells& t);
  // The data rows of the sheet so far (the header row not counted).
  std::size_t rows(std::size_t sheet) const;
  // The column of a header name; -1 when the sheet has none.
  long column(std::size_t sheet, std::string_view name) const;

  // Scatter: points joined by lines; Points: points alone.
  enum class ChartKind { Column, Line, Scatter, Points };
  // A series over data rows [first, last] (from 0) of a sheet's columns; or,
  // by_row, over the columns [values, last_column] of data row 'first', the
  // header row's names as its categories.
  struct Series {
    std::string name;
    std::size_t sheet = 0;
    long categories = -1;  // the x values (a Scatter chart) or the category labels; -1: none
    long values = 0;
    std::size_t first = 0, last = 0;
    bool by_row = false;
    long last_column = 0;
  };
  struct Chart {
    ChartKind kind = ChartKind::Column;
    std::string title, x_title, y_title;
    std::vector<Series> series;
  };
  // The chart placed on the sheet with its top left corner in cell (row,
  // col) of the sheet, from 0 (row 0 is the header row).
  void add_chart(std::size_t sheet, const Chart& chart, std::size_t row, std::size_t col);

  // Sets the fitted column widths and writes the file. Fatal when the file
  // cannot be written.
  void close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pyrald
