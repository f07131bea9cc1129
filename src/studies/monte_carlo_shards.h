// A Monte Carlo run spread over many machines: --shard I/N runs the I-th of
// N equal parts of every case's samples and writes them as a part file;
// --merge replays the parts, in order, into the files of a run in one go.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "studies/part_files.h"
#include "studies/part_merge.h"
#include "studies/shards.h"
#include "studies/study_identity.h"
#include "export/csv_writer.h"
#include "io/output_files.h"
#include "export/monte_carlo_results.h"

namespace pyrald {

// monte-carlo-part-I-of-N.csv
std::string monte_carlo_part_name(SweepShard shard);
// Before anything runs: fatal when this part's file cannot be created in dir.
void check_monte_carlo_part(const OutputFiles& files, const std::string& dir, SweepShard shard);
// Writes the part file into dir (created when missing); returns its path.
std::string write_monte_carlo_part(OutputFiles& files, const std::string& dir, SweepShard shard,
                                   std::string_view bytes);

// Keeps what a run hands its sink as the part file's rows: a first line
// naming the part and its samples, the study's fields and the part's
// SHA-256, the drawn inputs' names in the header, a row per case (its base
// figures) and a row per sample (numbered from 1), every real as
// written to the CSV files (the shortest text that reads back the same).
class MonteCarloPartSink : public MonteCarloSink {
 public:
  MonteCarloPartSink(SweepShard shard, SweepTaskRange samples, long long total, StudyIdentity study);
  void start(const std::vector<std::string>& input_names) override;
  void start_case(const MonteCarloCase& c) override;
  void sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
              const SweepOutcome& o) override;
  void end_case(const MonteCarloCase&) override {}
  std::string text();

 private:
  SweepShard shard_;
  SweepTaskRange samples_;
  long long total_;
  StudyIdentity study_;
  std::size_t inputs_ = 0;
  std::unique_ptr<CsvFile> rows_;
};

// The line a finished Monte Carlo run prints, ended by a newline.
std::string monte_carlo_done_line(long cases, long long samples_each, long long written, long long negative,
                                  const std::string& dir);

// The Monte Carlo run's kind of part file and of merge (see
// studies/part_merge.h): the parts' cases and samples handed to the run's
// files in the order a run in one go hands them; the headline standard
// measures follow 'timing' (the parts hold both).
const PartFormat& monte_carlo_part_format();
std::unique_ptr<PartMerge> monte_carlo_merge(FlowTiming timing = FlowTiming::end);

}  // namespace pyrald
