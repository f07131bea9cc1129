// The one merge of every kind of study, run through the embedding interface
// on parts made in the process: each way a set of parts is not one whole
// study is refused, naming the part at fault, and leaves nothing behind, for
// the sweep's parts and the Monte Carlo run's alike; given in any order, the
// parts give the files of the study done in one go.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "embed/embedded_monte_carlo.h"
#include "embed/embedded_run.h"
#include "io/sha256.h"
#include "support/manifest_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using Parts = std::vector<std::pair<std::string, std::string>>;

// Built from the source directory macro, so the deck is found whatever directory the test runs in.
const std::string kDeck = std::string(PYRALD_SOURCE_DIR) + "/examples/economics_two_cases.dat";

struct Kind {
  const char* name;
  const char* study;  // as the messages call it
  // Called in two ways: with a directory and a null part it writes the study's files there, with
  // an empty directory and a string it hands back the bytes of the part file.
  std::function<EmbeddedOutcome(SweepShard, const std::string& dir, std::string* part)> run;
  std::function<EmbeddedOutcome(const Parts&, const std::string& dir)> merge;
};

// The order is relied on: later tests take the sweep as kKinds[0] and the Monte Carlo run as
// kKinds[1]. The expected messages tell the two apart by the first letter of study, 's' or 'M'.
const Kind kKinds[] = {
    {"sweep", "sweep",
     [](SweepShard shard, const std::string& dir, std::string* part) {
       return sweep_embedded({kDeck, std::nullopt}, {"PERM=250:750:5", "OILPM(1)=20:40:3"}, 2, shard, dir, part);
     },
     [](const Parts& parts, const std::string& dir) { return merge_embedded(parts, dir); }},
    {"Monte Carlo", "Monte Carlo run",
     [](SweepShard shard, const std::string& dir, std::string* part) {
       // 31 is the number of samples and 7 the seed, as the messages further down show. 31 does
       // not divide by 3, so the three parts cannot all hold the same number of samples.
       return monte_carlo_embedded({kDeck, 31, 7, {"PERM=pert(200,400,700)"}, 2, shard, {}}, dir, part);
     },
     [](const Parts& parts, const std::string& dir) { return merge_monte_carlo_embedded(parts, dir); }},
};

// Runs the study as shards 1 to 3 of 3. The names "part 1" to "part 3" given here are what the
// merge puts into its errors, so the expected messages depend on them.
Parts three_parts(const Kind& kind) {
  Parts parts;
  for (int i = 1; i <= 3; ++i) {
    std::string part;
    // EXPECT and not ASSERT below, since ASSERT can only leave a function that returns void.
    const EmbeddedOutcome o = kind.run({i, 3}, "", &part);
    EXPECT_EQ(o.status, 0) << kind.name << " part " << i << ": " << o.error;
    parts.emplace_back("part " + std::to_string(i), part);
  }
  return parts;
}

// The line of a part file (from 1: the first line) replaced.
std::string with_line(const std::string& text, int line, const std::string& replacement) {
  // Steps over line - 1 line ends of two bytes each. The line must exist and end in CRLF, for the
  // results of find are used as they are.
  std::size_t at = 0;
  for (int l = 1; l < line; ++l) at = text.find("\r\n", at) + 2;
  // The old line's CRLF is kept, so the replacement is given without one.
  return text.substr(0, at) + replacement + text.substr(text.find("\r\n", at));
}

// Counts lines as with_line does, with the same precondition, and returns the line without its
// CRLF.
std::string line_of(const std::string& text, int line) {
  std::size_t at = 0;
  for (int l = 1; l < line; ++l) at = text.find("\r\n", at) + 2;
  return text.substr(at, text.find("\r\n", at) - at);
}

// The line of the part's SHA-256; the CSV header follows it.
int digest_line(const std::string& text) {
  int line = 1;
  while (!line_of(text, line).starts_with("part_sha256: ")) ++line;
  return line;
}

// A part edited by hand and given the SHA-256 of its new bytes, as a careful
// forger would: what the checks behind the digest still find.
std::string resealed(const std::string& text) {
  // The digest covers every byte of the part except its own line, so that line is taken out before
  // hashing and put back with the new value. Any other edit must be made before this call.
  const int line = digest_line(text);
  std::string without = text;
  std::size_t at = 0;
  for (int l = 1; l < line; ++l) at = text.find("\r\n", at) + 2;
  // The line goes together with its CRLF. Leaving the CRLF behind would hash an empty line that
  // the merge does not count.
  without.erase(at, text.find("\r\n", at) + 2 - at);
  return with_line(text, line, "part_sha256: " + sha256_hex(without));
}

// The part with one line replaced and sealed again.
std::string edited(const std::string& text, int line, const std::string& replacement) {
  // Line numbers count the digest line too, and replacing one line by another moves none of them.
  return resealed(with_line(text, line, replacement));
}

// What a refusal of a part whose bytes do not match its SHA-256 says.
std::string digest_refusal(const Kind& k, int part) {
  return "part " + std::to_string(part) + " record " + (k.study[0] == 's' ? "6" : "7") +
         ": part_sha256 does not match the part's bytes: the part was edited or cut short";
}

TEST(PartMerge, PartsInAnyOrderAreTheStudyInOneGo) {
  for (const Kind& kind : kKinds) {
    TempDir dir;
    // Shard 1 of 1 is the whole study, written straight to its files as the reference.
    ASSERT_EQ(kind.run({1, 1}, (dir / "whole").string(), nullptr).status, 0) << kind.name;
    Parts parts = three_parts(kind);
    // The parts now come as 3, 2, 1, each still under its own name.
    std::swap(parts[0], parts[2]);
    const EmbeddedOutcome merged = kind.merge(parts, (dir / "merged").string());
    ASSERT_EQ(merged.status, 0) << kind.name << ": " << merged.error;
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir / "whole")) {
      EXPECT_EQ(testing::comparable_file(dir / "merged" / e.path().filename()), testing::comparable_file(e.path()))
          << kind.name << " " << e.path();
      ++files;
    }
    // The loop looks only at names found in the whole study, so a file too many in the merged
    // directory would show up in this count alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "merged"), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(files));
  }
}

TEST(PartMerge, EveryWayOfNotBeingOneWholeStudyIsRefusedAndWritesNothing) {
  // One way to spoil a good set of parts. The message is a function of the kind because record
  // numbers and some words differ between the two studies.
  struct Fault {
    const char* what;
    std::function<void(Parts&)> make;
    std::function<std::string(const Kind&)> message;  // in the error, after the part's name
  };
  // A gap is reported at the part that follows it: without part 2, the error stands at part 3,
  // record 1. With part 3 gone nothing follows, so the error names part 2 and no record.
  const Fault faults[] = {
      {"no parts", [](Parts& p) { p.clear(); },
       [](const Kind& k) { return std::string("--merge: no ") + k.name + " part files to merge"; }},
      {"a part missing", [](Parts& p) { p.erase(p.begin() + 1); },
       [](const Kind&) { return "part 3 record 1: part 2 of 3 is missing"; }},
      {"the last part missing", [](Parts& p) { p.pop_back(); },
       [](const Kind&) { return "part 2: part 3 of 3 is missing"; }},
      {"a part given twice", [](Parts& p) { p.push_back(p[0]); p.back().first = "again"; },
       [](const Kind&) { return "again record 1: part 1 given twice (also as part 1)"; }},
      {"a part cut short", [](Parts& p) { p[1].second.resize(p[1].second.size() - 5); },
       [](const Kind& k) { return digest_refusal(k, 2); }},
      {"a part cut at a row's end",
       [](Parts& p) {
         std::string& t = p[2].second;
         // Searching back from size - 3 skips the closing CRLF and finds the one before the last
         // row. In "a\r\nb\r\n" that is offset 1, and erasing from 3 leaves "a\r\n": well-formed
         // rows, so only the digest can tell.
         t.erase(t.rfind("\r\n", t.size() - 3) + 2);
       },
       [](const Kind& k) { return digest_refusal(k, 3); }},
      {"an edited figure",
       [](Parts& p) {
         std::string& t = p[1].second;
         const std::size_t row = t.rfind("\r\n", t.size() - 3) + 2;
         // The first nonzero digit past the last row's second comma. The next line turns 9 into 8
         // and any other digit into 9, so the figure always changes while the length stays the
         // same.
         const std::size_t digit = t.find_first_of("123456789", t.find(',', t.find(',', row) + 1));
         t[digit] = t[digit] == '9' ? '8' : '9';
       },
       [](const Kind& k) { return digest_refusal(k, 2); }},
      {"no SHA-256 line",
       [](Parts& p) {
         std::string& t = p[0].second;
         // Only the first line and a version line without a line end remain, so the text stops
         // before any digest.
         t = t.substr(0, t.find("\r\n") + 2) + "version: pyrald 1.4.0";
       },
       [](const Kind&) { return "part 1 record 2: no part_sha256 line"; }},
      {"another program version",
       [](Parts& p) { p[1].second = edited(p[1].second, 2, "version: pyrald 0.9"); },
       [](const Kind& k) {
         // The version macro is a string literal joined to its neighbours, so the expected text
         // follows the version being built.
         return "part 2 record 2: study field 'version' is 'pyrald 0.9', part 1 has 'pyrald " PYRALD_VERSION
                "': not a part of the same " + std::string(k.study);
       }},
      {"another deck",
       [](Parts& p) { p[2].second = edited(p[2].second, 3, "deck_sha256: 0123"); },
       [](const Kind&) { return "part 3 record 3: study field 'deck_sha256' is '0123', part 1 has '"; }},
      {"a study field less",
       [](Parts& p) {
         std::string& t = p[1].second;
         // The start of the line after deck_sha256, which is then erased whole. In a Monte Carlo
         // part that is samples, so seed moves up to record 4 and is the field the error names.
         const std::size_t at = t.find("\r\n", t.find("\r\ndeck_sha256: ") + 2) + 2;
         t = resealed(t.erase(at, t.find("\r\n", at) + 2 - at));
       },
       [](const Kind& k) { return std::string("part 2 record 4: study field '") + (k.study[0] == 's' ? "vary" : "seed"); }},
      // Edited and sealed again: the checks behind the digest.
      {"a part of another count",
       [](Parts& p) {
         std::string first = line_of(p[1].second, 1);
         // Both texts are six characters long. Only part 2 claims the new count, so it is the odd
         // one out.
         first.replace(first.find(" of 3:"), 6, " of 4:");
         p[1].second = edited(p[1].second, 1, first);
       },
       [](const Kind&) { return "part 2 record 1: part of 4, the others are of 3"; }},
      {"a part of another study",
       [](Parts& p) {
         std::string first = line_of(p[2].second, 1);
         // The part number and count stay as they were; only the end of the line changes, so the
         // refusal has to come from comparing the study.
         p[2].second = edited(p[2].second, 1, first + "0");
       },
       [](const Kind& k) { return std::string("part 3 record 1: not a part of the same ") + k.study + " as part 1"; }},
      {"a part cut short and sealed again", [](Parts& p) { p[1].second = resealed(p[1].second.substr(0, p[1].second.size() - 5)); },
       [](const Kind&) { return "part 2: malformed CSV rows (the file is cut short or was edited)"; }},
      {"another header",
       [](Parts& p) {
         // The header is the line after the digest: record 7 for the sweep, 8 for the Monte Carlo
         // run.
         const int header = digest_line(p[1].second) + 1;
         p[1].second = edited(p[1].second, header, "x" + line_of(p[1].second, header));
       },
       [](const Kind& k) {
         return "part 2 record " + std::string(k.study[0] == 's' ? "7" : "8") + ": header is not a " + k.name +
                " part file's";
       }},
      {"a part with a row less",
       [](Parts& p) {
         std::string& t = p[2].second;
         const std::size_t last = t.rfind("\r\n", t.size() - 3);
         // The same cut as at a row's end above, but sealed, so it passes the digest and is left
         // for the row count to catch.
         t = resealed(t.erase(last + 2));
       },
       [](const Kind& k) {
         return std::string("part 3: holds another number of ") + (k.study[0] == 's' ? "runs" : "samples") +
                " than its first line says";
       }},
      {"a number that does not read",
       [](Parts& p) {
         // The last field of the part's first row of its own work (a run, a sample).
         std::string& t = p[1].second;
         std::size_t row = t.find("\r\nrun,");
         if (row == std::string::npos) row = t.find("\r\nsample,");
         // row is the offset of the CRLF before the row, so the search starts two bytes on;
         // otherwise it would find that same CRLF again. The field runs from the row's last comma
         // to its end.
         const std::size_t end = t.find("\r\n", row + 2), last = t.rfind(',', end);
         t = resealed(t.replace(last + 1, end - last - 1, "1.2.3"));
       },
       [](const Kind&) { return "malformed number '1.2.3'"; }},
  };
  for (const Kind& kind : kKinds) {
    const Parts good = three_parts(kind);
    for (const Fault& fault : faults) {
      TempDir dir;
      // Each fault spoils a fresh copy, so faults do not add up and the parts are run only once
      // per kind.
      Parts parts = good;
      fault.make(parts);
      const EmbeddedOutcome o = kind.merge(parts, (dir / "out").string());
      EXPECT_EQ(o.status, 2) << kind.name << ", " << fault.what;
      EXPECT_NE(testing::unwrapped(o.error).find(fault.message(kind)), std::string::npos)
          << kind.name << ", " << fault.what << ": " << o.error;
      // Not even the output directory may be made when the merge is refused.
      EXPECT_FALSE(fs::exists(dir / "out")) << kind.name << ", " << fault.what;
    }
  }
}

// Parts run with other options than the rest: each refused, naming the part
// and the study field that differs.
TEST(PartMerge, PartsOfAnotherStudyAreRefusedNamingTheField) {
  // Here nothing is edited: the foreign part is a real run with a valid digest of its own, so only
  // the comparison of study fields can refuse it.
  struct Other {
    const Kind& kind;
    std::function<EmbeddedOutcome(std::string* part)> run;  // part 2 of 3, of another study
    const char* message;
  };
  const Other others[] = {
      {kKinds[0],
       [](std::string* part) {
         return sweep_embedded({kDeck, std::nullopt}, {"PERM=300:900:5", "OILPM(1)=20:40:3"}, 2, {2, 3}, "", part);
       },
       "part 2 record 4: study field 'vary' is 'PERM=300:900:5', part 1 has 'PERM=250:750:5': not a part of the "
       "same sweep"},
      {kKinds[1],
       [](std::string* part) {
         return monte_carlo_embedded({kDeck, 31, 999, {"PERM=pert(200,400,700)"}, 2, {2, 3}, {}}, "", part);
       },
       "part 2 record 5: study field 'seed' is '999', part 1 has '7'"},
      {kKinds[1],
       [](std::string* part) {
         return monte_carlo_embedded({kDeck, 31, 7, {"PERM=pert(200,400,800)"}, 2, {2, 3}, {}}, "", part);
       },
       "part 2 record 6: study field 'dist' is 'PERM=pert(200,400,800)', part 1 has 'PERM=pert(200,400,700)'"},
      {kKinds[1],
       [](std::string* part) { return monte_carlo_embedded({kDeck, 30, 7, {"PERM=pert(200,400,700)"}, 2, {2, 3}, {}}, "", part); },
       "part 2 record 4: study field 'samples' is '30', part 1 has '31'"},
  };
  for (const Other& other : others) {
    Parts parts = three_parts(other.kind);
    // The foreign part takes the place of part 2 under the same name. It has to succeed on its
    // own, or the refusal below would prove nothing.
    ASSERT_EQ(other.run(&parts[1].second).status, 0) << other.message;
    TempDir dir;
    const EmbeddedOutcome o = other.kind.merge(parts, (dir / "out").string());
    EXPECT_EQ(o.status, 2) << other.message;
    EXPECT_NE(testing::unwrapped(o.error).find(other.message), std::string::npos) << o.error;
    EXPECT_FALSE(fs::exists(dir / "out")) << other.message;
  }
}

// What a part holds of its study besides its own work: the sweep's base runs
// in every part, the Monte Carlo's cases and drawn inputs.
TEST(PartMerge, PartsThatDoNotAgreeOnTheirStudyAreRefused) {
  const Parts sweep = three_parts(kKinds[0]);
  {
    TempDir dir;
    Parts parts = sweep;
    // One past the header: 6 + 2 = 8 for the sweep, the record named in the expected error.
    const int row = digest_line(parts[1].second) + 2;  // the first case's row
    std::string base_row = line_of(parts[1].second, row);
    // The zero goes in front of the second field, so a different spelling of the case number is
    // enough for a refusal.
    base_row.replace(base_row.find(','), 1, ",0");  // case 01
    parts[1].second = edited(parts[1].second, row, base_row);
    const EmbeddedOutcome o = merge_embedded(parts, (dir / "out").string());
    EXPECT_NE(testing::unwrapped(o.error).find("part 2 record 8: base run differs from part 1"), std::string::npos)
        << o.error;
  }
  const Parts mc = three_parts(kKinds[1]);
  {
    TempDir dir;
    Parts parts = mc;
    const int line = digest_line(parts[2].second) + 1;
    std::string header = line_of(parts[2].second, line);
    // The last PERM in the header gives way to another name of four letters. The edit is in the
    // header, yet the refusal is reported at record 1, where the part states its study.
    header.replace(header.rfind("PERM"), 4, "HNET");
    parts[2].second = edited(parts[2].second, line, header);
    const EmbeddedOutcome o = merge_monte_carlo_embedded(parts, (dir / "out").string());
    EXPECT_NE(testing::unwrapped(o.error).find("part 3 record 1: not a part of the same Monte Carlo run as part 1"),
              std::string::npos)
        << o.error;
  }
  {
    TempDir dir;
    Parts parts = mc;
    const int row = digest_line(parts[1].second) + 2;
    std::string case_row = line_of(parts[1].second, row);
    // Puts an X at the start of the row's first quoted field that follows a comma, so the row
    // still parses and only its text differs.
    case_row.replace(case_row.find(",\""), 2, ",\"X");
    parts[1].second = edited(parts[1].second, row, case_row);
    const EmbeddedOutcome o = merge_monte_carlo_embedded(parts, (dir / "out").string());
    EXPECT_NE(testing::unwrapped(o.error).find("cases differ from part 1"), std::string::npos) << o.error;
  }
}

}  // namespace
}  // namespace pyrald
