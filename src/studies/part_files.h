// What the part files of a study done in parts (--shard I/N) share: the
// first line naming the part and the range of work it holds, the file names,
// reading the CSV rows back and finding the parts for --merge.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "studies/shards.h"
#include "studies/study_identity.h"
#include "io/output_files.h"

namespace pyrald {

// A kind of part file (a sweep's, a Monte Carlo run's): the words of its
// first line, its file names, its header and what its messages call it.
struct PartFormat {
  std::string_view kind;    // "sweep": its first line is "pyrald sweep part I of N: ..."
  std::string_view unit;    // "runs": what the first line counts
  std::string_view item;    // "run": one of them
  std::string_view prefix;  // "sweep-part": its files are sweep-part-I-of-N.csv
  std::string_view name;    // "sweep": "no sweep part files to merge"
  std::string_view role;    // "sweep part file": what its errors call it
  std::string_view study;   // "sweep": "not a part of the same sweep as ..."
  std::span<const std::string_view> columns;  // the header's first columns
  bool exact = true;        // the header has those only (a Monte Carlo's inputs follow them)
  bool same_header = false;  // every part's header must be the first one's (the inputs' names)
};

// "pyrald KIND part I of N: UNIT FIRST to LAST of TOTAL" and CR LF: the
// part's work is FIRST to LAST of TOTAL, counted from 1 as the console and
// samples.csv count (a part with no work has LAST = FIRST - 1).
std::string part_line(std::string_view kind, std::string_view unit, SweepShard shard, SweepTaskRange range,
                      std::size_t total);

// The items [first, end) of total, from 0.
struct PartLine {
  long long index = 0, count = 0, first = 0, end = 0, total = 0;
};
bool parse_part_line(std::string_view line, std::string_view kind, std::string_view unit, PartLine& p);

// A whole part file: its first line, a line "NAME: VALUE" for every field of
// the study (a value's line ends and backslashes escaped), a line
// "part_sha256: HEX", the SHA-256 of every other byte of the file, then the
// CSV rows.
std::string part_text(const PartFormat& format, SweepShard shard, SweepTaskRange range, std::size_t total,
                      const StudyIdentity& study, std::string_view rows);
inline constexpr std::string_view kPartDigestName = "part_sha256";

// PREFIX-I-of-N.csv, e.g. sweep-part-2-of-4.csv.
std::string part_file_name(std::string_view prefix, SweepShard shard);
bool is_part_file_name(std::string_view name, std::string_view prefix);

// The records of a CSV text as RFC 4180 has them (quoted fields may hold
// commas, quotes and line ends; every record ends with CR LF), each with its
// raw bytes. False when the text is cut inside a record.
struct CsvRecord {
  std::vector<std::string> fields;
  std::string_view raw;
};
bool parse_csv(std::string_view text, std::vector<CsvRecord>& out);

// A real as csv_real wrote it; an empty field is 0. False when it does not read.
bool read_csv_real(const std::string& s, float& v);

// Before anything runs: fatal when the part file 'name' cannot be created in
// dir (already there and not to be replaced, or dir not writable).
void check_part_file(const OutputFiles& files, const std::string& dir, const std::string& name,
                     std::string_view role);
// Creates dir when missing and writes the part file, complete before it gets its name.
void write_part_file(OutputFiles& files, const std::string& dir, const std::string& name, std::string_view bytes,
                     std::string_view role);

// No line of a part file is longer: a part's rows are far shorter, and a
// file without line ends is refused before it fills the memory.
inline constexpr std::size_t kLongestPartLine = std::size_t{1} << 20;

// The bytes of one part file. Fatal, naming the file, when it is not a
// regular file (refused before it is opened for reading: a FIFO would wait
// for a writer), cannot be read, or holds a line longer than kLongestPartLine.
std::string read_part_file(const std::string& path);

// The part files (PREFIX-I-of-N.csv) in each directory, (path, bytes), in
// order of their names. Fatal when a directory cannot be read.
std::vector<std::pair<std::string, std::string>> read_part_files(const std::vector<std::string>& dirs,
                                                                 std::string_view prefix);

}  // namespace pyrald
