// A Monte Carlo run in parts: the parts merged give the files of the run in
// one go (here also under the sanitizers, where the Python tests do not run),
// and a refused merge writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/manifest_reader.h"
#include "support/part_seal.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;

TEST(MonteCarloShards, ThreePartsMergedAreTheWholeRun) {
  TempDir dir;
  const std::string deck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
  auto with = [&](std::vector<std::string> args) {
    for (const char* a : {"--samples", "101", "--seed", "5", "--dist", "PERM=pert(200,400,700)"}) args.push_back(a);
    args.push_back(deck);
    return args;
  };
  // The parts hold the standard measures under both timings; the merge picks one.
  ASSERT_EQ(run_pyrald(dir.path(), with({"--monte-carlo", "whole", "--timing", "mid"})).status, 0);
  for (const char* part : {"2/3", "3/3"})
    ASSERT_EQ(run_pyrald(dir.path(), with({"--monte-carlo", "parts", "--shard", part})).status, 0);
  // The part, its console line and its rows count the samples from 1, as samples.csv does.
  const std::string third = read_file(dir / "parts" / "monte-carlo-part-3-of-3.csv");
  EXPECT_TRUE(third.starts_with("pyrald monte carlo part 3 of 3: samples 68 to 101 of 101\r\n")) << third;
  EXPECT_NE(third.find("\r\nsample,1,,68,"), std::string::npos);
  EXPECT_EQ(third.find("\r\nsample,1,,67,"), std::string::npos);
  const auto refused = run_pyrald(dir.path(), {"--merge", "merged", "parts"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("part 1 of 3 is missing"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "merged"));

  ASSERT_EQ(run_pyrald(dir.path(), with({"--monte-carlo", "parts", "--shard", "1/3"})).status, 0);
  const auto merged = run_pyrald(dir.path(), {"--merge", "merged", "--timing", "mid", "parts"});
  ASSERT_EQ(merged.status, 0) << merged.err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "whole")) names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 7u);  // samples.csv, summary.csv, two charts for each case and run.json
  for (const std::string& n : names)
    EXPECT_EQ(testing::comparable_file(dir / "merged" / n), testing::comparable_file(dir / "whole" / n)) << n;
}

// A part whose outcome columns are another release's (its inputs follow
// them, so a column count alone cannot tell) is refused as such.
TEST(MonteCarloShards, APartWithOtherColumnsIsRefused) {
  TempDir dir;
  const std::string deck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";
  ASSERT_EQ(run_pyrald(dir.path(), {"--monte-carlo", "parts", "--samples", "4", "--seed", "5", "--dist",
                                    "PERM=pert(200,400,700)", "--shard", "1/1", deck})
                .status,
            0);
  const fs::path part = dir / "parts" / "monte-carlo-part-1-of-1.csv";
  std::string text = read_file(part);
  const std::size_t at = text.find(",npv10_end");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, text.find(',', at + 1) - at);  // a release without that column: one fewer before the inputs
  testing::write_file(part, testing::resealed_part(text));
  const auto merged = run_pyrald(dir.path(), {"--merge", "merged", "parts"});
  EXPECT_EQ(merged.status, 2);
  EXPECT_NE(merged.err.find("its columns are not those of"), std::string::npos) << merged.err;
  EXPECT_FALSE(fs::exists(dir / "merged"));
}

// The line that tells what was written is the run's one account of it: when
// standard output cannot take it, the run, its part and its merge fail as a
// sweep does, their files kept.
TEST(MonteCarloShards, ALineThatCannotBeWrittenIsAnError) {
  TempDir dir;
  const std::string deck = std::string(PYRALD_SOURCE_DIR) + "/examples/economics_two_cases.dat";
  const std::vector<std::string> plan = {"--samples", "5", "--seed", "3", deck};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), plan.begin(), plan.end());
    return args;
  };
  const std::vector<std::string> commands[] = {
      with({"--monte-carlo", "whole"}), with({"--monte-carlo", "parts", "--shard", "1/1"}),
      {"--merge", "merged", "parts"}};
  const char* written[] = {"whole/summary.csv", "parts/monte-carlo-part-1-of-1.csv", "merged/summary.csv"};
  for (std::size_t i = 0; i < std::size(commands); ++i) {
    const auto r = run_pyrald(dir.path(), commands[i], "", 0, {}, {.stdout_broken_pipe = true});
    EXPECT_EQ(r.status, 2) << commands[i][0] << "\n" << r.err;
    EXPECT_NE(r.err.find("pyrald: standard output: write failed: Broken pipe"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / written[i])) << written[i];
  }
}

}  // namespace
}  // namespace pyrald
