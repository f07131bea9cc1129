#include "driver/sweep_shards.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

#include "driver/run_failure.h"
#include "export/csv_writer.h"
#include "export/export_files.h"
#include "export/sweep_export.h"
#include "io/fatal.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPartRole = "sweep part file";

bool whole_number(std::string_view s, long long& v) {
  if (s.empty() || s.size() > 12) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && s[0] != '-' && s[0] != '+';
}

// The first line of a part file: which part, and which runs of how many
// (FIRST and END count from 0, END not included).
std::string part_line(SweepShard shard, SweepTaskRange range, std::size_t total) {
  return "pyrald sweep part " + std::to_string(shard.index) + " of " + std::to_string(shard.count) + ": runs " +
         std::to_string(range.first) + " to " + std::to_string(range.end) + " of " + std::to_string(total) + "\r\n";
}

struct PartLine {
  long long index = 0, count = 0, first = 0, end = 0, total = 0;
};

bool parse_part_line(std::string_view line, PartLine& p) {
  auto take = [&line](std::string_view word) {
    if (!line.starts_with(word)) return false;
    line.remove_prefix(word.size());
    return true;
  };
  auto number = [&line](long long& v) {
    std::size_t n = 0;
    while (n < line.size() && line[n] >= '0' && line[n] <= '9') ++n;
    if (!whole_number(line.substr(0, n), v)) return false;
    line.remove_prefix(n);
    return true;
  };
  return take("pyrald sweep part ") && number(p.index) && take(" of ") && number(p.count) && take(": runs ") &&
         number(p.first) && take(" to ") && number(p.end) && take(" of ") && number(p.total) && line.empty() &&
         p.index >= 1 && p.index <= p.count && p.first <= p.end && p.end <= p.total;
}

// The records of a CSV text as RFC 4180 has them (quoted fields may hold
// commas, quotes and line ends), each with its raw bytes.
struct CsvRecord {
  std::vector<std::string> fields;
  std::string_view raw;
};

bool parse_csv(std::string_view text, std::vector<CsvRecord>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRecord r;
    const std::size_t start = i;
    std::string field;
    bool quoted = false, ended = false;
    while (i < text.size() && !ended) {
      const char c = text[i];
      if (quoted) {
        if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          i += 2;
        } else if (c == '"') {
          quoted = false;
          ++i;
        } else {
          field += c;
          ++i;
        }
      } else if (c == '"' && field.empty()) {
        quoted = true;
        ++i;
      } else if (c == ',') {
        r.fields.push_back(std::move(field));
        field.clear();
        ++i;
      } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        i += 2;
        ended = true;
      } else {
        field += c;
        ++i;
      }
    }
    if (quoted || !ended) return false;  // a record without its CR LF
    r.fields.push_back(std::move(field));
    r.raw = text.substr(start, i - start);
    out.push_back(std::move(r));
  }
  return true;
}

struct Part {
  std::string name;
  PartLine line;
  std::vector<CsvRecord> records;  // header first
  std::string text;                // owns what records point into
};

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
  return {at("case"), at("title"), at("run"), at("input"), at("value"), at("value_as_read"),
          at("oil_recovery_frac"), at("economic_results"),
          {at("economic_life_yr"), at("cum_atcf_mmusd"), at("mean_dcf_mmusd"), at("rate_of_return_pct"),
           at("payout_yr"), at("investment_efficiency")}};
}

float real_field(const Part& p, long record, const std::string& s) {
  if (s.empty()) return 0;  // a figure the run has not (no economics)
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) bad_part(p, record, "malformed number '" + s + "'");
  return v;
}

SweepOutcome outcome_from(const Part& p, long record, const std::vector<std::string>& f, const Columns& c) {
  SweepOutcome o;
  o.recovery = real_field(p, record, f[c.recovery]);
  o.economics = f[c.economics] == "yes";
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
  if (eol == std::string::npos || !parse_part_line(std::string_view(p.text).substr(0, eol), p.line))
    bad_part(p, 1, "not a sweep part file (its first line is not 'pyrald sweep part I of N: ...')");
  if (!parse_csv(std::string_view(p.text).substr(eol + 2), p.records) || p.records.empty())
    bad_part(p, 0, "malformed CSV rows (the file is cut short or was edited)");
  const std::size_t width = p.records.front().fields.size();
  for (std::size_t r = 0; r < p.records.size(); ++r)
    if (p.records[r].fields.size() != width)
      bad_part(p, static_cast<long>(r) + 2, "row with another number of fields than the header");
  return p;
}

}  // namespace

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

SweepTaskRange shard_range(std::size_t total, SweepShard shard) {
  const auto n = static_cast<unsigned long long>(shard.count);
  const auto i = static_cast<unsigned long long>(shard.index);
  return {static_cast<std::size_t>(total * (i - 1) / n), static_cast<std::size_t>(total * i / n)};
}

std::string sweep_part_name(SweepShard shard) {
  return "sweep-part-" + std::to_string(shard.index) + "-of-" + std::to_string(shard.count) + ".csv";
}

void refuse_sweep_part(const std::string& dir, SweepShard shard) {
  if (dir.find('\0') != std::string::npos) fail(dir, 0, "file name holds a NUL character", {}, "sweep directory");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) fail(dir, 0, "cannot create the directory: " + ec.message(), {}, "sweep directory");
  if (!fs::is_directory(dir, ec)) fail(dir, 0, "not a directory", {}, "sweep directory");
  const std::string path = (fs::path(dir) / sweep_part_name(shard)).string();
  if (fs::exists(fs::symlink_status(path, ec))) fail(path, 0, "file exists and is not overwritten", {}, kPartRole);
}

std::string sweep_part_text(SweepShard shard, const SweepComputation& sweep) {
  return part_line(shard, sweep.range, sweep.total_runs) + sweep_csv_text(sweep.results);
}

std::string write_sweep_part(const std::string& dir, SweepShard shard, const SweepComputation& sweep) {
  const std::string path = (fs::path(dir) / sweep_part_name(shard)).string();
  write_new_file(path, sweep_part_text(shard, sweep), kPartRole);
  const std::size_t runs = sweep.range.end - sweep.range.first;
  return "pyrald: sweep part " + std::to_string(shard.index) + " of " + std::to_string(shard.count) + ": " +
         std::to_string(runs) + " of " + std::to_string(sweep.total_runs) + " runs written to " + path + "\n";
}

MergedSweep merge_sweep_parts(const std::vector<std::pair<std::string, std::string>>& given) {
  if (given.empty()) fail("--merge", 0, "no sweep part files to merge", {}, kPartRole);
  std::vector<Part> parts;
  for (const auto& [name, text] : given) parts.push_back(read_part(name, text));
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
    if (p.line.index < expected) bad_part(p, 1, "part " + std::to_string(p.line.index) + " given twice");
    if (p.line.index > expected)
      bad_part(p, 1, "part " + std::to_string(expected) + " of " + std::to_string(count) + " is missing");
    if (p.line.total != first.line.total || static_cast<std::size_t>(p.line.first) != next_run ||
        p.records.front().raw != first.records.front().raw)
      bad_part(p, 1, "not a part of the same sweep as " + first.name);
    next_run = static_cast<std::size_t>(p.line.end);
    ++expected;
  }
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
      if (s == c.inputs.end()) {
        SweepSeries fresh;
        fresh.label = f[pc.input];
        fresh.was_read = !f[pc.as_read].empty();
        fresh.as_read = real_field(p, record, f[pc.as_read]);
        c.inputs.push_back(std::move(fresh));
        s = c.inputs.end() - 1;
      }
      s->runs.push_back({real_field(p, record, f[pc.value]), outcome_from(p, record, f, pc)});
      ++varied;
    }
    if (base_seen != base_rows.size())
      bad_part(p, 0, "base runs differ from " + first.name + ": not a part of the same sweep");
    if (varied != static_cast<std::size_t>(p.line.end - p.line.first))
      bad_part(p, 0, "holds another number of runs than its first line says");
  }
  merged.runs = next_run;
  for (const SweepCase& c : merged.results.cases) merged.inputs = std::max(merged.inputs, c.inputs.size());
  return merged;
}

int run_merge(const RunOptions& opts, std::FILE* out) {
  return run_reporting_failure(
      [&] {
        std::vector<std::pair<std::string, std::string>> parts;
        for (const std::string& dir : opts.files) {
          std::error_code ec;
          if (!fs::is_directory(dir, ec)) fail(dir, 0, "not a directory", {}, "sweep part directory");
          std::vector<fs::path> found;
          for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            int index = 0, count = 0;
            const std::string name = e.path().filename().string();
            if (name.starts_with("sweep-part-") && name.ends_with(".csv")) {
              std::string mid = name.substr(11, name.size() - 15);
              const std::size_t of = mid.find("-of-");
              if (of != std::string::npos && parse_shard(mid.substr(0, of) + "/" + mid.substr(of + 4), index, count))
                found.push_back(e.path());
            }
          }
          if (ec) fail(dir, 0, "cannot read the directory: " + ec.message(), {}, "sweep part directory");
          std::sort(found.begin(), found.end());
          for (const fs::path& f : found) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in && !in.eof()) fail(f.string(), 0, "cannot read", {}, kPartRole);
            parts.emplace_back(f.string(), bytes.str());
          }
        }
        if (parts.empty()) fail(opts.files.front(), 0, "no sweep part files (sweep-part-I-of-N.csv)", {},
                                "sweep part directory");
        const MergedSweep merged = merge_sweep_parts(parts);
        prepare_sweep_directory(opts.merge_dir);
        write_sweep_files(opts.merge_dir, merged.results);
        std::fputs(sweep_done_line(merged.results.cases.size(), merged.inputs, merged.runs, opts.merge_dir).c_str(),
                   out);
        return kExitNormal;
      },
      [](bool) {});
}

}  // namespace pyrald
