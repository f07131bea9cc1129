#include "studies/monte_carlo_shards.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>

#include "studies/part_file_rows.h"
#include "studies/part_files.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

constexpr std::string_view kPartRole = "Monte Carlo part file";
constexpr std::string_view kKind = "monte carlo", kUnit = "samples";
// The columns before the inputs: the row's kind, the case and the figures.
constexpr std::string_view kColumns[] = {"row", "case", "title", "sample", "oil_recovery_frac", "economic_results",
                                         "economic_life_yr", "cum_atcf_mmusd", "mean_dcf_mmusd",
                                         "rate_of_return_pct", "payout_yr", "investment_efficiency",
                                         kStandardPartNames[0], kStandardPartNames[1], kStandardPartNames[2],
                                         kStandardPartNames[3], kStandardPartNames[4], kStandardPartNames[5],
                                         kStandardPartNames[6], kStandardPartNames[7], kStandardPartNames[8],
                                         kStandardPartNames[9], "base_dcf_sd"};
constexpr std::size_t kFixed = std::size(kColumns);
constexpr std::size_t kOutcome = 4;  // where the outcome's fields begin

}  // namespace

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

std::string monte_carlo_part_name(SweepShard shard) { return part_file_name("monte-carlo-part", shard); }

void check_monte_carlo_part(const OutputFiles& files, const std::string& dir, SweepShard shard) {
  check_part_file(files, dir, monte_carlo_part_name(shard), kPartRole);
}

std::string write_monte_carlo_part(OutputFiles& files, const std::string& dir, SweepShard shard,
                                   std::string_view bytes) {
  write_part_file(files, dir, monte_carlo_part_name(shard), bytes, kPartRole);
  return (std::filesystem::path(dir) / monte_carlo_part_name(shard)).string();
}

MonteCarloPartSink::MonteCarloPartSink(SweepShard shard, SweepTaskRange samples, long long total)
    : shard_(shard), samples_(samples), total_(total) {}

void MonteCarloPartSink::start(const std::vector<std::string>& input_names) {
  std::vector<std::string_view> header(std::begin(kColumns), std::end(kColumns));
  for (const std::string& n : input_names) header.push_back(n);
  inputs_ = input_names.size();
  rows_ = CsvFile::create_in_memory(monte_carlo_part_name(shard_), header);
}

void MonteCarloPartSink::start_case(const MonteCarloCase& c) {
  rows_->text("case");
  rows_->integer(c.number);
  rows_->text(c.title);
  rows_->empty();
  write_part_outcome(*rows_, c.base);
  rows_->real(c.base_dcf_sd);
  for (std::size_t i = 0; i < inputs_; ++i) rows_->empty();
  rows_->end_row();
}

void MonteCarloPartSink::sample(const MonteCarloCase& c, long long sample, std::span<const float> inputs,
                                const SweepOutcome& o) {
  rows_->text("sample");
  rows_->integer(c.number);
  rows_->empty();
  rows_->integer(sample);
  write_part_outcome(*rows_, o);
  rows_->empty();
  for (float v : inputs) rows_->real(v);
  rows_->end_row();
}

std::string MonteCarloPartSink::text() {
  const std::string rows = rows_ ? rows_->contents() : std::string();
  return part_line(kKind, kUnit, shard_, samples_, static_cast<std::size_t>(total_)) + rows;
}

MergedMonteCarlo replay_monte_carlo_parts(const std::vector<std::pair<std::string, std::string>>& given,
                                          MonteCarloSink& sink) {
  if (given.empty()) fail("--merge", 0, "no Monte Carlo part files to merge", {}, kPartRole);
  std::vector<PartFile> parts;
  for (const auto& [name, text] : given)
    parts.push_back(read_part_file(name, text, kKind, kUnit, kPartRole, kFixed, false, kColumns));
  std::stable_sort(parts.begin(), parts.end(),
                   [](const PartFile& a, const PartFile& b) { return a.line.index < b.line.index; });

  const PartFile& first = parts.front();
  long long expected = 1, next = 0;
  for (const PartFile& p : parts) {
    if (p.line.count != first.line.count)
      bad_part(p, 1, "part of " + std::to_string(p.line.count) + ", the others are of " +
                         std::to_string(first.line.count));
    if (p.line.index < expected) bad_part(p, 1, "part " + std::to_string(p.line.index) + " given twice");
    if (p.line.index > expected)
      bad_part(p, 1, "part " + std::to_string(expected) + " of " + std::to_string(first.line.count) + " is missing");
    if (p.line.total != first.line.total || p.line.first != next || p.records.front().raw != first.records.front().raw)
      bad_part(p, 1, "not a part of the same Monte Carlo run as " + first.name);
    next = p.line.end;
    ++expected;
  }
  if (expected <= first.line.count)
    fail(parts.back().name, 0, "part " + std::to_string(expected) + " of " + std::to_string(first.line.count) +
         " is missing", {}, kPartRole);
  if (next != first.line.total) bad_part(parts.back(), 1, "the parts do not hold every sample");

  // The cases, from the parts that ran samples: all of them have the same.
  const PartFile* with_cases = nullptr;
  std::vector<std::string_view> case_rows;
  for (const PartFile& p : parts) {
    std::vector<std::string_view> rows;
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

  // Each part's sample rows by case, in order.
  struct CaseRun {
    MonteCarloCase info;
    std::vector<std::vector<std::pair<const PartFile*, std::size_t>>> rows;  // per part: its sample rows
  };
  std::vector<CaseRun> cases;
  std::map<long long, std::size_t> case_at;
  if (with_cases) {
    for (std::size_t r = 1; r < with_cases->records.size(); ++r) {
      const std::vector<std::string>& f = with_cases->records[r].fields;
      if (f[0] != "case") continue;
      long long number = 0;
      if (!whole_number(f[1], number)) bad_part(*with_cases, static_cast<long>(r) + 2, "malformed case number");
      CaseRun c;
      c.info.number = static_cast<long>(number);
      c.info.title = f[2];
      c.info.base = part_outcome(*with_cases, static_cast<long>(r) + 2, f, kOutcome);
      c.info.base_dcf_sd = part_real(*with_cases, static_cast<long>(r) + 2, f[kOutcome + kOutcomeColumns]);
      c.rows.resize(parts.size());
      case_at[number] = cases.size();
      cases.push_back(std::move(c));
    }
  }
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const PartFile& p = parts[k];
    for (std::size_t r = 1; r < p.records.size(); ++r) {
      const std::vector<std::string>& f = p.records[r].fields;
      if (f[0] == "case") continue;
      long long number = 0;
      const auto at = f[0] == "sample" && whole_number(f[1], number) ? case_at.find(number) : case_at.end();
      if (at == case_at.end()) bad_part(p, static_cast<long>(r) + 2, "sample row of no case");
      cases[at->second].rows[k].push_back({&p, r});
    }
  }
  const long long per_case = first.line.total;
  for (const CaseRun& c : cases)
    for (std::size_t k = 0; k < parts.size(); ++k)
      if (static_cast<long long>(c.rows[k].size()) != parts[k].line.end - parts[k].line.first)
        bad_part(parts[k], 0, "holds another number of samples than its first line says");

  const std::vector<std::string>& header = first.records.front().fields;
  sink.start(std::vector<std::string>(header.begin() + kFixed, header.end()));
  std::vector<float> inputs(header.size() - kFixed);
  for (const CaseRun& c : cases) {
    sink.start_case(c.info);
    for (const auto& part_rows : c.rows) {
      for (const auto& [p, r] : part_rows) {
        const long record = static_cast<long>(r) + 2;
        const std::vector<std::string>& f = p->records[r].fields;
        long long sample = 0;
        if (!whole_number(f[3], sample)) bad_part(*p, record, "malformed sample number");
        for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i] = part_real(*p, record, f[kFixed + i]);
        sink.sample(c.info, sample, inputs, part_outcome(*p, record, f, kOutcome));
      }
    }
    sink.end_case(c.info);
  }
  return {static_cast<long>(cases.size()), per_case};
}

void check_monte_carlo_parts(const std::vector<std::pair<std::string, std::string>>& parts) {
  struct Nothing : MonteCarloSink {
    void start(const std::vector<std::string>&) override {}
    void start_case(const MonteCarloCase&) override {}
    void sample(const MonteCarloCase&, long long, std::span<const float>, const SweepOutcome&) override {}
    void end_case(const MonteCarloCase&) override {}
  } nothing;
  replay_monte_carlo_parts(parts, nothing);
}

}  // namespace pyrald
