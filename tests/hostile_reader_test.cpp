// Hand-made bad records read as the reservoir step reads them: each gives a
// value, a null (the target keeps what it held) or a fatal error that names
// the record and the offending text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/fatal.h"
#include "io/reader.h"

namespace pyrald {
namespace {

constexpr double kKept = -7;  // what every target holds before the read

struct HostileRead {
  const char* name;
  std::string deck;
  std::string targets;  // 'I' an integer, 'R' a real, as in the reservoir records
  std::vector<double> values;  // after the read, when it succeeds
  std::string error;           // the report's first line, when the read fails
};

std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// What the read leaves in its targets, or the first line of its error report.
std::string outcome(const HostileRead& c, std::vector<double>& got) {
  auto in = InputUnit::from_string("deck.dat", c.deck);
  std::vector<int32_t> ints(c.targets.size(), static_cast<int32_t>(kKept));
  std::vector<float> reals(c.targets.size(), static_cast<float>(kKept));
  std::vector<Target> targets;
  for (std::size_t k = 0; k < c.targets.size(); ++k)
    targets.push_back(c.targets[k] == 'I' ? Target{Target::Kind::Integer, &ints[k]}
                                          : Target{Target::Kind::Real, &reals[k]});
  try {
    read_free(*in, c.targets[0] == 'I' ? "controls record" : "depth record", targets);
  } catch (const FatalError& e) {
    return first_line(e.what());
  }
  for (std::size_t k = 0; k < c.targets.size(); ++k) got.push_back(c.targets[k] == 'I' ? ints[k] : reals[k]);
  return {};
}

const std::string kNines(100000, '9');

const HostileRead kCases[] = {
    // Numbers that look almost right.
    {"two points", "1.2.3", "RRR", {}, "pyrald: deck.dat record 1: malformed number '1.2.3' (depth record)"},
    {"double sign", "--5", "RRR", {}, "pyrald: deck.dat record 1: malformed number '--5' (depth record)"},
    {"exponent without digits", "1e", "RRR", {}, "pyrald: deck.dat record 1: malformed number '1e' (depth record)"},
    {"hexadecimal", "0x10", "RRR", {}, "pyrald: deck.dat record 1: malformed number '0x10' (depth record)"},
    {"fraction for an integer", "0 0 1500. 0", "IIII", {}, "pyrald: deck.dat record 1: malformed integer '1500.' (controls record)"},
    {"exponent for an integer", "1e3", "IIII", {}, "pyrald: deck.dat record 1: malformed integer '1e3' (controls record)"},
    {"bare exponent", "2.5+3 2.5D3 -2.5d-1", "RRR", {2500, 2500, -0.25}, ""},
    // Repeats.
    {"repeat of nothing", "3* 7", "RRRR", {kKept, kKept, kKept, 7}, ""},
    {"repeat without count", "*3", "RRR", {}, "pyrald: deck.dat record 1: bad repeat count '*3' (depth record)"},
    {"repeat count beyond 32 bits", "4294967297*1", "RRR", {},
     "pyrald: deck.dat record 1: bad repeat count '4294967297*1' (depth record)"},
    {"repeat past the list", "5*2", "RRR", {2, 2, 2}, ""},
    // Nulls and the slash.
    {"commas then slash", ",,,,/", "RRR", {kKept, kKept, kKept}, ""},
    {"slash after nulls", ",,,,/ 9\n1 2 3 4 5 6", "RRRRRR", {kKept, kKept, kKept, kKept, kKept, kKept}, ""},
    {"blanks never make a null", "  1   ,  , 3", "RRR", {1, kKept, 3}, ""},
    // Characters a spreadsheet, a mail system or another platform leaves.
    {"tabs", "\t1\t,\t2\t\t3\t", "RRR", {1, 2, 3}, ""},
    {"NUL byte in a number", std::string("1000\0 500 0", 11), "RRR", {},
     "pyrald: deck.dat record 1: malformed number '1000?' (depth record)"},
    {"binary bytes", "\x01\x02\xfe\xff", "RRR", {}, "pyrald: deck.dat record 1: malformed number '??\xfe\xff' (depth record)"},
    {"Ctrl-Z at the start of a record ends the file", "1 2\n\x1a 3\n4\n", "RRR", {},
     "pyrald: deck.dat record 2: end of case, values missing (depth record)"},
    {"Ctrl-Z inside a record is text", "1 2 \x1a", "RRR", {}, "pyrald: deck.dat record 1: malformed number '?' (depth record)"},
    {"CR-only line ends", "1\r2\r3\r", "RRR", {1, 2, 3}, ""},
    {"mixed line ends count every record", "1\r\n2\n\r\rx", "RRR", {},
     "pyrald: deck.dat record 5: malformed number 'x' (depth record)"},
    {"last line without terminator", "\n\n1 2 3", "RRR", {1, 2, 3}, ""},
    {"ends inside the record", "1000 500", "RRR", {}, "pyrald: deck.dat record 2: end of case, values missing (depth record)"},
    {"empty deck", "", "IIII", {}, "pyrald: deck.dat record 1: end of case, values missing (controls record)"},
    // A 100,000-character line: read whole here (the deck copy keeps 80 columns).
    {"value after 100,000 blanks", std::string(100000, ' ') + "5 6 7", "RRR", {5, 6, 7}, ""},
    {"100,000 digits", kNines, "RRR", {}, "pyrald: deck.dat record 1: malformed number '9999999999999999...' (depth record)"},
    {"100,000 digits into an integer", kNines, "IIII", {},
     "pyrald: deck.dat record 1: malformed integer '999999999999...' (controls record)"},
};

TEST(HostileRecords, EachGivesAValueANullOrAFatalErrorNamingTheRecord) {
  for (const HostileRead& c : kCases) {
    std::vector<double> got;
    std::string error = outcome(c, got);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_LE(error.size(), 80u) << c.name;
    if (c.error.empty()) {
      EXPECT_EQ(got, c.values) << c.name;
    }
  }
}

TEST(HostileRecords, ShortenedTextIsGivenInFullBelow) {
  auto in = InputUnit::from_string("deck.dat", kNines);
  float x = 0;
  try {
    read_values(*in, "depth record", x);
    FAIL() << "100,000 digits were read";
  } catch (const FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("\n  text: '" + kNines + "'\n"), std::string::npos);
  }
}

// A binary file given as the deck may be one endless line: a deck record keeps
// its 80 columns and the rest is passed over, not held in memory.
TEST(HostileRecords, DeckRecordsKeepEightyColumnsOfAnyLine) {
  auto in = InputUnit::from_string("deck.dat", std::string(5'000'000, 'x') + "\nEND\n");
  char words[80];
  ASSERT_TRUE(read_words(*in, words));
  EXPECT_EQ(std::string(words, 80), std::string(80, 'x'));
  ASSERT_TRUE(read_words(*in, words));
  EXPECT_EQ(std::string(words, 4), "END ");
  std::string rec;
  auto again = InputUnit::from_string("deck.dat", std::string(1000, 'y'));
  ASSERT_TRUE(again->next_record(rec, 80));
  EXPECT_EQ(rec.size(), 80u);
}

}  // namespace
}  // namespace pyrald
