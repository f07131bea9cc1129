// run.json, the manifest of every export directory: the files it lists are
// the directory's files, with their sizes and SHA-256 digests; its facts say
// which program, command line, deck and seed made them; a merge's names its
// parts. No manifest stands beside the report, nor among part files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "io/sha256.h"
#include "support/manifest_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::read_manifest;
using testing::run_pyrald;
using testing::TempDir;

const std::string kDeck = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";

// The manifest of dir lists every other file of dir, each as it is.
nlohmann::ordered_json expect_manifest_of(const fs::path& dir, const std::vector<std::string>& args) {
  SCOPED_TRACE(dir.string());
  const nlohmann::ordered_json m = read_manifest(dir / "run.json");
  std::set<std::string> listed, present;
  for (const auto& f : m.at("files")) {
    const std::string name = f.at("name");
    listed.insert(name);
    const std::string bytes = read_file(dir / name);
    EXPECT_EQ(f.at("size"), bytes.size()) << name;
    EXPECT_EQ(f.at("sha256"), sha256_hex(bytes)) << name;
  }
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != "run.json") present.insert(e.path().filename().string());
  EXPECT_EQ(listed, present);
  EXPECT_EQ(m.at("program"), "pyrald " PYRALD_VERSION);
  std::vector<std::string> line = {"pyrald"};
  line.insert(line.end(), args.begin(), args.end());
  EXPECT_EQ(m.at("command_line"), line);
  EXPECT_TRUE(m.at("written_utc").get<std::string>().ends_with("Z"));
  return m;
}

TEST(RunManifest, EveryExportDirectoryListsItsFilesAndTheRunThatMadeThem) {
  TempDir dir;
  const std::string deck_digest = sha256_hex(read_file(kDeck));
  const std::vector<std::string> plain = {"--csv", "csv", "--svg", "svg", "--html", "html", kDeck, "r.txt", "p.txt"};
  ASSERT_EQ(run_pyrald(dir.path(), plain).status, 0);
  for (const char* d : {"csv", "svg", "html"}) {
    const auto m = expect_manifest_of(dir / d, plain);
    EXPECT_EQ(m.at("deck").at("sha256"), deck_digest);
    EXPECT_EQ(m.at("options").at("csv"), "csv");
  }
  EXPECT_FALSE(fs::exists(dir / "run.json"));  // never beside the report
  // The page's footer states the same facts.
  const std::string page = read_file(dir / "html" / "index.html");
  const std::size_t footer = page.find("<footer id=\"end\">");
  ASSERT_NE(footer, std::string::npos);
  for (const std::string& fact :
       {std::string("<dt>program</dt><dd>pyrald " PYRALD_VERSION "</dd>"),
        "<dt>command_line</dt><dd>pyrald --csv csv --svg svg --html html " + kDeck + " r.txt p.txt</dd>",
        "<dt>deck</dt><dd>path " + kDeck + ", sha256 " + deck_digest + "</dd>", std::string("<dt>started_utc</dt><dd>20")})
    EXPECT_NE(page.find(fact, footer), std::string::npos) << fact << "\n" << page.substr(footer);

  // --explain --csv: inputs.csv has its manifest too.
  const std::vector<std::string> explain = {"--explain", "--csv", "inputs", kDeck};
  ASSERT_EQ(run_pyrald(dir.path(), explain).status, 0);
  EXPECT_EQ(expect_manifest_of(dir / "inputs", explain).at("options").at("explain"), true);

  const std::vector<std::string> mc = {"--monte-carlo", "mc", "--samples", "40", "--seed", "9", kDeck};
  ASSERT_EQ(run_pyrald(dir.path(), mc).status, 0);
  EXPECT_EQ(expect_manifest_of(dir / "mc", mc).at("seed"), 9);

  // Parts carry their study themselves: no manifest among them. The merge's
  // names each part and the study's fields.
  for (const char* part : {"1/2", "2/2"}) {
    const std::vector<std::string> args = {"--sweep", "parts", "--vary", "PERM=250:750:3", "--shard", part, kDeck};
    ASSERT_EQ(run_pyrald(dir.path(), args).status, 0);
  }
  EXPECT_FALSE(fs::exists(dir / "parts" / "run.json"));
  const std::vector<std::string> merge = {"--merge", "sens", "parts"};
  ASSERT_EQ(run_pyrald(dir.path(), merge).status, 0);
  const auto m = expect_manifest_of(dir / "sens", merge);
  ASSERT_EQ(m.at("parts").size(), 2u);
  EXPECT_EQ(m.at("parts")[1].at("file"), "parts/sweep-part-2-of-2.csv");
  EXPECT_EQ(m.at("parts")[1].at("part"), "2/2");
  EXPECT_EQ(m.at("parts")[1].at("sha256"), sha256_hex(read_file(dir / "parts" / "sweep-part-2-of-2.csv")));
  EXPECT_EQ(m.at("study")[1].at("value"), deck_digest);
  EXPECT_EQ(m.at("study")[2].at("value"), "PERM=250:750:3");
}

// A run.json left by another run is an output like any other: kept without
// --force, before anything is written; replaced with it.
TEST(RunManifest, AnOldManifestIsReplacedOnlyUnderForce) {
  TempDir dir;
  fs::create_directory(dir / "csv");
  testing::write_file(dir / "csv" / "run.json", "old");
  const auto refused = run_pyrald(dir.path(), {"--csv", "csv", kDeck, "r.txt", "p.txt"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("file exists and is not overwritten"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "r.txt"));
  EXPECT_EQ(read_file(dir / "csv" / "run.json"), "old");
  const std::vector<std::string> forced = {"--force", "--csv", "csv", kDeck, "r.txt", "p.txt"};
  ASSERT_EQ(run_pyrald(dir.path(), forced).status, 0);
  expect_manifest_of(dir / "csv", forced);
}

}  // namespace
}  // namespace pyrald
