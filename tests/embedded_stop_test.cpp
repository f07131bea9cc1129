// The embedding interface (what the Python module runs): a stop asked for
// from within the process ends each kind of call as SIGINT ends the command
// line, with its status and report, and the next call runs; explain names a
// deck's first malformed value as the error a run of the deck stops at.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include "deck_tools/explain.h"
#include "embed/embedded_monte_carlo.h"
#include "embed/embedded_run.h"
#include "io/stop_signal.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

using testing::read_file;
using testing::TempDir;

const std::string kPlots = std::string(PYRALD_SOURCE_DIR) + "/examples/plots.dat";

struct Ended {
  int status;
  std::string error;
};

// Explain's listing goes to a file of the test's own directory.
Ended explain_into(const TempDir& dir, const DeckSource& deck) {
  std::FILE* out = std::fopen((dir / "listing.txt").c_str(), "w");
  const ExplainOutcome o = explain_deck_embedded(deck.name, deck.text ? &*deck.text : nullptr, "", false, out);
  std::fclose(out);
  return {o.status, o.stopped.empty() ? o.error : o.stopped};
}

TEST(EmbeddedStop, EachCallEndsAsSigintEndsTheCommandLineAndTheNextOneRuns) {
  TempDir dir;
  const DeckSource deck{kPlots, std::nullopt};
  int n = 0;
  // Each call into directories of its own, so that a second call is not refused.
  const std::function<Ended()> calls[] = {
      [&] {
        const std::string d = (dir / std::to_string(++n)).string();
        std::filesystem::create_directory(d);
        const EmbeddedOutcome o = run_embedded(deck, {d + "/report.txt", d + "/plot.txt", d + "/csv", "", false});
        return Ended{o.status, o.error};
      },
      [&] {
        const EmbeddedOutcome o =
            sweep_embedded(deck, {"PERM=250:750:3"}, 1, {}, (dir / std::to_string(++n)).string(), nullptr);
        return Ended{o.status, o.error};
      },
      [&] {
        const MonteCarloRequest request{kPlots, 20, 7, {}, 1, {}, {}};
        const EmbeddedOutcome o = monte_carlo_embedded(request, (dir / std::to_string(++n)).string(), nullptr);
        return Ended{o.status, o.error};
      },
      [&] { return explain_into(dir, deck); },
  };
  for (const auto& call : calls) {
    request_stop(SIGINT);
    const Ended stopped = call();
    clear_stop_request();
    EXPECT_EQ(stopped.status, 128 + SIGINT);
    EXPECT_EQ(stopped.error, "pyrald: " + kPlots + ": stopped by SIGINT while opening the input deck\n");
    const Ended again = call();
    EXPECT_EQ(again.status, 0) << again.error;
  }
}

TEST(EmbeddedExplain, TheFirstMalformedValueIsTheErrorARunStopsAt) {
  TempDir dir;
  const std::string malformed = "TITLE\n0 0 0 0\n1OOO. 500. 0.\n20. 500. .3\n.7 0 .3\n20 100 1.05 1\n160 8 0 -1 0 0\nEND\n";
  // The first case runs; the second stops at its depth record, before the third case's like error.
  const std::string text = read_file(kPlots).substr(0, read_file(kPlots).find("END\n") + 4) + malformed +
                           std::string(malformed).replace(malformed.find("1OOO."), 5, "1X00.");
  const DeckSource deck{"<deck text>", text};
  const EmbeddedOutcome run = run_embedded(
      deck, {(dir / "report.txt").string(), (dir / "plot.txt").string(), "", "", false});
  ASSERT_EQ(run.status, 2);
  const Ended explained = explain_into(dir, deck);
  EXPECT_EQ(explained.error, run.error);
  EXPECT_NE(run.error.find("malformed number '1OOO.'"), std::string::npos) << run.error;
}

}  // namespace
}  // namespace pyrald
