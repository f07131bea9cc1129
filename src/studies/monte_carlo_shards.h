// A Monte Carlo run spread over many machines: --shard I/N runs the I-th of
// N equal parts of every case's samples and writes them as a part file;
// --merge replays the parts, in order, into the files of a run in one go.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "studies/shards.h"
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
// naming the part and its samples, the drawn inputs' names in the header,
// a row per case (its base figures) and a row per sample, every real as
// written to the CSV files (the shortest text that reads back the same).
class MonteCarloPartSink : public MonteCarloSink {
 public:
  MonteCarloPartSink(SweepShard shard, SweepTaskRange samples, long long total);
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
  std::size_t inputs_ = 0;
  std::unique_ptr<CsvFile> rows_;
};

// The line a finished Monte Carlo run prints, ended by a newline.
std::string monte_carlo_done_line(long cases, long long samples_each, long long written, long long negative,
                                  const std::string& dir);

// What a merge found: the cases and the samples of each.
struct MergedMonteCarlo {
  long cases = 0;
  long long samples = 0;
};

// Hands the parts' cases and samples to sink in the order a run in one go
// hands them. Fatal when a part is malformed, missing, given twice, or from
// another run.
MergedMonteCarlo replay_monte_carlo_parts(const std::vector<std::pair<std::string, std::string>>& parts,
                                          MonteCarloSink& sink);
// The same checks without a sink: called before the files are created, so
// that a refused merge leaves nothing behind.
void check_monte_carlo_parts(const std::vector<std::pair<std::string, std::string>>& parts);

}  // namespace pyrald
