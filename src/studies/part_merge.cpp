/*
 * Joins the part files of one study. read_parts turns the given texts into PartFile records, sorts
 * them by part number and walks them once, comparing each with the first and checking that its
 * range starts where the one before ended. merge_parts hands the checked list to the PartMerge,
 * fills the manifest's facts and has the files written between begin_run and finish. The join and
 * the directory check come before merge.write.
 */
#include "studies/part_merge.h"

#include <algorithm>

#include "io/fatal.h"
#include "io/program_version.h"
#include "io/sha256.h"

namespace pyrald {

namespace {

// Every part states the same study fields as the first, in the same order:
// fatal naming the first field that differs.
void check_same_study(const PartFile& p, const PartFile& first, const PartFormat& format) {
  const std::string tail = ": not a part of the same " + std::string(format.study);
  // Going to the longer of the two lists catches a field that only one side has. The indexing
  // after each size check relies on bad_part not returning.
  const std::size_t n = std::max(p.study.size(), first.study.size());
  for (std::size_t k = 0; k < n; ++k) {
    const long line = static_cast<long>(k) + 2;
    if (k >= p.study.size())
      bad_part(p, 0, "has no study field '" + first.study[k].first + "' ('" + first.study[k].second + "' in " +
                         first.name + ")" + tail);
    const auto& [name, value] = p.study[k];
    if (k >= first.study.size())
      bad_part(p, line, "study field '" + name + "' is '" + value + "', " + first.name + " has none" + tail);
    const auto& [first_name, first_value] = first.study[k];
    if (name != first_name)
      bad_part(p, line, "study field '" + name + "' where " + first.name + " has '" + first_name + "'" + tail);
    if (value != first_value)
      bad_part(p, line, "study field '" + name + "' is '" + value + "', " + first.name + " has '" + first_value +
                            "'" + tail);
  }
}

}  // namespace

std::vector<PartFile> read_parts(const PartFormat& format,
                                 const std::vector<std::pair<std::string, std::string>>& given) {
  if (given.empty()) fail("--merge", 0, "no " + std::string(format.name) + " part files to merge", {}, format.role);
  std::vector<PartFile> parts;
  for (const auto& [name, text] : given) parts.push_back(read_part_file(name, text, format));
  // Parts with the same number stay in the order given, so the message about a part given twice
  // names the later one first and the earlier one as previous.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const PartFile& a, const PartFile& b) { return a.line.index < b.line.index; });

  // Every part once, of one study: the same count and total, the ranges joining up.
  const PartFile& first = parts.front();
  const long long count = first.line.count;
  long long expected = 1, next = 0;
  const PartFile* previous = nullptr;
  for (const PartFile& p : parts) {
    check_same_study(p, first, format);
    if (p.line.count != count)
      bad_part(p, 1, "part of " + std::to_string(p.line.count) + ", the others are of " + std::to_string(count));
    // Numbers 1, 2, 2 bring the third part here with expected at 3; numbers 1, 3 leave expected at
    // 2 for the second part, which the next check reports as part 2 missing.
    if (p.line.index < expected)
      bad_part(p, 1, "part " + std::to_string(p.line.index) + " given twice (also as " + previous->name + ")");
    if (p.line.index > expected)
      bad_part(p, 1, "part " + std::to_string(expected) + " of " + std::to_string(count) + " is missing");
    if (p.line.total != first.line.total || p.line.first != next ||
        (format.same_header && p.records.front().raw != first.records.front().raw))
      bad_part(p, 1, "not a part of the same " + std::string(format.study) + " as " + first.name);
    next = p.line.end;
    ++expected;
    previous = &p;
  }
  // The loop sees a gap only when a later part follows it; parts 1 and 2 of 3 end with expected at
  // 3, which is caught here.
  if (expected <= count)
    fail(parts.back().name, 0, "part " + std::to_string(expected) + " of " + std::to_string(count) + " is missing",
         {}, format.role);
  if (next != first.line.total) bad_part(parts.back(), 1, "the parts do not hold every " + std::string(format.item));
  return parts;
}

std::string merge_parts(PartMerge& merge, const std::vector<std::pair<std::string, std::string>>& given,
                        OutputFiles& files, const std::string& dir) {
  const std::vector<PartFile> parts = read_parts(merge.format(), given);
  merge.join(parts);
  merge.check_directory(files, dir);
  files.add_manifest(dir);
  nlohmann::ordered_json& facts = files.manifest_facts();
  if (!facts.contains("program")) facts["program"] = program_version();
  nlohmann::ordered_json study = nlohmann::ordered_json::array();
  // A list of name and value pairs, not one object keyed by name, keeps the order and any name
  // that comes more than once.
  for (const auto& [name, value] : parts.front().study) study.push_back({{"name", name}, {"value", value}});
  facts["study"] = std::move(study);
  nlohmann::ordered_json listed = nlohmann::ordered_json::array();
  for (const PartFile& p : parts)
    listed.push_back({{"file", p.name},
                      {"part", std::to_string(p.line.index) + "/" + std::to_string(p.line.count)},
                      {"sha256", sha256_hex(p.text)}});
  facts["parts"] = std::move(listed);
  files.begin_run();
  std::string line = merge.write(parts, files, dir);
  files.finish();
  return line;
}

}  // namespace pyrald
