// Hand-made bad decks run by the program as a user runs it: each ends in a
// normal stop with the report a clean deck gives, or in a fatal error (status
// 2) that names the deck record, with the report keeping what was written.
#include <gtest/gtest.h>

#include <string>

#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::run_deck;

// The worked example with the recovery table; the depth record as given.
std::string reservoir_case(const std::string& title, const std::string& depth = "1000 500 0") {
  return testing::reservoir_case(title, "0 0 1 0", depth);
}

const std::string kGood = reservoir_case("GOOD CASE") + "END\n";

// The deck echo shows each record as it stands (tabs and all); the pages
// after it show what was read.
std::string without_echo(std::string report) {
  const std::string head = "\f\r\r\n         INPUT DECK ECHO";
  for (std::size_t p = report.find(head); p != std::string::npos; p = report.find(head, p)) {
    std::size_t next_page = report.find('\f', p + 1);
    report.erase(p, next_page == std::string::npos ? std::string::npos : next_page - p);
  }
  return report;
}

struct FatalDeck {
  const char* name;
  std::string deck;
  std::string error;       // first line of the error report on stderr
  std::string last_echo;   // the echo of the offending record, kept in the report
  std::string warnings = "";  // lines on stderr before the error report
};

TEST(HostileDecks, FatalErrorsNameTheDeckRecordAndKeepTheReport) {
  const std::string nines(100000, '9');
  const FatalDeck cases[] = {
      {"binary bytes", reservoir_case("T", "\x01\x02\xfe\xff") + "END\n",
       "pyrald: deck.dat record 3: malformed number '??\xfe\xff' (depth record)", "\x01\x02\xfe\xff"},
      {"NUL byte in a number", reservoir_case("T", std::string("1000\0 500 0", 11)) + "END\n",
       "pyrald: deck.dat record 3: malformed number '1000?' (depth record)", std::string("1000\0 500 0", 11)},
      // The deck copy keeps 80 columns: an 80-digit number overflows.
      {"100,000-digit line", reservoir_case("T", nines) + "END\n",
       "pyrald: deck.dat record 3: malformed number '9999999999999999...' (depth record)", nines.substr(0, 80),
       "pyrald: deck.dat record 3: warning: characters beyond column 80 are not read\n"},
      {"ends inside the depth record", "T\n0 0 0 0\n1000 500\nEND\n",
       "pyrald: deck.dat record 4: end of case, values missing (depth record)", "END"},
      // Records are numbered through the whole deck, not per case.
      {"1.2.3 in the second case", kGood + reservoir_case("T", "1000 1.2.3 0") + "END\n",
       "pyrald: deck.dat record 11: malformed number '1.2.3' (depth record)", "1000 1.2.3 0"},
      {"--5 in the controls", "T\n--5 0 0 0\nEND\n",
       "pyrald: deck.dat record 2: malformed integer '--5' (controls record)", "--5 0 0 0"},
      {"*3 in the depth record", reservoir_case("T", "*3") + "END\n",
       "pyrald: deck.dat record 3: bad repeat count '*3' (depth record)", "*3"},
      {"1e in the depth record", reservoir_case("T", "1000 1e 0") + "END\n",
       "pyrald: deck.dat record 3: malformed number '1e' (depth record)", "1000 1e 0"},
      {"0x10 in the depth record", reservoir_case("T", "0x10 500 0") + "END\n",
       "pyrald: deck.dat record 3: malformed number '0x10' (depth record)", "0x10 500 0"},
  };
  for (const FatalDeck& c : cases) {
    const auto [r, report] = run_deck(c.deck);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.err.substr(0, c.warnings.size()), c.warnings) << c.name;
    const std::string report_lines = r.err.substr(c.warnings.size());
    EXPECT_EQ(report_lines.substr(0, report_lines.find('\n')), c.error) << c.name;
    EXPECT_EQ(r.err.find("NORMAL STOP"), std::string::npos) << c.name;
    std::string echo = c.last_echo + std::string(80 - c.last_echo.size(), ' ');
    EXPECT_NE(report.find(echo), std::string::npos) << c.name;
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n") << c.name;  // the last line is ended
  }
}

struct LikeCleanDeck {
  const char* name;
  std::string deck, clean;
  bool same_echo;  // else only what follows the echo pages agrees
  std::string warnings = "";  // lines on stderr before the stop message
  int status = 0;             // 1 when deck records were not run
};

TEST(HostileDecks, OddButReadableDecksGiveTheCleanDecksReport) {
  std::string tabs = kGood, cr_only = kGood, mixed;
  for (std::size_t k = kGood.find('\n'); k < tabs.size(); ++k)  // the title keeps its blank
    if (tabs[k] == ' ') tabs[k] = '\t';
  for (char& ch : cr_only)
    if (ch == '\n') ch = '\r';
  int records = 0;
  for (char ch : kGood) {
    if (ch != '\n') mixed += ch;
    else mixed += ++records % 3 == 0 ? "\r\n" : records % 3 == 1 ? "\r" : "\n";
  }
  while (mixed.back() == '\n' || mixed.back() == '\r') mixed.pop_back();  // no final terminator
  const std::string long_line = "1000 500 0" + std::string(99990, ' ') + "not read";

  const LikeCleanDeck cases[] = {
      {"tabs for blanks", tabs, kGood, false},
      {"CR-only line ends", cr_only, kGood, true},
      {"mixed line ends, no final terminator", mixed, kGood, true},
      {"100,000-character line, values in 80 columns", reservoir_case("GOOD CASE", long_line) + "END\n", kGood, true,
       "pyrald: deck.dat record 3: warning: characters beyond column 80 are not read\n"},
      // Nulls and an early slash keep the previous case's values.
      {"nulls and slash keep the previous case", kGood + "NEXT\n,,,,/\n3*\n20 500 0.3\n0.7 0 0.3\n20 100 1.05 1.0\n160 8 0 -1 0 0\nEND\n",
       kGood + reservoir_case("NEXT") + "END\n", false},
      // A record beginning with Ctrl-Z ends the deck: the case it cuts is not run.
      {"Ctrl-Z", kGood + "CUT\n0 0 0 0\n\x1a" "1000 500 0\nEND\n", kGood + "CUT\n0 0 0 0\n", true,
       "pyrald: deck.dat record 9: warning: 2 non-blank records are not run (the last\n"
       "  case has no END record)\n"
       "pyrald: deck.dat record 11: warning: 2 non-blank records are not run (after an\n"
       "  end-of-file mark, character 26)\n", 1},
      {"ends inside a record without END", kGood + "CUT\n0 0 0 0\n1000 500", kGood + "CUT\n0 0 0 0\n1000 500\n", true,
       "pyrald: deck.dat record 9: warning: 3 non-blank records are not run (the last\n"
       "  case has no END record)\n", 1},
  };
  for (const LikeCleanDeck& c : cases) {
    const auto [r, report] = run_deck(c.deck);
    const auto [clean, clean_report] = run_deck(c.clean);
    EXPECT_EQ(r.status, c.status) << c.name << r.err;
    EXPECT_EQ(r.err, c.warnings + testing::kNormalStop) << c.name;
    if (c.same_echo) {
      EXPECT_EQ(report, clean_report) << c.name;
    } else {
      EXPECT_NE(report, clean_report) << c.name;  // the echo shows the deck as it stands
      EXPECT_EQ(without_echo(report), without_echo(clean_report)) << c.name;
    }
  }
}

}  // namespace
}  // namespace pyrald
