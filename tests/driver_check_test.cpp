// --check DECK: every problem of a deck listed at once, in deck order.
#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::reservoir_case;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

TEST(DeckCheck, ListsEveryProblemOfATableOfDecks) {
  const std::string good = reservoir_case("GOOD") + "END\n";
  std::string econ = read_file(fs::path(PYRALD_SOURCE_DIR) / "examples/economics_borrowing.dat");
  const std::string econ_bad = econ.replace(econ.find("\n15 42 8"), 8, "\n60 42 8");
  struct Case {
    const char* name;
    std::string deck;
    std::string listing;
  };
  const Case cases[] = {
      {"clean", good + good, "no problems in deck.dat\n"},
      {"five problems in three cases",
       good + "BAD VALUES\n0 0 x 0\n5OO 500 0\n20 500 0.3\n0.7 0 0.3\n20 100 1.05 1.0\n160 8 0 -1 0 0\nEND\n" +
           "MISSING\n0 0 0 0\n1000 500 0\n20 500 0.3\n0.7 0 0.3\n0 100 1.05 1.0\n0 8 0 -1 0 0\nEND\n" +
           "SHORT\n0 0 0 0\n1000 500 0\nEND\n",
       "deck.dat record 10: malformed integer (controls record), 'x'\n"
       "deck.dat record 11: malformed number (depth record), '5OO'\n"
       "deck.dat record 22: REQUIRED OIL GRAVITY NOT INPUT (fluid record), '0 100 1.05 1.0'\n"
       "deck.dat record 23: REQUIRED DEVELOPED AREA NOT INPUT (development record), '0 8 0 -1 0 0'\n"
       "deck.dat record 28: end of case, values missing (thickness record)\n"
       "5 problems in deck.dat\n"},
      // A malformed value is read as null: the value of the case before stays and nothing else is missing.
      {"a bad repeat count", good + "REPEAT\n0 0 0 0\n0*5 500 0\n20 500 0.3\n0.7 0 0.3\n20 100 1.05 1.0\n160 8 0 -1 0 0\nEND\n",
       "deck.dat record 11: bad repeat count (depth record), '0*5'\n1 problem in deck.dat\n"},
      // A case that cannot go on is left there and the next one is checked.
      {"economic value out of range", econ_bad + good,
       "deck.dat record 9: NPRJYR must be 1 to 50, '60'\n"
       "1 problem in deck.dat\n"},
      {"a short case, then one with a bad value",
       "SHORT\n0 0 0 0\n1000 500 0\nEND\nNEXT\n0 0 0 0\n1000 5x 0\n20 500 0.3\n0.7 0 0.3\n20 100 1.05 1.0\n"
       "160 8 0 -1 0 0\nEND\n",
       "deck.dat record 4: end of case, values missing (thickness record)\n"
       "deck.dat record 7: malformed number (depth record), '5x'\n2 problems in deck.dat\n"},
      {"no economic title", reservoir_case("ECON", "0 0 0 1") + "END\n" + good,
       "deck.dat record 8: end of case before the economic title record\n1 problem in deck.dat\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "deck.dat", c.deck);
    auto r = run_pyrald(dir.path(), {"--check", "deck.dat"});
    EXPECT_EQ(r.out, c.listing) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    EXPECT_EQ(r.status, c.listing.rfind("no problems", 0) == 0 ? 0 : 2) << c.name;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"deck.dat"}) << c.name << ": no report, no plot file";
  }
}

TEST(DeckCheck, ErrorsThatStopTheCheck) {
  TempDir dir;
  auto missing = run_pyrald(dir.path(), {"--check", "nodeck.dat"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("nodeck.dat"), std::string::npos) << missing.err;
  auto two = run_pyrald(dir.path(), {"--check", "deck.dat", "report.txt"});
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.err.substr(0, two.err.find('\n')), "pyrald: --check takes the deck alone");
  auto csv = run_pyrald(dir.path(), {"--check", "--csv", "out", "deck.dat"});
  EXPECT_EQ(csv.status, 2);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace pyrald
