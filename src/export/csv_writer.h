// A CSV file written row by row: RFC 4180 quoting, CR LF row ends, reals as
// the shortest text that reads back to the same single-precision value.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/output_files.h"
#include "platform/temporary_files.h"

namespace pyrald {

// The text of one real: the shortest decimal form that reads back to the same
// float, and "NaN", "inf", "-inf" for the IEEE specials.
std::string csv_real(float value);
// A field as RFC 4180 wants it: quoted (with doubled quotes) when it holds a
// comma, a quote, a CR or LF, or a blank at either end.
std::string csv_quoted(std::string_view text);
// A text cell as written: a cell that begins with '=', '+', '-', '@', a tab
// or a carriage return gets a leading apostrophe, so that a spreadsheet shows
// it as text instead of taking it for a formula, unless the whole cell reads
// as a number ("-1.00", "-1", "-2.5e3"), which stays a number; control
// characters become blanks; then quoted as csv_quoted does.
std::string csv_text(std::string_view text);
// A double with a fixed number of decimals ("-4.318000"); a value that rounds
// to zero is written without a sign. NaN and the infinities as csv_real.
std::string csv_fixed(double value, int decimals);
// Reads a double written by CsvFile::exact; false when the text is not one.
bool read_csv_double(const std::string& text, double& v);

// A table's cells as a table writer gives them, without their text: for a
// caller that reads the figures in memory (an evaluator run many times).
// The header's names live as long as the program (the tables' own).
struct TableCells {
  // Fixed: 'number' written with 'decimals' decimals (CsvFile::fixed);
  // Exact: 'number' written to read back the same (CsvFile::exact).
  enum class Kind : unsigned char { Empty, Real, Integer, Text, Fixed, Exact };
  struct Cell {
    Kind kind = Kind::Empty;
    float real = 0;
    int64_t integer = 0;
    std::string text;
    double number = 0;
    int decimals = 0;
  };
  std::vector<std::string_view> header;
  std::vector<Cell> cells;  // row after row, header.size() a row
  std::size_t rows = 0;
  const Cell& at(std::size_t row, std::size_t column) const { return cells[row * header.size() + column]; }
};

// Rows made ahead, on any thread, for a CsvFile that writes them later
// (CsvFile::put_rows): their bytes, and where each row ends.
struct CsvRows {
  std::string bytes;
  std::vector<std::size_t> ends;
};

class CsvFile {
 public:
  // Creates a file that must not exist yet (or is replaced, see OutputFiles)
  // and writes its header row. Fatal when the file cannot be created.
  static std::unique_ptr<CsvFile> create_new(OutputFiles& files, const std::string& path,
                                             std::span<const std::string_view> header);
  static std::unique_ptr<CsvFile> create_new(OutputFiles& files, const std::string& path,
                                             const std::vector<std::string>& header);
  // A table kept in memory (contents()), for a file written whole.
  static std::unique_ptr<CsvFile> create_in_memory(const std::string& path, std::span<const std::string_view> header);
  // Rows kept as cells in 'into' (cleared first): nothing is formatted.
  static std::unique_ptr<CsvFile> capture(TableCells& into, std::span<const std::string_view> header);
  // Rows formatted into 'into' (appended; no header): made where a case ran,
  // for the file that put_rows them.
  static std::unique_ptr<CsvFile> record(CsvRows& into);
  ~CsvFile();
  CsvFile(const CsvFile&) = delete;
  CsvFile& operator=(const CsvFile&) = delete;

  // The fields of the row in progress, in column order.
  void text(std::string_view s);
  void integer(int64_t v);
  void real(float v);
  void fixed(double v, int decimals);
  // The shortest text that reads back to the same double: for files that
  // are read again (part files).
  void exact(double v);
  void empty();
  void end_row();
  // Rows recorded elsewhere, written one by one as end_row writes them.
  void put_rows(const CsvRows& rows);

  // Hands the rows written so far to the system, so that a run stopped later
  // leaves them complete. Fatal on a write error.
  void flush();
  void close();
  const std::string& path() const { return path_; }
  std::string contents();  // in-memory tables only

 private:
  CsvFile(std::FILE* f, std::string path) : file_(f), path_(std::move(path)) {}
  void separator();
  void put(std::string_view bytes);
  std::FILE* file_;
  std::string path_;
  std::string row_;
  bool row_started_ = false;
  long rows_ = 0;
  TableCells* cells_ = nullptr;
  CsvRows* recorded_ = nullptr;
  std::unique_ptr<platform::MemoryStream> memory_;  // the stream of one made in memory
};

}  // namespace pyrald
