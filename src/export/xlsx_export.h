// --xlsx FILE: the run's results as one workbook. Sheets, in order:
// "Summary" (summary.csv's columns, a row per case), "Inputs" (inputs.csv of
// --explain, every field as read and used), then per economic case
// "Case N cash flow" (cashflow.csv's rows of the case) with a chart of the
// yearly and one of the cumulative after-tax cash flow; a study adds its
// own sheets (xlsx_study.h). The columns are the CSV tables' own
// declarations, captured cell by cell (TableCells). The file is written when
// the run has succeeded, under the export's temporary name (OutputFiles),
// and renamed as every export is.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "econ_analysis/standard_measures.h"
#include "export/csv_writer.h"
#include "export/xlsx_workbook.h"
#include "io/output_files.h"
#include "records/unit_system.h"
#include "records/case_identity.h"
#include "records/run_state.h"

namespace pyrald {

inline constexpr std::string_view kWorkbookRole = "workbook";

// The sheet of a case's yearly cash flows: "Case 3 cash flow" (at most 31
// characters, as sheet names are, for any case number: past 16 digits
// without "Case ").
std::string cash_flow_sheet_name(long case_number);

// What one case adds to the workbook, made ahead of its writing (on any
// thread): its Summary row and, for an economic case, its cash flow rows.
struct XlsxCasePiece {
  long number = 0;
  bool economics = false;
  TableCells summary, cash_flow;
};

class XlsxExport {
 public:
  // Before anything is created: fatal when this build has no workbook
  // writer, or path cannot be an output of this run (see OutputFiles; a
  // device or a FIFO neither: the workbook is written whole and renamed).
  static void check(const OutputFiles& files, const std::string& path);

  // The workbook with its Summary sheet and the place of its Inputs sheet;
  // its file is made under its temporary name. Its columns are those of the
  // CSV tables in the unit system's units.
  XlsxExport(OutputFiles& files, const std::string& path, const MeasureSettings& measures = {},
             UnitSystem units = UnitSystem::oilfield);
  // The Inputs sheet: the --explain table of the deck (inputs.csv's cells).
  // Once, at any time before close() (a run takes it after its cases, so
  // that the deck's second reading cannot stop a run before its report).
  void write_inputs(const TableCells& inputs);
  // The case's Summary row and, for an economic case, its cash flow sheet.
  void write_case(const CaseIdentity& id, const RunState& st);
  // The same in two steps: made on any thread, several at once; written in deck order.
  XlsxCasePiece make_piece(const CaseIdentity& id, const RunState& st) const;
  void write_piece(const XlsxCasePiece& piece);
  // For a study's sheets, after the cases.
  XlsxWorkbook& workbook() { return *book_; }
  // Writes the file (still under its temporary name). Fatal on failure.
  void close();

 private:
  MeasureSettings measures_;
  UnitSystem units_;
  std::unique_ptr<XlsxWorkbook> book_;
  std::size_t summary_ = 0, inputs_ = 0;
};

// How a study's workbook gets the deck's own sheets (Summary, Inputs, cash
// flows): given by a caller that can run the deck (deck_tools/workbook_sheets.h).
using DeckSheets = std::function<void(XlsxExport&)>;

}  // namespace pyrald
