/*
 * Splits the runs of a sweep into shards, stores each shard's results as a part file, and joins a
 * complete set of part files into the results of the whole sweep. A part file is one line with the
 * shard, its run range and the total, then CSV rows. Merging checks each file by itself, sorts the
 * parts by index, checks that they fit together and then rebuilds cases, series and runs. The
 * first problem ends the merge, so each step relies on what the earlier ones checked.
 */
#include "driver/sweep_shards.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>

#include "driver/part_files.h"
#include "export/csv_writer.h"
#include "export/export_files.h"
#include "export/sweep_export.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPartRole = "sweep part file";
constexpr std::string_view kKind = "sweep", kUnit = "runs";

// Text has to stay unchanged while the records are in use, and the records of a copied Part would
// still refer to the text of its source.
struct Part {
  std::string name;
  PartLine line;
  std::vector<CsvRecord> records;  // header first
  std::string text;                // owns what records point into
};

// Record numbers count the part line as 1 and the header as 2, so records[r] is reported as r + 2.
// A 0 is passed when no single record is to blame.
[[noreturn]] void bad_part(const Part& p, long record, std::string_view problem) {
  fail(p.name, record, problem, {}, kPartRole);
}

// The columns of sweep.csv that the results are rebuilt from.
struct Columns {
  std::size_t number, title, run, input, value, as_read, recovery, economics;
  std::size_t figures[6];
};

Columns find_columns(const Part& p) {
  const std::vector<std::string>& h = p.records.front().fields;
  auto at = [&](std::string_view name) {
    const auto it = std::find(h.begin(), h.end(), name);
    if (it == h.end()) bad_part(p, 2, "no column " + std::string(name) + " in the header");
    return static_cast<std::size_t>(it - h.begin());
  };
  // The order must follow the declaration of Columns: the members share one type, so the compiler
  // would accept two swapped names.
  return {at("case"), at("title"), at("run"), at("input"), at("value"), at("value_as_read"),
          at("oil_recovery_frac"), at("economic_results"),
          {at("economic_life_yr"), at("cum_atcf_mmusd"), at("mean_dcf_mmusd"), at("rate_of_return_pct"),
           at("payout_yr"), at("investment_efficiency")}};
}

float real_field(const Part& p, long record, const std::string& s) {
  float v = 0;  // an empty field: a figure the run has not (no economics)
  if (!read_csv_real(s, v)) bad_part(p, record, "malformed number '" + s + "'");
  return v;
}

SweepOutcome outcome_from(const Part& p, long record, const std::vector<std::string>& f, const Columns& c) {
  SweepOutcome o;
  o.recovery = real_field(p, record, f[c.recovery]);
  o.economics = f[c.economics] == "yes";
  // Slot k here receives the column in slot k of Columns::figures, so both lists must keep one
  // order; slot 4, for example, is payout_yr and o.payout.
  float* figures[] = {&o.economic_life, &o.cum_atcf, &o.mean_dcf, &o.rate_of_return, &o.payout,
                      &o.investment_efficiency};
  for (int k = 0; k < 6; ++k) *figures[k] = real_field(p, record, f[c.figures[k]]);
  return o;
}

Part read_part(const std::string& name, std::string text) {
  Part p;
  p.name = name;
  p.text = std::move(text);
  const std::size_t eol = p.text.find("\r\n");
  if (eol == std::string::npos || !parse_part_line(std::string_view(p.text).substr(0, eol), kKind, kUnit, p.line))
    bad_part(p, 1, "not a sweep part file (its first line is not 'pyrald sweep part I of N: ...')");
  if (!parse_csv(std::string_view(p.text).substr(eol + 2), p.records) || p.records.empty())
    bad_part(p, 0, "malformed CSV rows (the file is cut short or was edited)");
  // Column positions come from the header alone; equal widths are what lets the later code index a
  // row by them without a bounds check.
  const std::size_t width = p.records.front().fields.size();
  for (std::size_t r = 0; r < p.records.size(); ++r)
    if (p.records[r].fields.size() != width)
      bad_part(p, static_cast<long>(r) + 2, "row with another number of fields than the header");
  return p;
}

}  // namespace

// Accepts I/N with 1 <= I <= N <= 1000000, such as 2/4. The range is checked before narrowing to
// int, and index and count are written only on success.
bool parse_shard(const std::string& text, int& index, int& count) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  long long i = 0, n = 0;
  if (!whole_number(std::string_view(text).substr(0, slash), i) ||
      !whole_number(std::string_view(text).substr(slash + 1), n))
    return false;
  if (n < 1 || n > 1000000 || i < 1 || i > n) return false;
  index = static_cast<int>(i);
  count = static_cast<int>(n);
  return true;
}

// Zero-based range with the end excluded; index counts from 1. A shard's end comes from the same
// formula as the next one's start, so there is no gap or overlap: 10 runs in 4 shards give 0-2,
// 2-5, 5-7 and 7-10. With fewer runs than shards some ranges are empty.
SweepTaskRange shard_range(std::size_t total, SweepShard shard) {
  const auto n = static_cast<unsigned long long>(shard.count);
  const auto i = static_cast<unsigned long long>(shard.index);
  return {static_cast<std::size_t>(total * (i - 1) / n), static_cast<std::size_t>(total * i / n)};
}

std::string sweep_part_name(SweepShard shard) { return part_file_name("sweep-part", shard); }

void check_sweep_part(const OutputFiles& files, const std::string& dir, SweepShard shard) {
  check_part_file(files, dir, sweep_part_name(shard), kPartRole);
}

std::string sweep_part_text(SweepShard shard, const SweepComputation& sweep) {
  return part_line(kKind, kUnit, shard, sweep.range, sweep.total_runs) + sweep_csv_text(sweep.results);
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
  std::vector<Part> parts;
  for (const auto& [name, text] : given) parts.push_back(read_part(name, text));
  // Files may be given in any order. The stable sort keeps two files of the same index as they
  // were given, so the later one is reported as the duplicate.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const Part& a, const Part& b) { return a.line.index < b.line.index; });

  // Every part once, of one study: the same count, deck and header, the runs joining up.
  const Part& first = parts.front();
  const long long count = first.line.count;
  long long expected = 1;
  std::size_t next_run = 0;
  for (const Part& p : parts) {
    if (p.line.count != count)
      bad_part(p, 1, "part of " + std::to_string(p.line.count) + ", the others are of " + std::to_string(count));
    // Parts 1, 2, 2 of 3 stop at the third file, whose index 2 is below the expected 3; parts 1, 3
    // of 3 stop at the second, where 3 is above the expected 2.
    if (p.line.index < expected) bad_part(p, 1, "part " + std::to_string(p.line.index) + " given twice");
    if (p.line.index > expected)
      bad_part(p, 1, "part " + std::to_string(expected) + " of " + std::to_string(count) + " is missing");
    if (p.line.total != first.line.total || static_cast<std::size_t>(p.line.first) != next_run ||
        p.records.front().raw != first.records.front().raw)
      bad_part(p, 1, "not a part of the same sweep as " + first.name);
    next_run = static_cast<std::size_t>(p.line.end);
    ++expected;
  }
  // The loop notices a gap only when a later part follows it. Parts missing at the end show up
  // here: parts 1 and 2 of 3 leave expected at 3.
  if (expected <= count)
    fail(parts.back().name, 0, "part " + std::to_string(expected) + " of " + std::to_string(count) + " is missing",
         {}, kPartRole);
  if (next_run != static_cast<std::size_t>(first.line.total))
    bad_part(parts.back(), 1, "the parts do not hold every run");

  // The base rows of the first part give the cases; every part has the same.
  const Columns col = find_columns(first);
  MergedSweep merged;
  std::map<long long, std::size_t> case_at;  // case number -> place in results
  std::vector<std::string_view> base_rows;
  // Rows that are not base runs are passed over here; the loop over the parts below starts with
  // this same part and checks them.
  for (std::size_t r = 1; r < first.records.size(); ++r) {
    const std::vector<std::string>& f = first.records[r].fields;
    if (f[col.run] != "base") continue;
    long long number = 0;
    if (!whole_number(f[col.number], number)) bad_part(first, static_cast<long>(r) + 2, "malformed case number");
    SweepCase c;
    c.number = static_cast<long>(number);
    c.title = f[col.title];
    c.base = outcome_from(first, static_cast<long>(r) + 2, f, col);
    case_at[number] = merged.results.cases.size();
    merged.results.cases.push_back(std::move(c));
    base_rows.push_back(first.records[r].raw);
  }
  for (const Part& p : parts) {
    const Columns pc = find_columns(p);
    std::size_t base_seen = 0, varied = 0;
    for (std::size_t r = 1; r < p.records.size(); ++r) {
      const long record = static_cast<long>(r) + 2;
      const std::vector<std::string>& f = p.records[r].fields;
      if (f[pc.run] == "base") {
        // Each part repeats the base rows, which must match the first part's text exactly and in
        // the same order; varied rows may stand between them. The size test comes first so that a
        // surplus base row is not looked up past the end.
        if (base_seen >= base_rows.size() || p.records[r].raw != base_rows[base_seen])
          bad_part(p, record, "base run differs from " + first.name + ": not a part of the same sweep");
        ++base_seen;
        continue;
      }
      if (f[pc.run] != "varied") bad_part(p, record, "run is neither base nor varied");
      long long number = 0;
      const auto at = whole_number(f[pc.number], number) ? case_at.find(number) : case_at.end();
      if (at == case_at.end()) bad_part(p, record, "varied run of a case without a base run");
      SweepCase& c = merged.results.cases[at->second];
      auto s = std::find_if(c.inputs.begin(), c.inputs.end(),
                            [&](const SweepSeries& x) { return x.label == f[pc.input]; });
      // The first run of an input within a case opens its series and settles was_read and as_read;
      // later rows only add runs. Parts are visited in index order, so a series split between two
      // parts continues where the earlier part left it.
      if (s == c.inputs.end()) {
        SweepSeries fresh;
        fresh.label = f[pc.input];
        fresh.was_read = !f[pc.as_read].empty();
        fresh.as_read = real_field(p, record, f[pc.as_read]);
        c.inputs.push_back(std::move(fresh));
        // push_back may move the elements, so the old iterator cannot be used any more.
        s = c.inputs.end() - 1;
      }
      s->runs.push_back({real_field(p, record, f[pc.value]), outcome_from(p, record, f, pc)});
      ++varied;
    }
    if (base_seen != base_rows.size())
      bad_part(p, 0, "base runs differ from " + first.name + ": not a part of the same sweep");
    // Only varied rows count towards the range: a part with first 2 and end 5 holds three of them
    // besides its base rows.
    if (varied != static_cast<std::size_t>(p.line.end - p.line.first))
      bad_part(p, 0, "holds another number of runs than its first line says");
  }
  merged.runs = next_run;
  for (const SweepCase& c : merged.results.cases) merged.inputs = std::max(merged.inputs, c.inputs.size());
  return merged;
}

}  // namespace pyrald
