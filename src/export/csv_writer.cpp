/*
 * Formats single values as CSV cells and builds rows from them, sent to one of four places: a disk
 * file, a stream in memory, a list of typed cells or a byte buffer of finished rows. The factory
 * called fixes the place. Field calls collect a row in row_, and end_row passes it on, so a row
 * never ended is never written. A capturing object skips row_ altogether: its field calls store
 * typed values and end_row only counts. Call close on a file before dropping it, since only flush,
 * close and the writes themselves report errors.
 */
#include "export/csv_writer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

#include "io/fatal.h"

namespace pyrald {

std::string csv_real(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Room to spare: the longest shortest form of a float, such as "-1.17549435e-38", takes 15
  // characters, so the conversion cannot run out of space.
  char buf[32];
  // Without a format, to_chars gives the shortest text that reads back exactly.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string csv_quoted(std::string_view text) {
  const bool needs_quotes = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                            (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!needs_quotes) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    // A quote inside is doubled: 12" pipe becomes "12"" pipe".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string csv_fixed(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double has 309 digits before the point, so with a sign and a point up to 89
  // decimals fit.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string s(buf, res.ptr);
  // With two decimals, -0.001 comes out as "-0.00", which holds nothing but '-', '0' and '.', and
  // loses its sign; "-0.01" holds a 1 and keeps it.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

namespace {

// A cell that reads whole as a finite number, in the forms a spreadsheet
// takes as one: "-1.00", "-1", "-2.5e3".
bool reads_as_number(std::string_view text) {
  // from_chars alone would also take words such as "inf" and "nan"; the test of the first
  // character turns them away.
  if (text.empty() || !(text.front() == '-' || (text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
    return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole cell must be used up: "-1+2" stops after "-1" and so is not a number. "-inf" passes
  // the first test but fails isfinite.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(v);
}

}  // namespace

std::string csv_text(std::string_view text) {
  // Judged on the text as given, before the loop below turns a leading tab or carriage return into
  // a blank and hides it.
  const bool guarded = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
                       !reads_as_number(text);
  std::string cell(guarded ? 1 : 0, '\'');
  cell.append(text.data(), text.size());
  // CR and LF go too, so a text cell never spreads its row over two lines. The cast keeps bytes
  // from 0x80 up, as in UTF-8 text, from counting as negative and being blanked.
  for (char& c : cell)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return csv_quoted(cell);
}

std::unique_ptr<CsvFile> CsvFile::create_new(OutputFiles& files, const std::string& path,
                                             std::span<const std::string_view> header) {
  std::unique_ptr<CsvFile> csv(new CsvFile(files.create_stream(path, "CSV file"), path));
  // The header goes through text and end_row like any row, so rows_ counts it and errors number
  // rows from the header as row 1.
  for (std::string_view name : header) csv->text(name);
  csv->end_row();
  return csv;
}

std::unique_ptr<CsvFile> CsvFile::create_new(OutputFiles& files, const std::string& path,
                                             const std::vector<std::string>& header) {
  const std::vector<std::string_view> views(header.begin(), header.end());
  return create_new(files, path, std::span<const std::string_view>(views));
}

std::unique_ptr<CsvFile> CsvFile::create_in_memory(const std::string& path, std::span<const std::string_view> header) {
  std::unique_ptr<CsvFile> csv(new CsvFile(nullptr, path));
  // memory_ owns the stream and file_ only borrows it, which is why close and the destructor ask
  // for memory_ before calling fclose.
  csv->memory_ = std::make_unique<platform::MemoryStream>();
  csv->file_ = csv->memory_->file();
  if (!csv->file_) throw std::bad_alloc();
  for (std::string_view name : header) csv->text(name);
  csv->end_row();
  return csv;
}

// Leaves file_ null: each field method returns at its cells_ test before it touches row_. 'into'
// is held by pointer and must outlive the object.
std::unique_ptr<CsvFile> CsvFile::capture(TableCells& into, std::span<const std::string_view> header) {
  std::unique_ptr<CsvFile> csv(new CsvFile(nullptr, "table in memory"));
  into.header.assign(header.begin(), header.end());
  into.cells.clear();
  into.rows = 0;
  csv->cells_ = &into;
  return csv;
}

std::unique_ptr<CsvFile> CsvFile::record(CsvRows& into) {
  std::unique_ptr<CsvFile> csv(new CsvFile(nullptr, "rows in memory"));
  csv->recorded_ = &into;
  return csv;
}

void CsvFile::put_rows(const CsvRows& rows) {
  std::size_t from = 0;
  // Each end is an offset from the start of bytes: ends of 5 and 12 give the rows [0, 5) and [5,
  // 12). Putting them singly keeps rows_ in step, so a write error names the right row.
  for (std::size_t end : rows.ends) {
    put(std::string_view(rows.bytes).substr(from, end - from));
    from = end;
    ++rows_;
  }
}

std::string CsvFile::contents() {
  flush();
  return memory_ ? memory_->contents() : std::string();
}

CsvFile::~CsvFile() {
  // Normal and fatal ends close explicitly; this only releases what is left.
  if (file_ && !memory_) std::fclose(file_);
}

void CsvFile::separator() {
  // A flag, not a test for an empty row_, because the first cell may be empty: empty() and then
  // text("a") must give ",a".
  if (row_started_) row_ += ',';
  row_started_ = true;
}

void CsvFile::text(std::string_view s) {
  if (cells_) {
    cells_->cells.push_back({TableCells::Kind::Text, 0, 0, std::string(s)});
    return;
  }
  separator();
  row_ += csv_text(s);
}

void CsvFile::integer(int64_t v) {
  if (cells_) {
    cells_->cells.push_back({TableCells::Kind::Integer, 0, v, {}});
    return;
  }
  separator();
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  row_.append(buf, res.ptr);
}

void CsvFile::real(float v) {
  if (cells_) {
    cells_->cells.push_back({TableCells::Kind::Real, v, 0, {}});
    return;
  }
  separator();
  row_ += csv_real(v);
}

void CsvFile::fixed(double v, int decimals) {
  if (cells_) {
    cells_->cells.push_back({TableCells::Kind::Fixed, 0, 0, {}, v, decimals});
    return;
  }
  separator();
  row_ += csv_fixed(v, decimals);
}

void CsvFile::exact(double v) {
  if (cells_) {
    cells_->cells.push_back({TableCells::Kind::Exact, 0, 0, {}, v, 0});
    return;
  }
  separator();
  if (std::isnan(v)) {
    row_ += "NaN";
    return;
  }
  if (std::isinf(v)) {
    row_ += v < 0 ? "-inf" : "inf";
    return;
  }
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  row_.append(buf, res.ptr);
}

// On false, v may still have changed: "12x" sets it to 12 before the check for leftover text
// fails. The three words are those that exact writes.
bool read_csv_double(const std::string& text, double& v) {
  if (text == "NaN") return v = std::numeric_limits<double>::quiet_NaN(), true;
  if (text == "inf") return v = std::numeric_limits<double>::infinity(), true;
  if (text == "-inf") return v = -std::numeric_limits<double>::infinity(), true;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

void CsvFile::empty() {
  if (cells_) {
    cells_->cells.push_back({});
    return;
  }
  separator();
}

void CsvFile::end_row() {
  if (cells_) {
    // Nothing checks the row's length here, yet TableCells::at finds a cell by row *
    // header.size(), so each row must have exactly one cell per header name.
    ++cells_->rows;
    return;
  }
  row_ += "\r\n";
  if (recorded_) {
    recorded_->bytes += row_;
    recorded_->ends.push_back(recorded_->bytes.size());
  } else {
    // Put before rows_ goes up, so that put can name the row in progress as rows_ + 1.
    put(row_);
  }
  row_.clear();
  row_started_ = false;
  ++rows_;
}

void CsvFile::put(std::string_view bytes) {
  if (!file_) throw std::logic_error("write to a closed CSV file: " + path_);
  // fwrite may only fill the stream's buffer; a full disk can therefore show up as late as flush
  // or close.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    fail_errno(path_, rows_ + 1, "write failed", errno, "CSV file");
}

void CsvFile::flush() {
  if (file_ && std::fflush(file_) != 0) fail_errno(path_, rows_, "write failed", errno, "CSV file");
}

void CsvFile::close() {
  if (!file_) return;
  std::FILE* f = file_;
  // Cleared before anything can fail, so that neither a second close nor the destructor closes the
  // stream again.
  file_ = nullptr;
  bool flushed = std::fflush(f) == 0;
  // Saved at once, because closing may overwrite errno; when the flush and the close both fail,
  // the flush's error is the one reported.
  int err = errno;
  bool closed = (memory_ ? memory_->close() : std::fclose(f)) == 0;
  if (!closed && flushed) err = errno;
  if (!flushed || !closed) fail_errno(path_, rows_, "write failed", err, "CSV file");
}

}  // namespace pyrald
