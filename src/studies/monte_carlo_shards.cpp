/*
 * Writes one shard of a Monte Carlo run as a CSV part file and joins such parts again into the
 * run's output files. MonteCarloPartSink turns the calls of a run into rows in memory, and text()
 * wraps them as a part. On a merge, join() takes the cases from one part, sorts every part's
 * sample rows under them and reads everything once through a sink that does nothing; write() then
 * replays the same rows into MonteCarloFiles. Writer and reader share the column layout in
 * kColumns, so a change of the fields on one side must be made on the other.
 */
#include "studies/monte_carlo_shards.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <utility>
#include <string_view>

#include "studies/monte_carlo_files.h"
#include "studies/part_file_rows.h"
#include "studies/part_files.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

// The columns before the inputs: the row's kind, the case and the figures.
constexpr std::string_view kColumns[] = {"row", "case", "title", "sample", "oil_recovery_frac", "economic_results",
                                         "economic_life_yr", "cum_atcf_mmusd", "mean_dcf_mmusd",
                                         "rate_of_return_pct", "payout_yr", "investment_efficiency",
                                         kStandardPartNames[0], kStandardPartNames[1], kStandardPartNames[2],
                                         kStandardPartNames[3], kStandardPartNames[4], kStandardPartNames[5],
                                         kStandardPartNames[6], kStandardPartNames[7], kStandardPartNames[8],
                                         kStandardPartNames[9], "base_dcf_sd", "correlations"};
// The drawn inputs begin at this index, in the header and in each sample row.
constexpr std::size_t kFixed = std::size(kColumns);
// Four fields stand before the outcome: row, case, title and sample, at 0 to 3.
constexpr std::size_t kOutcome = 4;  // where the outcome's fields begin

constexpr PartFormat kFormat{.kind = "monte carlo",
                             .unit = "samples",
                             .item = "sample",
                             .prefix = "monte-carlo-part",
                             .name = "Monte Carlo",
                             .role = "Monte Carlo part file",
                             .study = "Monte Carlo run",
                             .columns = kColumns,
                             .exact = false,
                             .same_header = true};

// The case row's pairs as MonteCarloPartSink wrote them.
void read_correlations(const PartFile& p, long record, const std::string& text,
                       std::vector<MonteCarloCase::Correlation>& out) {
  // Cuts the text at ';' into pairs and each pair at ',' into four fields, as in
  // "A,B,0.5,0.48;A,C,0.2,0.19". An empty text, from a run without correlations, gives no pairs.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> f;
    // Running up to and including 'end' keeps an empty last field: "A,B,0.5," still counts four
    // fields, and the empty one goes to part_real.
    for (std::size_t i = at; i <= end;) {
      std::size_t comma = text.find(',', i);
      // A comma past 'end' belongs to the next pair.
      if (comma == std::string::npos || comma > end) comma = end;
      f.push_back(text.substr(i, comma - i));
      i = comma + 1;
    }
    if (f.size() != 4) bad_part(p, record, "malformed correlations '" + text + "'");
    out.push_back({f[0], f[1], part_real(p, record, f[2]), part_real(p, record, f[3])});
    at = end + 1;
  }
}

}  // namespace

// The directory is joined on as a string, outside the fixed buffers, because a path can be of any
// length. With 25 negative samples of 200 written the tail says 12.5 %; with none written it says
// 0.0 % instead of dividing by zero.
std::string monte_carlo_done_line(long cases, long long samples_each, long long written, long long negative,
                                  const std::string& dir) {
  char line[200];
  std::snprintf(line, sizeof line, "pyrald: Monte Carlo of %ld case%s, %lld sample%s each: %lld samples written to ",
                cases, cases == 1 ? "" : "s", samples_each, samples_each == 1 ? "" : "s", written);
  char tail[80];
  std::snprintf(tail, sizeof tail, ", mean DCF below 0 in %.1f %% of them\n",
                written > 0 ? 100.0 * static_cast<double>(negative) / static_cast<double>(written) : 0.0);
  return line + dir + tail;
}

std::string monte_carlo_part_name(SweepShard shard) { return part_file_name(kFormat.prefix, shard); }

// Uses the same name and role as write_monte_carlo_part, so the file checked is the one written
// later.
void check_monte_carlo_part(const OutputFiles& files, const std::string& dir, SweepShard shard) {
  check_part_file(files, dir, monte_carlo_part_name(shard), kFormat.role);
}

std::string write_monte_carlo_part(OutputFiles& files, const std::string& dir, SweepShard shard,
                                   std::string_view bytes) {
  write_part_file(files, dir, monte_carlo_part_name(shard), bytes, kFormat.role);
  return (std::filesystem::path(dir) / monte_carlo_part_name(shard)).string();
}

MonteCarloPartSink::MonteCarloPartSink(SweepShard shard, SweepTaskRange samples, long long total,
                                       StudyIdentity study)
    : shard_(shard), samples_(samples), total_(total), study_(std::move(study)) {}

// Must be called before start_case() and sample(), which write through rows_ without testing it.
// The count of inputs is kept so that case rows can be padded to the header's width.
void MonteCarloPartSink::start(const std::vector<std::string>& input_names) {
  std::vector<std::string_view> header(std::begin(kColumns), std::end(kColumns));
  for (const std::string& n : input_names) header.push_back(n);
  inputs_ = input_names.size();
  rows_ = CsvFile::create_in_memory(monte_carlo_part_name(shard_), header);
}

// The fields must come in the order of kColumns, because the merge reads them by index. The sample
// field stays empty.
void MonteCarloPartSink::start_case(const MonteCarloCase& c) {
  rows_->text("case");
  rows_->integer(c.number);
  rows_->text(c.title);
  rows_->empty();
  write_part_outcome(*rows_, c.base);
  rows_->real(c.base_dcf_sd);
  std::string pairs;  // --correlate: "A,B,asked,reached" of each pair, separated by ';'
  for (const MonteCarloCase::Correlation& r : c.correlations)
    pairs += (pairs.empty() ? "" : ";") + r.a + "," + r.b + "," + csv_real(r.asked) + "," + csv_real(r.reached);
  rows_->text(pairs);
  // A case has no drawn values, but its row still gets a field for each input column.
  for (std::size_t i = 0; i < inputs_; ++i) rows_->empty();
  rows_->end_row();
}

// Same layout as a case row, with the title left empty and two empty fields after the outcome for
// base_dcf_sd and correlations, so that the inputs begin at kFixed.
void MonteCarloPartSink::sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
                                const SweepOutcome& o) {
  rows_->text("sample");
  rows_->integer(c.number);
  rows_->empty();
  rows_->integer(sample + 1);  // from 1, as samples.csv and the console count
  write_part_outcome(*rows_, o);
  rows_->empty();
  rows_->empty();
  for (float v : inputs) rows_->real(v);
  rows_->end_row();
}

// Before start() there are no rows, and the part is made from an empty text.
std::string MonteCarloPartSink::text() {
  const std::string rows = rows_ ? rows_->contents() : std::string();
  return part_text(kFormat, shard_, samples_, static_cast<std::size_t>(total_), study_, rows);
}

namespace {

// The parts' cases, from the parts that ran samples (all of them have the
// same), and each part's sample rows by case, in order; replayed twice: into
// nothing while joining, every field read (so that a refused merge writes
// nothing), then into the files.
class MonteCarloMerge : public PartMerge {
 public:
  explicit MonteCarloMerge(FlowTiming timing) : timing_(timing) {}
  const PartFormat& format() const override { return kFormat; }
  void join(const std::vector<PartFile>& parts) override;
  void check_directory(const OutputFiles& files, const std::string& dir) const override {
    check_monte_carlo_directory(files, dir);
  }
  std::string write(const std::vector<PartFile>& parts, OutputFiles& files, const std::string& dir) override;

 private:
  // One case with its sample rows, held as pointers into the caller's parts and record indexes
  // instead of copies. The vector of parts given to join() must therefore stay alive and unmoved
  // until write() has returned.
  struct CaseRun {
    MonteCarloCase info;
    std::vector<std::vector<std::pair<const PartFile*, std::size_t>>> rows;  // per part: its sample rows
  };
  const PartFile* part_with_cases(const std::vector<PartFile>& parts) const;
  void find_cases(const PartFile& with_cases, std::size_t parts);
  void find_samples(const std::vector<PartFile>& parts);
  void replay(const std::vector<PartFile>& parts, MonteCarloSink& sink) const;

  FlowTiming timing_;
  std::vector<CaseRun> cases_;
  // From the case number in the files to the index in cases_.
  std::map<long long, std::size_t> case_at_;
};

// Returns the first part that ran samples, or null when none did. Each later part with samples
// must have the same case rows in the same order, compared as raw text, so a different title or
// base figure is enough to refuse the merge.
const PartFile* MonteCarloMerge::part_with_cases(const std::vector<PartFile>& parts) const {
  const PartFile* with_cases = nullptr;
  std::vector<std::string_view> case_rows;
  for (const PartFile& p : parts) {
    std::vector<std::string_view> rows;
    // Record 0 is the header, so rows start at 1.
    for (std::size_t r = 1; r < p.records.size(); ++r)
      if (p.records[r].fields[0] == "case") rows.push_back(p.records[r].raw);
    if (p.line.end == p.line.first) continue;  // no samples: no cases either
    if (!with_cases) {
      with_cases = &p;
      case_rows = rows;
    } else if (rows != case_rows) {
      bad_part(p, 0, "cases differ from " + with_cases->name + ": not a part of the same Monte Carlo run");
    }
  }
  return with_cases;
}

// Reading a single part is enough, since part_with_cases has found the case rows of the others
// identical.
void MonteCarloMerge::find_cases(const PartFile& with_cases, std::size_t parts) {
  for (std::size_t r = 1; r < with_cases.records.size(); ++r) {
    const std::vector<std::string>& f = with_cases.records[r].fields;
    if (f[0] != "case") continue;
    const long record = with_cases.record(r);
    long long number = 0;
    if (!whole_number(f[1], number)) bad_part(with_cases, record, "malformed case number");
    CaseRun c;
    c.info.number = static_cast<long>(number);
    c.info.title = f[2];
    c.info.base = part_outcome(with_cases, record, f, kOutcome);
    c.info.base_dcf_sd = part_real(with_cases, record, f[kOutcome + kOutcomeColumns]);
    read_correlations(with_cases, record, f[kOutcome + kOutcomeColumns + 1], c.info.correlations);
    // One list per part, even for a part without samples, so that find_samples can index by part.
    c.rows.resize(parts);
    case_at_[number] = cases_.size();
    cases_.push_back(std::move(c));
  }
}

// Needs case_at_ filled by find_cases. A row that is neither a case nor a sample ends in the same
// refusal as a sample of an unknown case, and if no cases were found, any sample row is refused.
void MonteCarloMerge::find_samples(const std::vector<PartFile>& parts) {
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const PartFile& p = parts[k];
    for (std::size_t r = 1; r < p.records.size(); ++r) {
      const std::vector<std::string>& f = p.records[r].fields;
      if (f[0] == "case") continue;
      long long number = 0;
      const auto at = f[0] == "sample" && whole_number(f[1], number) ? case_at_.find(number) : case_at_.end();
      if (at == case_at_.end()) bad_part(p, p.record(r), "sample row of no case");
      cases_[at->second].rows[k].push_back({&p, r});
    }
  }
  // Each part must hold its whole range for each case: a part whose first line says samples 100 to
  // 200, the end not included, needs 100 rows in every one.
  for (const CaseRun& c : cases_)
    for (std::size_t k = 0; k < parts.size(); ++k)
      if (static_cast<long long>(c.rows[k].size()) != parts[k].line.end - parts[k].line.first)
        bad_part(parts[k], 0, "holds another number of samples than its first line says");
}

// Makes the calls a live run would make: start, then for each case start_case, its samples and
// end_case. The input names come from the first part's header, so there must be at least one part.
void MonteCarloMerge::replay(const std::vector<PartFile>& parts, MonteCarloSink& sink) const {
  const std::vector<std::string>& header = parts.front().records.front().fields;
  sink.start(std::vector<std::string>(header.begin() + kFixed, header.end()));
  // One buffer serves all samples and is overwritten by the next, so a sink must copy what it
  // wants to keep.
  std::vector<float> inputs(header.size() - kFixed);
  for (const CaseRun& c : cases_) {
    sink.start_case(c.info);
    // Rows go out part by part and, within a part, in file order, so the order of 'parts' decides
    // the order of the samples.
    for (const auto& part_rows : c.rows) {
      for (const auto& [p, r] : part_rows) {
        const long record = p->record(r);
        const std::vector<std::string>& f = p->records[r].fields;
        long long sample = 0;
        if (!whole_number(f[3], sample) || sample < 1) bad_part(*p, record, "malformed sample number");
        --sample;  // the run counts from 0
        for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i] = part_real(*p, record, f[kFixed + i]);
        sink.sample(c.info, sample, inputs, part_outcome(*p, record, f, kOutcome));
      }
    }
    sink.end_case(c.info);
  }
}

// Has to run before write(), which uses the cases and rows collected here. Without any cases the
// replay only calls start().
void MonteCarloMerge::join(const std::vector<PartFile>& parts) {
  if (const PartFile* with_cases = part_with_cases(parts)) find_cases(*with_cases, parts.size());
  find_samples(parts);
  struct Nothing : MonteCarloSink {
    void start(const std::vector<std::string>&) override {}
    void start_case(const MonteCarloCase&) override {}
    void sample(const MonteCarloCase&, long long, std::span<const float>, const SweepOutcome&) override {}
    void end_case(const MonteCarloCase&) override {}
  } nothing;
  replay(parts, nothing);
}

// The files are closed before the closing line is made, and its counts come from the sink, so they
// tell what was replayed. The samples per case are the run's total from the first line of a part.
std::string MonteCarloMerge::write(const std::vector<PartFile>& parts, OutputFiles& files, const std::string& dir) {
  MonteCarloFiles mc(files, dir, timing_);
  replay(parts, mc);
  mc.close();
  return monte_carlo_done_line(static_cast<long>(cases_.size()), parts.front().line.total, mc.samples_written(),
                               mc.negative_dcf(), dir);
}

}  // namespace

const PartFormat& monte_carlo_part_format() { return kFormat; }

std::unique_ptr<PartMerge> monte_carlo_merge(FlowTiming timing) { return std::make_unique<MonteCarloMerge>(timing); }

}  // namespace pyrald
