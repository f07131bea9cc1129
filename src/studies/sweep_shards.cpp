/*
 * Writes the results of one part of a sweep as a part file and joins such files into the whole
 * sweep's output. A part's rows are nested by order: a case row, then its input rows, each
 * followed by its run rows. SweepMerge reads them back in that order, holding the open case and
 * series as it goes. The first part builds the cases and inputs; later ones must repeat its rows
 * exactly and add their runs. join must come before write, which takes the results and counts it
 * left.
 */
#include "studies/sweep_shards.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "studies/part_file_rows.h"
#include "studies/part_files.h"
#include "export/csv_writer.h"
#include "export/export_files.h"
#include "export/sweep_export.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

// The part file's rows: the results as the runs left them, every field of
// them (sweep.csv shows them as a report does; a merge needs them exact).
constexpr std::string_view kColumns[] = {
    "row", "case", "title", "input", "value", "flag", "value_b", "flag_b", "oil_recovery_frac",
    "economic_results", "economic_life_yr", "cum_atcf_mmusd", "mean_dcf_mmusd", "rate_of_return_pct", "payout_yr",
    "investment_efficiency", kStandardPartNames[0], kStandardPartNames[1], kStandardPartNames[2],
    kStandardPartNames[3], kStandardPartNames[4], kStandardPartNames[5], kStandardPartNames[6],
    kStandardPartNames[7], kStandardPartNames[8], kStandardPartNames[9]};
// The joining code reads the fields before this one by number, f[0] to f[7], so a column put in
// among them moves both this and those numbers.
constexpr std::size_t kOutcome = 8;  // where the outcome's fields begin

constexpr PartFormat kFormat{.kind = "sweep",
                             .unit = "runs",
                             .item = "run",
                             .prefix = "sweep-part",
                             .name = "sweep",
                             .role = "sweep part file",
                             .study = "sweep",
                             .columns = kColumns,
                             .exact = true};

// Keeps an input row as wide as the case and run rows.
void no_outcome(CsvFile& f) {
  for (std::size_t i = 0; i < kOutcomeColumns; ++i) f.empty();
}

}  // namespace

std::string sweep_part_name(SweepShard shard) { return part_file_name(kFormat.prefix, shard); }

void check_sweep_part(const OutputFiles& files, const std::string& dir, SweepShard shard) {
  check_part_file(files, dir, sweep_part_name(shard), kFormat.role);
}

std::string sweep_part_text(SweepShard shard, const SweepComputation& sweep, const StudyIdentity& study) {
  auto f = CsvFile::create_in_memory(sweep_part_name(shard), kColumns);
  for (const SweepCase& c : sweep.results.cases) {
    f->text("case");
    f->integer(c.number);
    f->text(c.title);
    // Leaves input, value, flag, value_b and flag_b empty, so that the outcome starts at field 8
    // (kOutcome).
    for (int i = 0; i < 5; ++i) f->empty();
    write_part_outcome(*f, c.base);
    f->end_row();
    for (const SweepSeries& s : c.inputs) {
      // Written even when s.runs is empty, because a merge compares the input rows between parts.
      f->text("input");
      f->integer(c.number);
      f->text(s.no_effect);  // the title column: why the input has no effect, if it has none
      f->text(s.label);
      f->real(s.as_read);
      f->text(s.was_read ? "yes" : "no");
      f->real(s.used);
      f->text(s.was_used ? "yes" : "no");
      no_outcome(*f);
      f->end_row();
      for (const SweepRun& r : s.runs) {
        f->text("run");
        f->integer(c.number);
        f->empty();
        f->text(s.label);
        f->real(r.value);
        f->empty();
        f->real(r.value_used);
        f->text(r.has_used ? "yes" : "no");
        write_part_outcome(*f, r.outcome);
        f->end_row();
      }
    }
  }
  // The range and the total go with the rows, and join_part later counts the run rows against that
  // range.
  return part_text(kFormat, shard, sweep.range, sweep.total_runs, study, f->contents());
}

std::string write_sweep_part(OutputFiles& files, const std::string& dir, SweepShard shard,
                             const SweepComputation& sweep, const StudyIdentity& study) {
  const std::string path = (fs::path(dir) / sweep_part_name(shard)).string();
  write_part_file(files, dir, sweep_part_name(shard), sweep_part_text(shard, sweep, study), kFormat.role);
  // range.end is one past the last run: first 10 and end 15 make 5 runs.
  const std::size_t runs = sweep.range.end - sweep.range.first;
  return "pyrald: sweep part " + std::to_string(shard.index) + " of " + std::to_string(shard.count) + ": " +
         std::to_string(runs) + " of " + std::to_string(sweep.total_runs) + " runs written to " + path + "\n";
}

namespace {

// The results of the parts joined: the base runs' rows of the first part,
// which every part holds alike, and each part's runs in order.
class SweepMerge : public PartMerge {
 public:
  explicit SweepMerge(FlowTiming timing) : timing_(timing) {}
  const PartFormat& format() const override { return kFormat; }
  void join(const std::vector<PartFile>& parts) override;
  void check_directory(const OutputFiles& files, const std::string& dir) const override {
    check_sweep_directory(files, dir);
  }
  std::string write(const std::vector<PartFile>&, OutputFiles& files, const std::string& dir) override {
    write_sweep_files(files, dir, results_, timing_);
    return sweep_done_line(results_.cases.size(), inputs_, runs_, dir);
  }

 private:
  using Fields = std::vector<std::string>;
  void join_part(const PartFile& p, bool first);
  void join_case(const PartFile& p, long record, const Fields& f, bool first, long long number);
  void join_input(const PartFile& p, long record, const Fields& f, bool first, long long number);
  void join_run(const PartFile& p, long record, const Fields& f, long long number);

  FlowTiming timing_;
  SweepResults results_;
  std::size_t inputs_ = 0, runs_ = 0;
  // Views into the first part's records, not copies; they and first_ hold only while the vector
  // given to join lives.
  std::vector<std::string_view> base_rows_;  // the first part's case and input rows
  const PartFile* first_ = nullptr;
  // Where the part being joined is: its case and input.
  SweepCase* case_ = nullptr;
  // Points into case_->inputs, so it is set again after a push_back there, which may move the
  // elements.
  SweepSeries* series_ = nullptr;
  std::size_t case_at_ = 0, runs_seen_ = 0;
};

void SweepMerge::join(const std::vector<PartFile>& parts) {
  first_ = &parts.front();
  // Gathered before any joining, since join_part checks the first part against these rows too.
  for (std::size_t r = 1; r < first_->records.size(); ++r)
    if (first_->records[r].fields[0] != "run") base_rows_.push_back(first_->records[r].raw);
  // Runs are appended in the order of the vector, so the parts have to come sorted by their
  // ranges.
  for (std::size_t k = 0; k < parts.size(); ++k) join_part(parts[k], k == 0);
  runs_ = static_cast<std::size_t>(first_->line.total);
  // The largest number of inputs in a case; it stays 0 when there are no cases.
  for (const SweepCase& c : results_.cases) inputs_ = std::max(inputs_, c.inputs.size());
}

void SweepMerge::join_part(const PartFile& p, bool first) {
  std::size_t base_seen = 0;
  case_ = nullptr;
  series_ = nullptr;
  case_at_ = runs_seen_ = 0;
  for (std::size_t r = 1; r < p.records.size(); ++r) {
    const long record = p.record(r);
    const std::vector<std::string>& f = p.records[r].fields;
    if (f[0] != "run") {
      // Rows are compared as raw text and by position, so even a number written in another way
      // counts as a difference. The size test comes first to keep the index in range.
      if (base_seen >= base_rows_.size() || p.records[r].raw != base_rows_[base_seen])
        bad_part(p, record, "base run differs from " + first_->name + ": not a part of the same sweep");
      ++base_seen;
    }
    long long number = 0;
    if (!whole_number(f[1], number)) bad_part(p, record, "malformed case number");
    if (f[0] == "case")
      join_case(p, record, f, first, number);
    else if (f[0] == "input")
      join_input(p, record, f, first, number);
    else if (f[0] == "run")
      join_run(p, record, f, number);
    else
      bad_part(p, record, "a row that is neither case, input nor run");
  }
  // Catches a part that stops early: with 6 base rows in the first part and 5 here, the 5 have
  // matched one by one above.
  if (base_seen != base_rows_.size())
    bad_part(p, 0, "base runs differ from " + first_->name + ": not a part of the same sweep");
  // Run rows differ from part to part and cannot be compared, so their number is checked instead.
  if (runs_seen_ != static_cast<std::size_t>(p.line.end - p.line.first))
    bad_part(p, 0, "holds another number of runs than its first line says");
}

// The first part gives the cases and inputs; the others, whose rows are the
// same, find them.
void SweepMerge::join_case(const PartFile& p, long record, const Fields& f, bool first, long long number) {
  if (first) {
    SweepCase fresh;
    fresh.number = static_cast<long>(number);
    fresh.title = f[2];
    fresh.base = part_outcome(p, record, f, kOutcome);
    results_.cases.push_back(std::move(fresh));
  }
  // Found by position, not by case number, and taken after the push_back, which may move the
  // cases.
  case_ = &results_.cases.at(case_at_++);
  // Cleared so that a run row standing before the new case's first input row is refused.
  series_ = nullptr;
}

void SweepMerge::join_input(const PartFile& p, long record, const Fields& f, bool first, long long number) {
  // bad_part must not return here, as case_ is used right after.
  if (!case_ || case_->number != number) bad_part(p, record, "input row outside its case");
  auto at = std::find_if(case_->inputs.begin(), case_->inputs.end(),
                         [&](const SweepSeries& x) { return x.label == f[3]; });
  if (first) {
    SweepSeries fresh;
    fresh.label = f[3];
    fresh.as_read = part_real(p, record, f[4]);
    fresh.was_read = f[5] == "yes";
    fresh.used = part_real(p, record, f[6]);
    fresh.was_used = f[7] == "yes";
    fresh.no_effect = f[2];
    case_->inputs.push_back(std::move(fresh));
    // The push_back may have invalidated the iterator, so it is taken anew.
    at = case_->inputs.end() - 1;
  }
  // In a later part the label is found, because join_part has matched the row with one that the
  // first part added.
  series_ = &*at;
}

void SweepMerge::join_run(const PartFile& p, long record, const Fields& f, long long number) {
  // A run is attached to the series open at this place in the file, not looked up, so its case
  // number and label must both match.
  if (!series_ || !case_ || case_->number != number || series_->label != f[3])
    bad_part(p, record, "run row outside its input");
  SweepRun run;
  run.value = part_real(p, record, f[4]);
  run.value_used = part_real(p, record, f[6]);
  // Text other than yes counts as no.
  run.has_used = f[7] == "yes";
  run.outcome = part_outcome(p, record, f, kOutcome);
  series_->runs.push_back(run);
  ++runs_seen_;
}

}  // namespace

const PartFormat& sweep_part_format() { return kFormat; }

// The timing is kept for write, which hands it to write_sweep_files; the joining itself does not
// use it.
std::unique_ptr<PartMerge> sweep_merge(FlowTiming timing) { return std::make_unique<SweepMerge>(timing); }

}  // namespace pyrald
