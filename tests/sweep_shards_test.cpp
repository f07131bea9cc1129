// A sweep in parts: the parts cover every run once whatever their count, and
// the parts merged give the files of the sweep done in one go (here also
// under the sanitizers, where the Python tests do not run).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "studies/sweep_shards.h"
#include "support/manifest_reader.h"
#include "support/part_seal.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;

// Walks through the parts in order. The totals include 0 and numbers below the count of parts,
// where some parts must be empty.
TEST(SweepShards, PartsCoverEveryRunOnceInOrderAndAsEqualAsWholeRunsAllow) {
  for (std::size_t total : {0u, 1u, 5u, 46u, 1000u}) {
    for (int count : {1, 2, 3, 4, 7, 64}) {
      // smallest starts at the total and largest at 0, so the first part replaces both.
      std::size_t next = 0, smallest = total, largest = 0;
      for (int i = 1; i <= count; ++i) {
        const SweepTaskRange r = shard_range(total, {i, count});
        // Each part has to begin where the one before ended, which rules out gaps and overlaps at
        // once.
        ASSERT_EQ(r.first, next) << total << " runs, part " << i << " of " << count;
        next = r.end;
        smallest = std::min(smallest, r.end - r.first);
        largest = std::max(largest, r.end - r.first);
      }
      EXPECT_EQ(next, total) << total << " runs in " << count << " parts";
      // For example, 46 runs in 4 parts can only be two of 12 and two of 11.
      EXPECT_LE(largest - std::min(smallest, largest), 1u) << total << " runs in " << count << " parts";
    }
  }
}

TEST(SweepShards, ThreePartsMergedAreTheWholeSweep) {
  TempDir dir;
  const std::string deck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
  const std::vector<std::string> vary = {"--vary", "PERM=250:750:5", "--vary", "OILPM(1)=20:40:3"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 2, vary.begin(), vary.end());
    args.push_back(deck);
    return args;
  };
  // The parts hold the standard measures under both timings; the merge picks one.
  ASSERT_EQ(run_pyrald(dir.path(), with({"--sweep", "whole", "--timing", "mid"})).status, 0);
  for (const char* part : {"3/3", "1/3", "2/3"})
    ASSERT_EQ(run_pyrald(dir.path(), with({"--sweep", "parts", "--shard", part})).status, 0);
  const auto merged = run_pyrald(dir.path(), {"--merge", "merged", "--timing", "mid", "parts"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, "pyrald: sweep of 2 cases, 2 inputs: 16 runs written to merged\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "whole")) names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 6u);  // sweep.csv, two charts for each case and run.json
  for (const std::string& n : names)
    EXPECT_EQ(testing::comparable_file(dir / "merged" / n), testing::comparable_file(dir / "whole" / n)) << n;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "merged"), fs::directory_iterator()), 6);
}

// A part of a release whose rows had other columns is refused as such, not
// read into the wrong fields.
TEST(SweepShards, APartWithOtherColumnsIsRefused) {
  TempDir dir;
  const std::string deck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
  ASSERT_EQ(run_pyrald(dir.path(), {"--sweep", "parts", "--vary", "PERM=250:750:3", "--shard", "1/1", deck}).status, 0);
  const fs::path part = dir / "parts" / "sweep-part-1-of-1.csv";
  std::string text = read_file(part);
  const std::size_t at = text.find(",npv10_end");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 4, ",NPV");  // the same count of columns, one named otherwise
  testing::write_file(part, testing::resealed_part(text));
  const auto merged = run_pyrald(dir.path(), {"--merge", "merged", "parts"});
  EXPECT_EQ(merged.status, 2);
  EXPECT_NE(merged.err.find("its columns are not those of"), std::string::npos) << merged.err;
  EXPECT_FALSE(fs::exists(dir / "merged"));
}

}  // namespace
}  // namespace pyrald
