// Deck text that a run does not use is never dropped without a word: records
// left unrun when the run ends before the end of its deck (a warning and exit
// status 1) and characters beyond column 80 (a warning, status unchanged).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::DeckRun;
using testing::kNormalStop;
using testing::run_deck;

// Title and the six reservoir records: seven records.
using testing::reservoir_case;

const std::string kA = reservoir_case("A") + "END\n";  // records 1 to 8
const std::string kB = reservoir_case("B") + "END\n";
// A case that asks for economics but whose records end before the economic title.
const std::string kEconNoTitle = reservoir_case("E", "0 0 0 1") + "END\n";

std::string warning(int record, const std::string& problem) {
  return "pyrald: deck.dat record " + std::to_string(record) + ": warning: " + problem + "\n";
}
std::string not_run(long n, const std::string& why) {
  return std::to_string(n) + (n == 1 ? " non-blank record is" : " non-blank records are") + " not run (" + why + ")";
}
std::string after(long n) {
  return ", the run ends here: " + std::to_string(n) + (n == 1 ? " non-blank record" : " non-blank records") +
         " after it " + (n == 1 ? "is" : "are") + " not run";
}

struct EarlyEnd {
  const char* name;
  std::string deck;
  std::string warning;  // empty: none, and status 0 (lines as one, unwrapped)
};

// One line per cause, each with the record a deck check names for it.
TEST(UnrunRecords, WarnWithTheFirstRecordTheCountAndTheReason) {
  const std::string no_end = "the last case has no END record", mark = "after an end-of-file mark, character 26";
  const EarlyEnd cases[] = {
      {"double END, a case after", kA + "END\n" + kB, warning(9, "empty case" + after(8))},
      {"double END at the end", kA + "END\n", ""},
      {"double END, blank records after", kA + "END\n\n   \n\t\r\n", ""},
      {"a title beginning END", kA + reservoir_case("END OF TESTS") + "END\n", warning(9, "empty case" + after(7))},
      // Only text beyond column 80 still makes a record non-blank.
      {"double END, text beyond column 80", kA + "END\n" + std::string(85, ' ') + "X\n",
       warning(9, "empty case" + after(1))},
      {"last case without END", kA + reservoir_case("B"), warning(9, not_run(7, no_end))},
      {"last case of one record", kA + "B TITLE ONLY", warning(9, not_run(1, no_end))},
      {"last case after blank records", kA + "\n \n" + reservoir_case("B"), warning(11, not_run(7, no_end))},
      {"trailing blank records", kA + "\n \n\t\n   ", ""},
      {"economic case without its title, a case after", kA + kEconNoTitle + kB,
       warning(16, "end of case 2 before its economic title record" + after(8))},
      {"economic case without its title, last", kA + kEconNoTitle,
       warning(16, "end of case 2 before its economic title record")},
      {"Ctrl-Z, a case after", kA + "\x1a\n" + kB, warning(10, not_run(8, mark))},
      {"Ctrl-Z with text on its line", kA + "\x1aJUNK\r\n", warning(9, not_run(1, mark))},
      {"Ctrl-Z at the end", kA + "\x1a", ""},
      {"Ctrl-Z and CR LF at the end", kA + "\x1a\r\n", ""},
      {"Ctrl-Z inside the last case", kA + "CUT\n0 0 0 0\n\x1a" "1000 500 0\nEND\n",
       warning(9, not_run(2, no_end)) + warning(11, not_run(2, mark))},
  };
  for (const EarlyEnd& c : cases) {
    DeckRun run = run_deck(c.deck);
    EXPECT_EQ(run.r.status, c.warning.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(testing::unwrapped(run.r.err), c.warning + kNormalStop) << c.name;
    // The first case is run in full and the report ends as usual.
    EXPECT_NE(run.report.find("\r\nA" + std::string(79, ' ')), std::string::npos) << c.name;
    EXPECT_EQ(run.report.substr(run.report.size() - 4), "\f\r\r\n") << c.name;
  }
}

TEST(UnrunRecords, ARandomDeckNeverEndsAsIfItHadRun) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 gen(seed);
    std::string deck(20000, ' ');
    for (char& c : deck) c = static_cast<char>(gen() & 0xff);
    DeckRun run = run_deck(deck);
    ASSERT_TRUE(run.r.status == 1 || run.r.status == 2) << seed << " " << run.r.status;
    if (run.r.status == 1) {
      EXPECT_NE(testing::unwrapped(run.r.err).find(": warning: "), std::string::npos) << seed << run.r.err;
      EXPECT_EQ(run.r.err.substr(run.r.err.size() - kNormalStop.size()), kNormalStop) << seed;
    } else {
      EXPECT_EQ(run.r.err.find("NORMAL STOP"), std::string::npos) << seed;
    }
  }
}

std::string pad_to(std::string s, std::size_t width) { return s + std::string(width - s.size(), ' '); }

// Every record of text with something placed after its column 80.
std::string widen(const std::string& text, const std::string& tail) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out += pad_to(text.substr(start, nl - start), 80) + tail + "\n";
  return out;
}

struct WideDeck {
  const char* name;
  std::string deck, as_read;  // as_read: the deck cut at column 80
  std::string warnings;
};

TEST(WideRecords, TextBeyondColumn80IsNamedAndNotRead) {
  std::string ten_more;
  for (int record = 1; record <= 10; ++record)
    ten_more += "pyrald: deck.dat record " + std::to_string(record) +
                ": warning: characters beyond column 80 are not read\n";
  // "12345." in columns 77 to 82 reads as 1234.
  const std::string straddle = pad_to("1000 500", 76) + "12345.";
  const WideDeck cases[] = {
      {"sixteen wide records", widen(kA + kB, "X"), kA + kB,
       ten_more + "pyrald: deck.dat: warning: 6 more records have characters beyond column 80\n"},
      {"a value across column 80", "T\n0 0 0 0\n" + straddle + "\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 0 -1 0 0\nEND\n",
       "T\n0 0 0 0\n" + straddle.substr(0, 80) + "\n20 500 0.3\n0.7 0 0\n20 100 1.05 1.0\n160 8 0 -1 0 0\nEND\n",
       "pyrald: deck.dat record 3: warning: characters beyond column 80 are not read\n"},
      {"blanks and tabs beyond column 80", widen(kA, "   \t "), kA, ""},
  };
  for (const WideDeck& c : cases) {
    DeckRun run = run_deck(c.deck), cut = run_deck(c.as_read);
    ASSERT_EQ(cut.r.status, 0) << c.name << cut.r.err;
    EXPECT_EQ(run.r.status, 0) << c.name;
    EXPECT_EQ(run.r.err, c.warnings + kNormalStop) << c.name;
    EXPECT_EQ(run.report, cut.report) << c.name;
  }
}

TEST(WideRecords, WarningsComeBeforeAFatalError) {
  DeckRun run = run_deck(widen("T\n", "X") + "0 0 0 0\n1000 5OO 0\nEND\n");
  EXPECT_EQ(run.r.status, 2);
  EXPECT_EQ(run.r.err,
            "pyrald: deck.dat record 1: warning: characters beyond column 80 are not read\n"
            "pyrald: deck.dat record 3: malformed number '5OO' (depth record)\n");
}

}  // namespace
}  // namespace pyrald
