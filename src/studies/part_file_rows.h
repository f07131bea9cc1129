// Reading a part file back for --merge, as the sweep and the Monte Carlo
// both do: its first line and its CSV rows, checked, and the fields of a
// run's outcome, written and read the same way in both kinds of part.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "studies/part_files.h"
#include "export/sweep_results.h"
#include "export/csv_writer.h"

namespace pyrald {

struct PartFile {
  std::string name;
  std::string_view role;  // "sweep part file": what its errors call it
  PartLine line;
  std::vector<CsvRecord> records;  // header first
  std::string text;                // owns what records point into
};

// Fatal: the part file's record (1 its first line, 0 the file) is wrong.
[[noreturn]] void bad_part(const PartFile& p, long record, std::string_view problem);

// The part file 'name' holding text, of this format; fatal when its first
// line is not one of the format's, when its rows do not read as CSV or when
// a row has another number of fields than the header. The header's first
// fields must be the format's columns: a part of another release (other
// columns) is refused as such.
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
