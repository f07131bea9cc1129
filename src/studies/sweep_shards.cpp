#include "studies/sweep_shards.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "studies/part_file_rows.h"
#include "studies/part_files.h"
#include "export/csv_writer.h"
#include "export/export_files.h"
#include "export/sweep_export.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPartRole = "sweep part file";
constexpr std::string_view kKind = "sweep", kUnit = "runs";

// The part file's rows: the results as the runs left them, every field of
// them (sweep.csv shows them as a report does; a merge needs them exact).
constexpr std::string_view kColumns[] = {
    "row", "case", "title", "input", "value", "flag", "value_b", "flag_b", "oil_recovery_frac",
    "economic_results", "economic_life_yr", "cum_atcf_mmusd", "mean_dcf_mmusd", "rate_of_return_pct", "payout_yr",
    "investment_efficiency"};
constexpr std::size_t kOutcome = 8;  // where the outcome's fields begin

void no_outcome(CsvFile& f) {
  for (int i = 0; i < 8; ++i) f.empty();
}

}  // namespace

std::string sweep_part_name(SweepShard shard) { return part_file_name("sweep-part", shard); }

void check_sweep_part(const OutputFiles& files, const std::string& dir, SweepShard shard) {
  check_part_file(files, dir, sweep_part_name(shard), kPartRole);
}

std::string sweep_part_text(SweepShard shard, const SweepComputation& sweep) {
  auto f = CsvFile::create_in_memory(sweep_part_name(shard), kColumns);
  for (const SweepCase& c : sweep.results.cases) {
    f->text("case");
    f->integer(c.number);
    f->text(c.title);
    for (int i = 0; i < 5; ++i) f->empty();
    write_part_outcome(*f, c.base);
    f->end_row();
    for (const SweepSeries& s : c.inputs) {
      f->text("input");
      f->integer(c.number);
      f->empty();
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
  return part_line(kKind, kUnit, shard, sweep.range, sweep.total_runs) + f->contents();
}

std::string write_sweep_part(OutputFiles& files, const std::string& dir, SweepShard shard,
                             const SweepComputation& sweep) {
  const std::string path = (fs::path(dir) / sweep_part_name(shard)).string();
  write_part_file(files, dir, sweep_part_name(shard), sweep_part_text(shard, sweep), kPartRole);
  const std::size_t runs = sweep.range.end - sweep.range.first;
  return "pyrald: sweep part " + std::to_string(shard.index) + " of " + std::to_string(shard.count) + ": " +
         std::to_string(runs) + " of " + std::to_string(sweep.total_runs) + " runs written to " + path + "\n";
}

MergedSweep merge_sweep_parts(const std::vector<std::pair<std::string, std::string>>& given) {
  if (given.empty()) fail("--merge", 0, "no sweep part files to merge", {}, kPartRole);
  std::vector<PartFile> parts;
  for (const auto& [name, text] : given)
    parts.push_back(read_part_file(name, text, kKind, kUnit, kPartRole, std::size(kColumns), true));
  std::stable_sort(parts.begin(), parts.end(),
                   [](const PartFile& a, const PartFile& b) { return a.line.index < b.line.index; });

  // Every part once, of one study: the same count and total, the runs joining up.
  const PartFile& first = parts.front();
  const long long count = first.line.count;
  long long expected = 1;
  std::size_t next_run = 0;
  for (const PartFile& p : parts) {
    if (p.line.count != count)
      bad_part(p, 1, "part of " + std::to_string(p.line.count) + ", the others are of " + std::to_string(count));
    if (p.line.index < expected) bad_part(p, 1, "part " + std::to_string(p.line.index) + " given twice");
    if (p.line.index > expected)
      bad_part(p, 1, "part " + std::to_string(expected) + " of " + std::to_string(count) + " is missing");
    if (p.line.total != first.line.total || static_cast<std::size_t>(p.line.first) != next_run)
      bad_part(p, 1, "not a part of the same sweep as " + first.name);
    next_run = static_cast<std::size_t>(p.line.end);
    ++expected;
  }
  if (expected <= count)
    fail(parts.back().name, 0, "part " + std::to_string(expected) + " of " + std::to_string(count) + " is missing",
         {}, kPartRole);
  if (next_run != static_cast<std::size_t>(first.line.total))
    bad_part(parts.back(), 1, "the parts do not hold every run");

  // Every part holds every case and input row (the base run's) alike: the first gives them.
  std::vector<std::string_view> base_rows;
  for (std::size_t r = 1; r < first.records.size(); ++r)
    if (first.records[r].fields[0] != "run") base_rows.push_back(first.records[r].raw);
  MergedSweep merged;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const PartFile& p = parts[k];
    std::size_t base_seen = 0, runs = 0;
    SweepCase* c = nullptr;
    SweepSeries* s = nullptr;
    std::size_t case_at = 0;
    for (std::size_t r = 1; r < p.records.size(); ++r) {
      const long record = static_cast<long>(r) + 2;
      const std::vector<std::string>& f = p.records[r].fields;
      if (f[0] != "run") {
        if (base_seen >= base_rows.size() || p.records[r].raw != base_rows[base_seen])
          bad_part(p, record, "base run differs from " + first.name + ": not a part of the same sweep");
        ++base_seen;
      }
      long long number = 0;
      if (!whole_number(f[1], number)) bad_part(p, record, "malformed case number");
      if (f[0] == "case") {
        if (k == 0) {
          SweepCase fresh;
          fresh.number = static_cast<long>(number);
          fresh.title = f[2];
          fresh.base = part_outcome(p, record, f, kOutcome);
          merged.results.cases.push_back(std::move(fresh));
        }
        c = &merged.results.cases.at(case_at++);
        s = nullptr;
      } else if (f[0] == "input") {
        if (!c || c->number != number) bad_part(p, record, "input row outside its case");
        auto at = std::find_if(c->inputs.begin(), c->inputs.end(),
                               [&](const SweepSeries& x) { return x.label == f[3]; });
        if (k == 0) {
          SweepSeries fresh;
          fresh.label = f[3];
          fresh.as_read = part_real(p, record, f[4]);
          fresh.was_read = f[5] == "yes";
          fresh.used = part_real(p, record, f[6]);
          fresh.was_used = f[7] == "yes";
          c->inputs.push_back(std::move(fresh));
          at = c->inputs.end() - 1;
        }
        s = &*at;
      } else if (f[0] == "run") {
        if (!s || !c || c->number != number || s->label != f[3]) bad_part(p, record, "run row outside its input");
        SweepRun run;
        run.value = part_real(p, record, f[4]);
        run.value_used = part_real(p, record, f[6]);
        run.has_used = f[7] == "yes";
        run.outcome = part_outcome(p, record, f, kOutcome);
        s->runs.push_back(run);
        ++runs;
      } else {
        bad_part(p, record, "a row that is neither case, input nor run");
      }
    }
    if (base_seen != base_rows.size())
      bad_part(p, 0, "base runs differ from " + first.name + ": not a part of the same sweep");
    if (runs != static_cast<std::size_t>(p.line.end - p.line.first))
      bad_part(p, 0, "holds another number of runs than its first line says");
  }
  merged.runs = next_run;
  for (const SweepCase& c : merged.results.cases) merged.inputs = std::max(merged.inputs, c.inputs.size());
  return merged;
}

}  // namespace pyrald
