// A plain run with its cases on several threads leaves, byte for byte, what
// one thread leaves: report, plot file, CSV tables, SVG pages, console text,
// warnings, errors and exit status; on every example deck, on a generated
// deck of many mixed cases and on decks that stop in the middle.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/manifest_reader.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

// Every file a run left in its directory, by name, and what it said.
std::map<std::string, std::string> run_and_collect(const std::string& deck, const std::string& jobs,
                                                    const std::vector<std::string>& extra, const std::string& input) {
  TempDir dir;
  write_file(dir / "deck.dat", deck);
  std::vector<std::string> args{"--jobs", jobs};
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(), {"deck.dat", "report.txt"});
  const testing::RunResult r = run_pyrald(dir.path(), args, input);
  std::map<std::string, std::string> files;
  files["(status)"] = std::to_string(r.status);
  files["(stdout)"] = r.out;
  files["(stderr)"] = r.err;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file() && e.path().filename() != "deck.dat")
      files[fs::relative(e.path(), dir.path()).string()] = testing::comparable_file(e.path());
  return files;
}

// Returns the exit status of the run.
int expect_same_with_threads(const std::string& name, const std::string& deck,
                             const std::vector<std::string>& extra = {}, const std::string& input = "plot.txt\n") {
  const auto one = run_and_collect(deck, "1", extra, input);
  for (const char* jobs : {"2", "5"}) {
    const auto many = run_and_collect(deck, jobs, extra, input);
    EXPECT_EQ(one.size(), many.size()) << name << " --jobs " << jobs;
    for (const auto& [file, text] : one) {
      EXPECT_TRUE(many.count(file) && many.at(file) == text) << name << " --jobs " << jobs << ": " << file << " differs";
    }
  }
  const int status = std::stoi(one.at("(status)"));
  if (status != 0) std::printf("%s: status %d, %s\n", name.c_str(), status, one.at("(stderr)").substr(0, 200).c_str());
  return status;
}

std::string example(const std::string& name) {
  return read_file(fs::path(PYRALD_SOURCE_DIR) / "examples" / name);
}

// Cases of every kind: sized and given rates, incomplete input, values left
// out (kept from the case before), economics with and without plots.
std::string generated_deck(int cases, unsigned seed) {
  std::mt19937 g(seed);
  auto pick = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
  auto real = [&](double lo, double hi) { return lo + (hi - lo) * (g() % 10000) / 10000.0; };
  std::ostringstream d;
  d.setf(std::ios::fixed);
  d.precision(3);
  for (int k = 0; k < cases; ++k) {
    const int iecon = pick(6) < 4 ? 0 : 1 + pick(2);
    d << "GENERATED CASE " << k + 1 << "\n0 0 " << pick(2) << " " << iecon << "\n";
    d << real(500, 8000) << " " << real(200, 3000) << " " << (pick(2) ? "0" : "150") << "\n";
    d << real(5, 100) << (pick(5) ? " " + std::to_string(100 + pick(2000)) + " " : std::string(",,"))
      << real(0.15, 0.35) << "\n";
    d << real(0.4, 0.8) << " 0 " << (pick(2) ? "0" : "0.3") << "\n";
    d << real(12, 35) << " " << (pick(3) ? "0" : "500") << " 1.05 1.0\n";
    d << real(40, 600) << " " << 2 + pick(40) << " " << (pick(2) ? "0" : "90") << " " << (pick(2) ? "-1" : "0")
      << " 0 0\n";
    if (iecon) {
      const int years = 1 + pick(30);
      d << "ECONOMICS OF CASE " << k + 1 << "\n";
      d << years << " 42 8 " << pick(3) << " 1 0 0 0 " << pick(2) << " 0 0\n";
      d << "0 0 0 0 0 0\n0 0 0 0 0\n6. 500. 0.1\n1 0 1 0\n";
      d << real(0.05, 0.2) << " 0.04 0.125 0.046 0.46 0.1 " << (pick(2) ? "0." : "7.") << " 0.06\n";
      d << "0.3 0 0 1985 0\n" << real(0, 30) << " 0 " << real(0, 30) << "\n0.03 0.04 0.02 0 0 0\n";
      d << years << "*1.\n";
    }
    d << "END\n";
  }
  return d.str();
}

// A plain run learns where each case starts ahead of computing it; a run
// with exports computes every case on the calling thread. Both are held to
// one thread.
const std::vector<std::string> kExports = {"--csv", "csv", "--svg", "svg", "--html", "html"};

TEST(CasesInParallel, ExampleDecksAreWrittenAsByOneThread) {
  for (const char* name : {"reservoir.dat", "plots.dat", "economics_borrowing.dat", "economics_burn_zones.dat",
                           "economics_secondary_oil.dat", "economics_acrs_midyear.dat", "economics_two_cases.dat",
                           "economics_unprofitable.dat"}) {
    EXPECT_EQ(expect_same_with_threads(name, example(name)), 0) << name;
    EXPECT_EQ(expect_same_with_threads(name, example(name), kExports), 0) << name << " with exports";
  }
}

// Cases without economics whose results hold NaN or Infinity are warned of
// in deck order, as one thread warns of them.
TEST(CasesInParallel, NonFiniteResultsAreWarnedOfAsByOneThread) {
  const std::string deck = read_file(fs::path(PYRALD_SOURCE_DIR) / "tests/golden/reservoir/edge_cases.dat");
  EXPECT_EQ(expect_same_with_threads("reservoir edge cases", deck + example("reservoir.dat") + deck), 1);
}

TEST(CasesInParallel, GeneratedDeckIsWrittenAsByOneThread) {
  const std::string deck = generated_deck(150, 20);
  EXPECT_EQ(expect_same_with_threads("generated", deck), 0);
  EXPECT_EQ(expect_same_with_threads("generated with exports", deck, {"--csv", "csv", "--svg", "svg"}), 0);
}

// A run that stops leaves what one thread leaves: the cases before, the
// stopping case as far as it got, the same message and status.
TEST(CasesInParallel, RunsThatStopLeaveWhatOneThreadLeaves) {
  const std::string deck = generated_deck(12, 7);
  std::vector<std::string> cases;
  for (std::size_t at = 0; at < deck.size();) {
    const std::size_t end = deck.find("END\n", at) + 4;
    cases.push_back(deck.substr(at, end - at));
    at = end;
  }
  auto joined = [&](std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t k = from; k < to; ++k) s += cases[k];
    return s;
  };
  const std::string economic_case =
      "FATAL CASE\n0 0 0 1\n1000 500 0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 0 -1 0 0\n"
      "ECONOMICS\n60 42 8 2 1 0 0 0 1 0 0\n";
  const std::string malformed = "BAD NUMBER\n0 0 0 0\n1000 5OO 0\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\nEND\n";
  const struct {
    const char* name;
    std::string deck;
    std::string input;
    int status;
  } stops[] = {
      {"fatal error in case 7", joined(0, 6) + economic_case + "0 0 0 0 0 0\nEND\n" + joined(6, 12), "plot.txt\n", 2},
      {"malformed number in case 5", joined(0, 4) + malformed + joined(4, 8), "plot.txt\n", 2},
      {"empty case", joined(0, 3) + "END\n" + joined(3, 6), "plot.txt\n", 1},
      {"last case without END", joined(0, 5) + cases[5].substr(0, cases[5].size() - 4), "plot.txt\n", 1},
      {"no answer at the plot prompt", joined(0, 12), "", 2},
  };
  for (const auto& s : stops) {
    EXPECT_EQ(expect_same_with_threads(s.name, s.deck, {}, s.input), s.status) << s.name;
    EXPECT_EQ(expect_same_with_threads(s.name, s.deck, {"--csv", "csv"}, s.input), s.status) << s.name << " with --csv";
  }
}

}  // namespace
}  // namespace pyrald
