// The CSV tables the program writes, read back column by column: the reals
// with the C++ library's exact reading (the same float that was written,
// which a reading through double could miss by one unit in rare cases).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pyrald {

struct CsvColumn {
  enum class Kind { Boolean, Integer, Real, Text };
  std::string name;
  Kind kind = Kind::Real;
  std::vector<unsigned char> flags;  // yes / no
  std::vector<long long> integers;
  std::vector<float> reals;  // an empty field is NaN
  std::vector<std::string> texts;
};

// A column is Boolean when it holds only yes and no (or true and false),
// Integer when it is one of the counting columns (case, entry, year,
// schedule_entries, sample, samples), Text for the
// named text columns (title, run, input, ..._title, ..._code) and any column
// that does not read as reals, else Real.
bool read_csv_columns(const std::string& path, std::vector<CsvColumn>& columns, std::string& error);

}  // namespace pyrald
