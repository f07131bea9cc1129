// --merge: the one way the part files of a study done in parts (--shard I/N)
// are joined into the files of the study done in one go, whatever the kind
// of study. The steps are the same for every kind: read the parts, check that
// they are of one study and hold its work once, join their rows, then write
// the files; a kind (a PartMerge) says how its rows join and which files it
// writes.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "studies/part_file_rows.h"
#include "studies/part_files.h"
#include "io/output_files.h"

namespace pyrald {

class PartMerge {
 public:
  virtual ~PartMerge() = default;
  virtual const PartFormat& format() const = 0;
  // The parts' rows, the parts in order and known to hold the study's work
  // once: fatal when they do not join. Nothing is written yet, so that a
  // refused merge leaves nothing behind.
  virtual void join(const std::vector<PartFile>& parts) = 0;
  // Fatal when dir cannot take the study's files (see OutputFiles).
  virtual void check_directory(const OutputFiles& files, const std::string& dir) const = 0;
  // Writes the joined study's files into dir; returns the line the study
  // done in one go prints, ended by a newline.
  virtual std::string write(const std::vector<PartFile>& parts, OutputFiles& files, const std::string& dir) = 0;
};

// The parts (a name for messages, the bytes), read as the format's and put in
// the order of their numbers. Fatal when there are none, when a part is
// malformed, missing or given twice, or when they are not of one study (the
// same count and total, their ranges joining up).
std::vector<PartFile> read_parts(const PartFormat& format,
                                 const std::vector<std::pair<std::string, std::string>>& given);

// The whole merge of the parts into dir: read and checked, joined, the
// directory checked, then the files written (what they hold is kept from
// files.begin_run() on; files.finish() gives them their names). Returns the
// line to print.
std::string merge_parts(PartMerge& merge, const std::vector<std::pair<std::string, std::string>>& given,
                        OutputFiles& files, const std::string& dir);

}  // namespace pyrald
