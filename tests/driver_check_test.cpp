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

// Each row pairs a deck with the exact text --check must print for it, so a change in wording,
// record number or count shows up as a difference in the whole listing.
TEST(DeckCheck, ListsEveryProblemOfATableOfDecks) {
  // Eight records, END included, so a title that follows one copy stands at record 9.
  const std::string good = reservoir_case("GOOD") + "END\n";
  std::string econ = read_file(fs::path(PYRALD_SOURCE_DIR) / "examples/economics_borrowing.dat");
  // The leading newline ties the match to the start of a record. The replacement is as long as the
  // eight characters it covers and turns 15, in the ninth record, into 60, above the limit of 50.
  const std::string econ_bad = std::string(econ).replace(econ.find("\n15 42 8"), 8, "\n60 42 8");
  // Values below 0 that the economic checks replace; a value of 0 asks for the default and is no problem.
  std::string econ_neg = econ;
  // Replaces the first occurrence. A text the example no longer holds makes find return npos and
  // replace throw std::out_of_range, so an edit of the example deck fails this test instead of
  // passing unnoticed.
  auto change = [&econ_neg](const std::string& from, const std::string& to) {
    econ_neg.replace(econ_neg.find(from), from.size(), to);
  };
  change("25. 12. 2 8", "25. -12. 2 8");
  // 2*-0.1 stands for two values, in place of 0.046 and 0.46, so the record still holds eight. One
  // token thus gives two problems, SEVRAT and FITRAT, both shown with the text '2*-0.1'.
  change("0.12 0.05 0.125 0.046 0.46 0.1 0. 0.06", "0.12 -0.05 0.125 2*-0.1 0.1 0. 0.06");
  change("1 100000. 120000. 140000.", "1 100000. -120000. 140000.");
  // Every record of a case with text beyond column 80: each one is listed, however many, with the text lost
  // (also when it starts far out, beyond a run of tabs).
  std::string wide, wide_listing;
  // n counts records from 1, as the listing does. The text ends with a newline, so at reaches its
  // size right after the END record and find does not return npos here.
  for (std::size_t at = 0, n = 1; at < good.size(); ++n) {
    const std::size_t end = good.find('\n', at);
    const std::string record = good.substr(at, end - at);
    // Spaces fill the record up to column 80, which puts the mark at column 81 or, in odd records,
    // beyond 50 tabs more. A record must not be longer than 80 characters, as the subtraction is
    // unsigned. The END record is widened too and must still close its case.
    wide += record + std::string(80 - record.size(), ' ') + std::string(n % 2 ? 50 : 0, '\t') + "!\n";
    wide_listing += "deck.dat record " + std::to_string(n) + ": characters beyond column 80 are not read, '!'\n";
    at = end + 1;
  }
  struct Case {
    const char* name;
    std::string deck;
    std::string listing;
  };
  // Record numbers run through the whole deck and do not start again with a case. In "one of each"
  // the first two cases take records 1 to 16, so the economic case starts at 17 and its rates
  // record, the 15th, is listed as 31. Its 28 records end at 44, which makes the ninth record of
  // the next case 53.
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
      // In the first case a malformed required value leaves it missing: one problem, listed once.
      {"a malformed required value", "FIRST\n0 0 0 0\n5OO 500 0\n20 500 0.3\n0.7 0 0.3\n20 100 1.05 1.0\n160 8 0 -1 0 0\nEND\n",
       "deck.dat record 3: malformed number (depth record), '5OO'\n1 problem in deck.dat\n"},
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
       "deck.dat record 8: end of case 1 before its economic title record, the run ends here: 8 non-blank "
       "records after it are not run\n1 problem in deck.dat\n"},
      {"no economic title in the last case", good + reservoir_case("ECON", "0 0 0 1") + "END\n\n",
       "deck.dat record 16: end of case 2 before its economic title record\n1 problem in deck.dat\n"},
      // Listed in the order of the deck's text, each with the text of its value.
      {"economic values replaced by defaults", econ_neg,
       "deck.dat record 10: RATDBT below 0, replaced by the default 15 (loan record), '-12.'\n"
       "deck.dat record 15: FINFL below 0, taken as 0 (rates record), '-0.05'\n"
       "deck.dat record 15: SEVRAT below 0, taken as 0 (rates record), '2*-0.1'\n"
       "deck.dat record 15: FITRAT below 0, taken as 0 (rates record), '2*-0.1'\n"
       "deck.dat record 24: TANPM(1) below 0, the tangible capital of pattern year 1 comes from the surface and "
       "well costs (tangible schedule), '-120000.'\n"
       "5 problems in deck.dat\n"},
      {"twelve wide records", wide + wide, wide_listing + [&] {
         // The second copy of the wide case repeats the first listing with numbers 8 higher:
         // record 3 comes again as record 11. With 8 problems from each copy the total is 16.
         std::string second;
         for (std::size_t at = 0; (at = wide_listing.find("record ", at)) != std::string::npos;) {
           // Seven is the length of "record " with its space: at moves to the first digit, and the
           // next search cannot find the same place again.
           at += 7;
           const std::size_t colon = wide_listing.find(':', at);
           second += "deck.dat record " + std::to_string(std::stol(wide_listing.substr(at, colon - at)) + 8) +
                     wide_listing.substr(colon, wide_listing.find('\n', colon) + 1 - colon);
         }
         return second;
       }() + "16 problems in deck.dat\n"},
      {"the last case has no END record", good + "LAST\n0 0 0 0\n\n1000 500 0\n",
       "deck.dat record 9: 3 non-blank records are not run (the last case has no END record), 'LAST'\n"
       "1 problem in deck.dat\n"},
      {"records after an end-of-file mark", good + "\x1aZZ\n\nMORE\n",
       "deck.dat record 9: 2 non-blank records are not run (after an end-of-file mark, character 26), 'ZZ'\n"
       "1 problem in deck.dat\n"},
      {"an empty case", good + "END\n" + good,
       "deck.dat record 9: empty case, the run ends here: 8 non-blank records after it are not run, 'END'\n"
       "1 problem in deck.dat\n"},
      {"a title beginning END", good + "END OF THE DECK\n\nX\n",
       "deck.dat record 9: empty case, the run ends here: 1 non-blank record after it is not run, "
       "'END OF THE DECK'\n1 problem in deck.dat\n"},
      // A last END record with nothing after it leaves nothing unrun.
      {"a closing END record", good + "END\n\n", "no problems in deck.dat\n"},
      // One problem of each kind, one pass, in deck order.
      {"one of each",
       std::string("WIDE TITLE") + std::string(70, ' ') + "X\n0 0 0 0\n1000 500 0\n20 500 0.3\n0.7 O 0\n"
           "20 100 1.05 1.0\n160 8 0 -1 0 0\nEND\n" +
           reservoir_case("MISSING").replace(reservoir_case("MISSING").find("\n20 100"), 7, "\n0 100") + "END\n" +
           std::string(econ).replace(econ.find("0.12 0.05"), 9, "-.12 0.05") + econ_bad +
           "SHORT\n0 0 0 0\n1000 500 0\nEND\nEND\n" + good,
       "deck.dat record 1: characters beyond column 80 are not read, 'X'\n"
       "deck.dat record 5: malformed number (saturation record), 'O'\n"
       "deck.dat record 14: REQUIRED OIL GRAVITY NOT INPUT (fluid record), '0 100 1.05 1.0'\n"
       "deck.dat record 31: DISCNT below 0, replaced by the default 0.1 (rates record), '-.12'\n"
       "deck.dat record 53: NPRJYR must be 1 to 50, '60'\n"
       "deck.dat record 76: end of case, values missing (thickness record)\n"
       "deck.dat record 77: empty case, the run ends here: 8 non-blank records after it are not run, 'END'\n"
       "7 problems in deck.dat\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "deck.dat", c.deck);
    auto r = run_pyrald(dir.path(), {"--check", "deck.dat"});
    // The listing goes to standard output while standard error stays empty: problems in a deck are
    // the result of the check, not a failure of it.
    EXPECT_EQ(testing::without_no_effect_notes(r.out), c.listing) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
    // A listing that starts with "no problems" goes with status 0, another one with 2. rfind with
    // position 0 tests the prefix alone.
    EXPECT_EQ(r.status, c.listing.rfind("no problems", 0) == 0 ? 0 : 2) << c.name;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"deck.dat"}) << c.name << ": no report, no plot file";
  }
}

TEST(DeckCheck, ErrorsThatStopTheCheck) {
  TempDir dir;
  // With no deck to read, the reason goes to standard error. The status is 2, as for a deck with
  // problems, so the two are told apart by the stream that holds the text.
  auto missing = run_pyrald(dir.path(), {"--check", "nodeck.dat"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("nodeck.dat"), std::string::npos) << missing.err;
  auto none = run_pyrald(dir.path(), {"--check"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err.substr(0, none.err.find('\n')), "pyrald: --check needs the deck to check: pyrald --check DECK");
  // deck.dat does not exist in this directory, yet the complaint is about the number of names: the
  // arguments are checked before the deck is opened.
  auto two = run_pyrald(dir.path(), {"--check", "deck.dat", "report.txt"});
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.err.substr(0, two.err.find('\n')), "pyrald: --check takes the deck alone, no report or plot file");
  auto csv = run_pyrald(dir.path(), {"--check", "--csv", "out", "deck.dat"});
  EXPECT_EQ(csv.status, 2);
  // Looked at after all four runs, so it covers the out directory of the last and the report.txt
  // of the third.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The example decks are clean, but for the reservoir example's last case, which shows what a run does without
// the formation depth and the well count.
TEST(DeckCheck, ExampleDecks) {
  const fs::path examples = fs::path(PYRALD_SOURCE_DIR) / "examples";
  // Counted so that a directory without decks cannot pass as a loop that had nothing to do.
  int decks = 0;
  for (const auto& e : fs::directory_iterator(examples)) {
    const std::string name = e.path().filename().string();
    TempDir dir;
    fs::copy_file(e.path(), dir / name);
    auto r = run_pyrald(dir.path(), {"--check", name});
    ++decks;
    // A 0 for the depth or the well count reads as missing, and the listing must hold these two
    // problems and no more. The other entries of the directory have to be clean decks, so a new
    // example is covered without an edit here.
    if (name == "reservoir.dat") {
      EXPECT_EQ(testing::without_no_effect_notes(r.out),
                "reservoir.dat record 35: REQUIRED FORMATION DEPTH NOT INPUT (depth record), '0. 0. 0.'\n"
                "reservoir.dat record 39: REQUIRED NO. OF WELLS NOT INPUT (development record), "
                "'200. 0. 0. -1. 0. 0.'\n2 problems in reservoir.dat\n");
      EXPECT_EQ(r.status, 2);
      continue;
    }
    EXPECT_EQ(testing::without_no_effect_notes(r.out), "no problems in " + name + "\n");
    EXPECT_EQ(r.err, "") << name;
    EXPECT_EQ(r.status, 0) << name;
  }
  EXPECT_GT(decks, 1);
}

}  // namespace
}  // namespace pyrald
