// Reading a part file back for --merge, as the sweep and the Monte Carlo
// both do: its first line and its CSV rows, checked, and the fields of a
// run's outcome, written and read the same way in both kinds of part.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "studies/part_files.h"
#include "export/sweep_results.h"
#include "export/csv_writer.h"

namespace pyrald {

struct PartFile {
  std::string name;
  std::string_view role;  // "sweep part file": what its errors call it
  PartLine line;
  // The study's fields as the part states them (values as written, escaped).
  std::vector<std::pair<std::string, std::string>> study;
  std::vector<CsvRecord> records;  // header first
  long header_line = 2;            // the header's line in the file (from 1)
  std::string text;                // owns what records point into
  // The record number of records[r] in messages: its line in the file.
  long record(std::size_t r) const { return header_line + static_cast<long>(r); }
};

// Fatal: the part file's record (1 its first line, 0 the file) is wrong.
[[noreturn]] void bad_part(const PartFile& p, long record, std::string_view problem);

// The part file 'name' holding text, of this format; fatal when its first
// line is not one of the format's, when its study lines or its part_sha256
// line are missing or malformed, when its bytes do not give that SHA-256
// (edited or cut short), when its rows do not read as CSV, when its header's
// first fields are not the format's columns (a part of another release, whose
// outcome has other columns, is refused as such) or when a row has another
// number of fields than the header.
PartFile read_part_file(const std::string& name, std::string text, const PartFormat& format);

// A real field of record; fatal when it does not read.
float part_real(const PartFile& p, long record, const std::string& s);

// An outcome as eight fields: recovery, economics ("yes" or "no") and the six
// economic figures, exact; then for each timing (end, mid) the five fields
// of its standard measures: NPV10, the IRR's outcome ("rate" or its code),
// the IRR, paid out ("yes"/"no") and the discounted payout, exact doubles.
inline constexpr std::size_t kStandardPartColumns = 10;
inline constexpr std::string_view kStandardPartNames[kStandardPartColumns] = {
    "npv10_end", "irr_outcome_end", "irr_pct_end", "paid_out_end", "payout_discounted_end",
    "npv10_mid", "irr_outcome_mid", "irr_pct_mid", "paid_out_mid", "payout_discounted_mid"};
inline constexpr std::size_t kOutcomeColumns = 8 + kStandardPartColumns;
void write_part_outcome(CsvFile& f, const SweepOutcome& o);
// The outcome whose kOutcomeColumns fields begin at f[at].
SweepOutcome part_outcome(const PartFile& p, long record, const std::vector<std::string>& f, std::size_t at);

}  // namespace pyrald
