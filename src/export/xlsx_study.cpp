/*
 * Adds the sheets of a sweep or a Monte Carlo study to a workbook, with charts that refer to the
 * cells of those sheets. A table is appended first, and its charts then address it by column index
 * and by data row, counted from 0 without the header. Both functions depend on the order in which
 * the rows were written: the sweep finds a chart's rows by counting runs, the samples by watching
 * the case number change.
 */
#include "export/xlsx_study.h"

#include <string>

#include "export/measure_columns.h"
#include "export/sweep_export.h"

namespace pyrald {
namespace {

// Charts in a grid (below a table or beside it), two abreast.
struct ChartGrid {
  std::size_t first_row;
  std::size_t first_column = 1;
  std::size_t placed = 0;
  // Position follows from the count alone: from row 20 and column 1, the first three charts land
  // at (20, 1), (20, 10) and (37, 1).
  void place(XlsxWorkbook& book, std::size_t sheet, const XlsxWorkbook::Chart& chart) {
    constexpr std::size_t kRowsPerChart = 17, kColumnsPerChart = 9;
    book.add_chart(sheet, chart, first_row + (placed / 2) * kRowsPerChart,
                   first_column + (placed % 2) * kColumnsPerChart);
    ++placed;
  }
};

}  // namespace

void add_sweep_sheet(XlsxWorkbook& book, const SweepResults& results, FlowTiming t) {
  const std::vector<std::string> names = sweep_csv_header(t);
  const std::vector<std::string_view> header(names.begin(), names.end());
  TableCells cells;
  {
    // The inner scope ends the writer before its cells are read.
    auto f = CsvFile::capture(cells, header);
    write_sweep_rows(*f, results, t);
  }
  const std::size_t sheet = book.add_sheet("Sweep", header);
  book.append_rows(sheet, cells);
  // The first headline column is the one charted; its name is asked for under t, so that it
  // matches the header made above.
  const std::string npv = headline_column_names(t)[0];
  const long value = book.column(sheet, "value"), npv_column = book.column(sheet, npv);
  ChartGrid grid{cells.rows + 3};
  std::size_t row = 0;  // the data row of the case's base run
  for (const SweepCase& c : results.cases) {
    // On entry row is the base run's row, and after the inputs it is the next case's. With two
    // inputs of three runs, a base at row 0 gives the ranges 1 to 3 and 4 to 6, and the next base
    // is at 7.
    std::size_t first = row + 1;
    row = first;
    for (const SweepSeries& s : c.inputs) {
      row += s.runs.size();
      // A series without a chart still has its rows in the table, so first has to move past them
      // or the next chart would take them in.
      if (!c.base.economics || s.runs.empty() || !s.no_effect.empty()) {
        first = row;
        continue;
      }
      XlsxWorkbook::Chart chart{XlsxWorkbook::ChartKind::Scatter,
                                "Case " + std::to_string(c.number) + ": NPV10 against " + s.label,
                                s.label,
                                "NPV10 nominal, MM$",
                                {{s.label, sheet, value, npv_column, first, row - 1}}};
      grid.place(book, sheet, chart);
      first = row;
    }
  }
}

bool add_monte_carlo_sheets(XlsxWorkbook& book, const TableCells& summary, const TableCells& samples) {
  const std::size_t sheet = book.add_sheet("Monte Carlo", summary.header);
  book.append_rows(sheet, summary);
  // The charts take the cells from p90 to p10 as one run, so the loop asks for p10 exactly two
  // columns after p90; with a column missing (-1) or placed otherwise no chart is made.
  const long outcome = book.column(sheet, "outcome"), p90 = book.column(sheet, "p90"),
             p10 = book.column(sheet, "p10"), mean = book.column(sheet, "mean");
  ChartGrid grid{summary.rows + 3};
  // Per case: the mean DCF's row, its P90, P50 and P10 side by side.
  for (std::size_t r = 0; r < summary.rows && outcome >= 0 && p90 >= 0 && p10 == p90 + 2 && mean >= 0; ++r) {
    const TableCells::Cell& o = summary.at(r, static_cast<std::size_t>(outcome));
    if (o.kind != TableCells::Kind::Text || o.text != "mean_dcf_mmusd") continue;
    const TableCells::Cell& n = summary.at(r, 0);
    XlsxWorkbook::Chart chart{XlsxWorkbook::ChartKind::Column,
                              "Case " + std::to_string(n.integer) + ": mean DCF, P90 / P50 / P10",
                              "",
                              "MM$",
                              {{"mean_dcf_mmusd", sheet, -1, p90, r, r}}};
    // The values lie across row r rather than down a column, and the labels come from the header
    // cells above them; hence the -1 for categories.
    chart.series[0].by_row = true;
    chart.series[0].last_column = p10;
    grid.place(book, sheet, chart);
  }
  // A sheet's 1048576 rows less the header. Tested here because append_rows would fail the whole
  // run over it; the Monte Carlo sheet is kept.
  constexpr std::size_t kMostRows = 1048575;
  if (samples.rows > kMostRows) return false;
  const std::size_t sample_sheet = book.add_sheet("Samples", samples.header);
  book.append_rows(sample_sheet, samples);
  const long sample = book.column(sample_sheet, "sample"), dcf = book.column(sample_sheet, "mean_dcf_mmusd");
  if (sample < 0 || dcf < 0) return true;
  // Beside the table with one column free, since the samples may reach down to the sheet's last
  // row.
  ChartGrid sample_grid{1, samples.header.size() + 1};
  std::size_t first = 0;
  // Goes one past the last row so that the last case gets its chart too; the test of r comes first
  // and keeps at() within the table. Case numbers 1, 1, 1, 2, 2 give the rows 0 to 2 and 3 to 4.
  // The rows of a case have to be adjacent.
  for (std::size_t r = 1; r <= samples.rows; ++r) {
    if (r < samples.rows && samples.at(r, 0).integer == samples.at(first, 0).integer) continue;
    XlsxWorkbook::Chart chart{XlsxWorkbook::ChartKind::Points,
                              "Case " + std::to_string(samples.at(first, 0).integer) + ": mean DCF of each sample",
                              "Sample",
                              "MM$",
                              {{"mean_dcf_mmusd", sample_sheet, sample, dcf, first, r - 1}}};
    sample_grid.place(book, sample_sheet, chart);
    first = r;
  }
  return true;
}

}  // namespace pyrald
