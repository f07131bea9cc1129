/*
 * Keeps tables and charts in a workbook through libxlsxwriter, addressed by sheet index, column
 * name and data row. A sheet gets its header once, rows are appended below it, and charts refer to
 * ranges of sheets already added. Beside the library's objects, Impl keeps each sheet's header,
 * row count and widest texts, which the library is not asked for. Errors of single writes are
 * noted and raised by close(), after the file has been attempted. Without the library, a second
 * set of definitions takes the place of the first, and its constructor fails.
 */
#include "export/xlsx_workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "io/fatal.h"

#ifdef PYRALD_HAVE_XLSX
#include <xlsxwriter.h>
#endif

namespace pyrald {

#ifdef PYRALD_HAVE_XLSX

namespace {

// A sheet holds at most this many rows, the header row among them.
constexpr std::size_t kMaxRows = 1048576;
constexpr std::size_t kMinWidth = 6, kMaxWidth = 60;

// How a column's numbers show: whole numbers without a separator (a
// calendar year reads 1985, not 1,985), money with three decimals, rates
// with two, the rest as Excel's General shows the shortest text.
const char* number_format(std::string_view column, TableCells::Kind kind, int decimals) {
  using Kind = TableCells::Kind;
  // Tested before the other kinds, so that a year held as a real or fixed number shows whole too.
  if (kind == Kind::Integer || column == "calendar_year" || column == "year") return "0";
  if (kind == Kind::Fixed) {
    // The index is the number of decimals, held to 0 through 11: a cell with 14 decimals shows 11.
    // Only the display is rounded, not the stored number.
    static const char* const kFixed[] = {"0",           "0.0",          "0.00",          "0.000",
                                         "0.0000",      "0.00000",      "0.000000",      "0.0000000",
                                         "0.00000000",  "0.000000000",  "0.0000000000",  "0.00000000000"};
    return kFixed[std::clamp(decimals, 0, 11)];
  }
  // The name's ending decides for the remaining kinds, so a new money or percent column gets its
  // format by being named like the others.
  if (column.ends_with("_mmusd")) return "#,##0.000";
  if (column.ends_with("_pct")) return "0.00";
  return nullptr;  // General
}

// The number a real's shortest text reads as: 0.3f shows (and reads back)
// as 0.3, not as the double nearest the float.
double shown_value(float v) {
  // from_chars ignores the locale, so a decimal comma in the user's settings does not change the
  // value.
  const std::string text = csv_real(v);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

// Tabs and line breaks become blanks as well, which keeps a cell on one line. The cast matters
// where char is signed: bytes of UTF-8 text from 0x80 up would otherwise count as below 0x20 and
// be blanked.
std::string printable_text(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return t;
}

}  // namespace

struct XlsxWorkbook::Impl {
  struct Sheet {
    // Belongs to the workbook and is freed with it.
    lxw_worksheet* ws = nullptr;
    std::string name;
    std::vector<std::string> header;
    // Longest text shown in each column, header included, in bytes; as many entries as header
    // names.
    std::vector<std::size_t> widths;
    // Data rows without the header, so the next one goes to sheet row rows + 1.
    std::size_t rows = 0;
  };
  // Null once close() has handed it over; the destructor then has nothing to free.
  lxw_workbook* wb = nullptr;
  std::string target, role;
  std::vector<Sheet> sheets;
  lxw_format* header_format = nullptr;
  std::vector<std::pair<std::string, lxw_format*>> formats;
  lxw_error error = LXW_NO_ERROR;  // the first error of a write, reported by close()

  // Formats are made at first use and shared by their text, so thousands of cells of one kind add
  // a single format to the workbook. Null stands for General and needs none.
  lxw_format* format_of(const char* num_format) {
    if (!num_format) return nullptr;
    for (const auto& [text, f] : formats)
      if (text == num_format) return f;
    lxw_format* f = workbook_add_format(wb);
    format_set_num_format(f, num_format);
    formats.emplace_back(num_format, f);
    return f;
  }
  void note(lxw_error e) {
    if (e != LXW_NO_ERROR && error == LXW_NO_ERROR) error = e;
  }
  void fail_with(const std::string& problem) { fail(target, 0, problem, {}, role); }
};

bool XlsxWorkbook::available() { return true; }

XlsxWorkbook::XlsxWorkbook(const std::string& file, std::string target, std::string role)
    : impl_(std::make_unique<Impl>()) {
  // Set before anything can fail, as fail_with reads both.
  impl_->target = std::move(target);
  impl_->role = std::move(role);
  impl_->wb = workbook_new(file.c_str());
  if (!impl_->wb) impl_->fail_with("cannot start the workbook");
  impl_->header_format = workbook_add_format(impl_->wb);
  format_set_bold(impl_->header_format);
  format_set_bottom(impl_->header_format, LXW_BORDER_THIN);
}

XlsxWorkbook::~XlsxWorkbook() {
  // A workbook given up on is freed without being written: its temporary
  // file may be gone already (the run removes it) and must not come back.
  if (impl_ && impl_->wb) lxw_workbook_free(impl_->wb);
}

std::size_t XlsxWorkbook::add_sheet(std::string_view name, std::span<const std::string_view> header) {
  Impl::Sheet s;
  s.name = std::string(name);
  s.ws = workbook_add_worksheet(impl_->wb, s.name.c_str());
  // The library refuses a name that is too long, already taken or holds characters Excel forbids;
  // the caller has to choose names that avoid this.
  if (!s.ws) throw std::logic_error("workbook sheet refused: " + s.name);
  worksheet_freeze_panes(s.ws, 1, 0);
  // Stored before the header is set, since set_header finds the sheet by its index; s is moved
  // from after this.
  impl_->sheets.push_back(std::move(s));
  set_header(impl_->sheets.size() - 1, header);
  return impl_->sheets.size() - 1;
}

void XlsxWorkbook::set_header(std::size_t sheet, std::span<const std::string_view> header) {
  Impl::Sheet& s = impl_->sheets.at(sheet);
  // An empty header does not count as the first one: a sheet added without columns can still get
  // them, as long as it has no rows.
  if (!s.header.empty() || s.rows > 0) throw std::logic_error("a second header for sheet " + s.name);
  for (std::size_t c = 0; c < header.size(); ++c) {
    s.header.emplace_back(header[c]);
    s.widths.push_back(header[c].size());
    impl_->note(worksheet_write_string(s.ws, 0, static_cast<lxw_col_t>(c), s.header.back().c_str(),
                                       impl_->header_format));
  }
}

void XlsxWorkbook::append_rows(std::size_t sheet, const TableCells& t) {
  using Kind = TableCells::Kind;
  Impl::Sheet& s = impl_->sheets.at(sheet);
  if (t.header.size() != s.header.size()) throw std::logic_error("a table of other columns on sheet " + s.name);
  // Equality is already too many because the header takes a row: 1048575 data rows fit, 1048576 do
  // not. Tested before the first row is written, so a table goes in whole or not at all.
  if (s.rows + t.rows >= kMaxRows)
    impl_->fail_with("sheet \"" + s.name + "\" would hold more than " + std::to_string(kMaxRows - 1) +
                     " rows, the most a workbook sheet can");
  for (std::size_t r = 0; r < t.rows; ++r) {
    const auto row = static_cast<lxw_row_t>(s.rows + 1);
    for (std::size_t c = 0; c < t.header.size(); ++c) {
      const TableCells::Cell& cell = t.at(r, c);
      const auto col = static_cast<lxw_col_t>(c);
      std::string shown;  // what the cell shows, for the column's width
      double number = 0;
      bool is_number = true;
      // number is what the cell stores, shown its text for the width or for a cell of words. They
      // can differ: a Fixed cell stores the unrounded number, and an Exact one stores the full
      // double while its text is that of the nearest float.
      switch (cell.kind) {
        case Kind::Empty: is_number = false; break;
        case Kind::Text: shown = printable_text(cell.text); is_number = false; break;
        case Kind::Integer: number = static_cast<double>(cell.integer); shown = std::to_string(cell.integer); break;
        case Kind::Real:
          shown = csv_real(cell.real);
          number = shown_value(cell.real);
          break;
        case Kind::Fixed: shown = csv_fixed(cell.number, cell.decimals); number = cell.number; break;
        case Kind::Exact: number = cell.number; shown = csv_real(static_cast<float>(cell.number)); break;
      }
      // Excel has no NaN nor infinities: they stay words.
      if (is_number && !std::isfinite(number)) is_number = false;
      if (is_number) {
        lxw_format* f = impl_->format_of(number_format(s.header[c], cell.kind, cell.decimals));
        impl_->note(worksheet_write_number(s.ws, row, col, number, f));
        // A rough allowance for thousands separators, used for the width alone: "1234567.5" has 9
        // characters and is reckoned as 12. Columns whose format has no separators just come out a
        // little wider.
        if (std::abs(number) >= 1000) shown += std::string(shown.size() / 3, ',');
      } else if (cell.kind != Kind::Empty) {
        // Reached by texts and by numbers that are not finite; an empty cell writes nothing.
        impl_->note(worksheet_write_string(s.ws, row, col, shown.c_str(), nullptr));
      }
      s.widths[c] = std::max(s.widths[c], shown.size());
    }
    ++s.rows;
  }
}

std::size_t XlsxWorkbook::rows(std::size_t sheet) const { return impl_->sheets.at(sheet).rows; }

// Exact match, the first one if a name occurs twice. Callers have to test for -1 before using the
// result as a column.
long XlsxWorkbook::column(std::size_t sheet, std::string_view name) const {
  const std::vector<std::string>& h = impl_->sheets.at(sheet).header;
  const auto it = std::find(h.begin(), h.end(), name);
  return it == h.end() ? -1 : static_cast<long>(it - h.begin());
}

void XlsxWorkbook::add_chart(std::size_t sheet, const Chart& chart, std::size_t row, std::size_t col) {
  const uint8_t kind = chart.kind == ChartKind::Column    ? LXW_CHART_COLUMN
                       : chart.kind == ChartKind::Line    ? LXW_CHART_LINE
                       : chart.kind == ChartKind::Scatter ? LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS
                                                          : LXW_CHART_SCATTER;
  lxw_chart* c = workbook_add_chart(impl_->wb, kind);
  if (!c) throw std::logic_error("workbook chart refused");
  for (const Series& s : chart.series) {
    const Impl::Sheet& data = impl_->sheets.at(s.sheet);
    // Made without ranges, which are then set by row and column numbers instead of formula text.
    lxw_chart_series* series = chart_add_series(c, nullptr, nullptr);
    // Data rows become sheet rows by stepping over the header: 0 to 4 are sheet rows 1 to 5.
    const auto first = static_cast<lxw_row_t>(s.first + 1), last = static_cast<lxw_row_t>(s.last + 1);
    if (s.by_row) {
      // Here one data row is the series, from column values to last_column, with the header cells
      // of those columns as labels; the series' last row plays no part.
      const auto from = static_cast<lxw_col_t>(s.values), to = static_cast<lxw_col_t>(s.last_column);
      chart_series_set_categories(series, data.name.c_str(), 0, from, 0, to);
      chart_series_set_values(series, data.name.c_str(), first, from, first, to);
      chart_series_set_name(series, s.name.c_str());
      continue;
    }
    // With no category column Excel numbers the points 1, 2, 3 and so on.
    if (s.categories >= 0)
      chart_series_set_categories(series, data.name.c_str(), first, static_cast<lxw_col_t>(s.categories), last,
                                  static_cast<lxw_col_t>(s.categories));
    chart_series_set_values(series, data.name.c_str(), first, static_cast<lxw_col_t>(s.values), last,
                            static_cast<lxw_col_t>(s.values));
    chart_series_set_name(series, s.name.c_str());
  }
  chart_title_set_name(c, chart.title.c_str());
  chart_axis_set_name(c->x_axis, chart.x_title.c_str());
  chart_axis_set_name(c->y_axis, chart.y_title.c_str());
  if (chart.series.size() < 2) chart_legend_set_position(c, LXW_CHART_LEGEND_NONE);
  else chart_legend_set_position(c, LXW_CHART_LEGEND_BOTTOM);
  // row and col are places on the sheet, with the header as row 0, unlike the data rows in a
  // series.
  impl_->note(worksheet_insert_chart(impl_->sheets.at(sheet).ws, static_cast<lxw_row_t>(row),
                                     static_cast<lxw_col_t>(col), c));
}

void XlsxWorkbook::close() {
  for (const Impl::Sheet& s : impl_->sheets)
    for (std::size_t c = 0; c < s.widths.size(); ++c) {
      // Two characters of margin, then held within the limits: a longest text of 10 gives 12, one
      // of 3 gives 6 and one of 200 gives 60. Set only now, when all rows are known.
      const double width = static_cast<double>(std::clamp(s.widths[c] + 2, kMinWidth, kMaxWidth));
      worksheet_set_column(s.ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
    }
  lxw_workbook* wb = impl_->wb;
  // workbook_close frees the workbook even when it fails, so the pointer is given up first;
  // otherwise a failure raised below could have the destructor free it again.
  impl_->wb = nullptr;
  const lxw_error closed = workbook_close(wb);
  // An error noted while cells were written comes before one from closing, being the earlier of
  // the two.
  if (impl_->error != LXW_NO_ERROR)
    impl_->fail_with(std::string("cannot write the workbook: ") + lxw_strerror(impl_->error));
  if (closed != LXW_NO_ERROR) impl_->fail_with(std::string("write failed: ") + lxw_strerror(closed));
}

#else  // a build without libxlsxwriter

struct XlsxWorkbook::Impl {};

bool XlsxWorkbook::available() { return false; }

// Fails at once, so the members below are there for callers to link against; XlsxExport::check
// asks available() before it comes to this.
XlsxWorkbook::XlsxWorkbook(const std::string&, std::string target, std::string role) {
  fail(target, 0, "this build has no workbook writer (it was built without libxlsxwriter)", {}, role);
}
XlsxWorkbook::~XlsxWorkbook() = default;
std::size_t XlsxWorkbook::add_sheet(std::string_view, std::span<const std::string_view>) { return 0; }
void XlsxWorkbook::set_header(std::size_t, std::span<const std::string_view>) {}
void XlsxWorkbook::append_rows(std::size_t, const TableCells&) {}
std::size_t XlsxWorkbook::rows(std::size_t) const { return 0; }
long XlsxWorkbook::column(std::size_t, std::string_view) const { return -1; }
void XlsxWorkbook::add_chart(std::size_t, const Chart&, std::size_t, std::size_t) {}
void XlsxWorkbook::close() {}

#endif

}  // namespace pyrald
