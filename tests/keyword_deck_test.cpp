// Keyword decks: the exact value of every field between the two forms, the
// blanks kept, a deck written from scratch, each fault of a keyword deck with
// its message and line, and the conversion commands.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <random>
#include <sstream>

#include "io/fatal.h"
#include "records/keyword_deck.h"
#include "records/unused_inputs.h"
#include "support/golden_file.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

// Takes decks through the readers and writers of both forms and compares float bits, whole texts
// or exact messages. The value tests go from cards to a ValueDeck, to keyword text and back, then
// clear the stored card images, so that write_card_deck has to build its cards from the values.
// The later tests collect faults through problem_of, hold the reference document against text
// generated from the declarations, and run the program itself in a temporary directory. kReservoir
// is the shared base deck, and with_line swaps one piece of it for the card a test is about.
const std::string kReservoir =
    "TITLE\n"
    "0 0 0 0\n"
    "1000. 500. 0.\n"
    "20. 500. 0.30\n"
    "0.70 0. 0.30\n"
    "25. 100. 1.05 1.0\n"
    "160. 8. 0. -1. 0. 0.\n"
    "END\n";

// Replaces the first match only, in its own copy of the deck. A text that does not occur makes
// find return npos and replace throw std::out_of_range, so a stale pattern fails the test instead
// of leaving the deck unchanged.
std::string with_line(std::string deck, const std::string& from, const std::string& to) {
  return deck.replace(deck.find(from), from.size(), to);
}

// The reference points into the case passed in, so the deck must outlive it. A missing record
// throws, which ends the test with an error.
const DeckRecordValues& record_of(const DeckCase& c, DeckRecord id) {
  for (const DeckRecordValues& r : c.records)
    if (r.decl->id == id) return r;
  throw std::logic_error("no such record");
}

ValueDeck through_keywords(const ValueDeck& deck) {
  return read_keyword_deck("deck.toml", write_keyword_deck(deck));
}

// Every float a card can hold comes back as the same float through the
// keyword form and through the card form written from it (without the card
// images kept): written as text of 9 digits, or as the shortest text.
TEST(KeywordDeck, EveryRealComesBackAsTheSameFloat) {
  // The seed is fixed and the standard defines the generator's sequence, so a failing value comes
  // back on the next run.
  std::mt19937 g(35);
  // Edge values chosen by hand: a negative zero, the smallest subnormal, the smallest normal and
  // the largest finite float. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is
  // already 16777216.
  std::vector<float> values = {0.1f, -0.0f, 1e-45f, 1.17549435e-38f, 3.40282347e38f, 16777217.0f, 0.3f, 1e20f,
                               2.5e-7f, 100000.0f, 1985.0f};
  while (values.size() < 3000) {
    // Random bits, not a uniform range, spread the values over all exponents and both signs. About
    // 1 pattern in 256 has the exponent of an infinity or NaN and is dropped below.
    const float v = std::bit_cast<float>(static_cast<uint32_t>(g()));
    if (std::isfinite(v)) values.push_back(v);
  }
  for (float v : values) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    const ValueDeck cards = read_card_deck("deck.dat", with_line(kReservoir, "1000. 500. 0.", std::string(text) + " 500. 0."));
    ValueDeck back = through_keywords(cards);
    const DeckRecordValues& depth = record_of(back.cases[0], DeckRecord::Depth);
    // Bits are compared because -0.0 == 0.0 holds for floats and would hide a lost sign.
    ASSERT_EQ(std::bit_cast<uint32_t>(depth.fields[0][0].real), std::bit_cast<uint32_t>(v)) << text;
    back.cases[0].records[1].cards.clear();  // the values alone, as a deck written by hand gives them
    const ValueDeck again = read_card_deck("deck.dat", write_card_deck(back));
    ASSERT_EQ(std::bit_cast<uint32_t>(record_of(again.cases[0], DeckRecord::Depth).fields[0][0].real),
              std::bit_cast<uint32_t>(v))
        << text << " written " << write_card_deck(back);
  }
}

// A value left out on a card (a comma, r*, a slash) stays left out: it keeps
// what the previous case had, where a 0 would not.
TEST(KeywordDeck, ValuesLeftOutStayLeftOut) {
  // Two cases in one deck. In the first, "1000. 2*" gives the depth and leaves two values out; in
  // the second, "2*,0.25" leaves two out so that 0.25 lands in the third field, and "160. /"
  // leaves out everything after the first.
  const std::string deck = with_line(kReservoir, "1000. 500. 0.", "1000. 2*") +
                           with_line(with_line(kReservoir, "0.70 0. 0.30", "2*,0.25"), "160. 8. 0. -1. 0. 0.", "160. /");
  const ValueDeck cards = read_card_deck("deck.dat", deck);
  ValueDeck back = through_keywords(cards);
  for (DeckCase& c : back.cases)
    for (DeckRecordValues& r : c.records) r.cards.clear();
  // Left-out values at the end of a card become a slash ("1000. 2*" gives "1000./"), while those
  // before a given value keep their commas ("2*,0.25" gives ",,0.25").
  const std::string written = write_card_deck(back);
  EXPECT_EQ(written,
            "TITLE\n0 0 0 0\n1000./\n20. 500. 0.3\n0.7 0. 0.3\n25. 100. 1.05 1.\n160. 8. 0. -1. 0. 0.\nEND\n"
            "TITLE\n0 0 0 0\n1000. 500. 0.\n20. 500. 0.3\n,,0.25\n25. 100. 1.05 1.\n160./\nEND\n");
  const ValueDeck again = read_card_deck("deck.dat", written);
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t r = 0; r < cards.cases[c].records.size(); ++r)
      EXPECT_EQ(again.cases[c].records[r].fields, cards.cases[c].records[r].fields) << "case " << c << " record " << r;
}

// A study written from scratch: the records that depend on the controls, a
// year list shorter than the project and a capital schedule.
TEST(KeywordDeck, ADeckWrittenByHandGivesItsCards) {
  const std::string toml = R"([[case]]
title = "HAND WRITTEN"
economic_title = "ITS ECONOMICS"
[case.controls]
IECON = 1
[case.thickness]
HNET = 20
PERM = 500.0
PORO = 0.3
[case.economic_controls]
NPRJYR = 3
ISTATE = 53
NTANG = 1
IBORRW = 1
[case.loan]
PCTBOR = 25.0
[case.pattern_starts]
PATNEW = [1.0, "", 2]
[[case.tangible_capital_schedule]]
KPAT = 1
TANPM = 1.2e5
)";
  // A record that the case must hold but the text does not give is written as a lone slash. IECON
  // is the fourth control, hence ",,,1"; NTANG and IBORRW are the 7th and 11th economic controls.
  // The empty text in PATNEW is a year left out, giving "1.,,2.", and the whole number 2 is
  // accepted there as a real.
  EXPECT_EQ(card_text_of("study.toml", toml),
            "HAND WRITTEN\n,,,1\n/\n20. 500. 0.3\n/\n/\n/\nITS ECONOMICS\n3,53,,,,,1,,,,1\n25./\n/\n/\n/\n/\n/\n/\n/\n"
            "/\n1.,,2.\n1,,120000./\nEND\n");
}

// Returns the problem part alone, without the deck name. A deck that is accepted gives "no error",
// which then shows up as a plain mismatch; any other exception passes through and fails the test.
std::string problem_of(const std::string& toml) {
  try {
    read_keyword_deck("bad.toml", toml);
  } catch (const FatalError& e) {
    return e.parts().problem;
  }
  return "no error";
}

TEST(KeywordDeck, EachFaultIsNamedWithItsLineAndKey) {
  const std::string head = "[[case]]\ntitle = \"T\"\n";
  struct Case {
    std::string toml, problem;
  };
  const Case cases[] = {
      {head + "[case.thickness]\nPRM = 500.0\n",
       "line 4: PRM: unknown field of the thickness record; did you mean PERM?"},
      {head + "[case.thickness]\nPERM = 500.0\nPERM = 600.0\n", "line 5: PERM: given twice"},
      {head + "[case.thickness]\nPERM = \"high\"\n", "line 4: PERM: a number expected, not a text"},
      {head + "[case.controls]\nIECON = 1.5\n", "line 4: IECON: a whole number expected, not a real number"},
      {head + "[case.depth]\nPERM = 500.0\n",
       "line 4: PERM: not a field of the depth record; it belongs to the thickness record ([case.thickness])"},
      {head + "[case.thiknes]\nPERM = 500.0\n", "line 3: thiknes: unknown record of a case; did you mean thickness?"},
      {head + "[case.loan]\nPCTBOR = 25.0\n",
       "line 3: loan: the case has no economic analysis (IECON is not above 0), so no loan record"},
      {head + "[case.controls]\nIECON = 1\n[case.loan]\nPCTBOR = 25.0\n",
       "line 5: loan: the case cannot have this record (IBORRW is 0)"},
      {head + "[case.controls]\nIECON = 1\n[case.economic_controls]\nNPRJYR = 60\n",
       "line 6: NPRJYR: NPRJYR must be 1 to 50, not 60"},
      {head + "[case.controls]\nIECON = 1\n[case.economic_controls]\nNPRJYR = 2\n[case.pattern_starts]\n"
              "PATNEW = [1.0, 1.0, 1.0]\n",
       "line 8: PATNEW: 3 values given, but the case has 2 project years (NPRJYR)"},
      {head + "[case.controls]\nIECON = 1\n[case.economic_controls]\nNPRJYR = 2\nNTANG = 2\n"
              "[[case.tangible_capital_schedule]]\nKPAT = 1\n",
       "line 8: tangible_capital_schedule: 1 given, but NTANG says 2"},
      {head + "[case.depth]\nDEPTH = inf\n", "line 4: DEPTH: a finite number expected"},
      {head + "[case.depth]\nDEPTH = 1e39\n", "line 4: DEPTH: beyond single precision"},
      {head + "[case.depth]\nDEPTH = [1.0]\n", "line 4: DEPTH: one value, not a list, expected"},
      {head + "titel = \"T\"\n", "line 3: titel: unknown record of a case; did you mean title?"},
      {"[[cases]]\n", "line 1: cases: unknown table of a keyword deck; did you mean case?"},
      {head + "[case.depth\n", "line 3: expected ']', saw '\\n'"},
  };
  for (const Case& c : cases) EXPECT_EQ(problem_of(c.toml), c.problem) << c.toml;
}

// Always is handled first because its wording depends on whether the record is economic, not on a
// control.
std::string held_text(const RecordDecl& r) {
  if (r.held.when == Presence::When::Always)
    return is_economic_record(r.id) ? "every case with IECON > 0" : "every case";
  const std::string c = r.held.control;
  // Without a default, a compiler that warns about unhandled enumerators points here when a new
  // condition is added. The Always case is there for the same reason, as it has returned above.
  switch (r.held.when) {
    case Presence::When::NonZero: return c + " is not 0";
    case Presence::When::One: return c + " is 1";
    case Presence::When::NotOne: return c + " is not 1";
    case Presence::When::Positive: return c + " > 0";
    case Presence::When::Count: return c + " tables (none when 0)";
    case Presence::When::Always: break;
  }
  return {};
}

// Builds the text between the markers of the document, byte for byte: the records and when a case
// holds them, the inputs without effect, then every field. A change in the declarations therefore
// changes this text, and the test below fails until the document is updated.
std::string keyword_reference() {
  std::ostringstream o;
  o << "Each case: `title` (a text), `economic_title` (a text, a case with IECON > 0), then its records.\n\n";
  o << "| table | the case holds it |\n|---|---|\n";
  for (const RecordDecl& r : deck_records()) {
    const std::string name = keyword_table_name(r);
    // Records held by count may repeat in a case, so they are shown as a TOML array of tables with
    // double brackets.
    o << "| " << (r.held.when == Presence::When::Count ? "`[[case." + name + "]]`" : "`[case." + name + "]`")
      << " | " << held_text(r) << " |\n";
  }
  o << "\nInputs that have no effect (named as notes by `--check` and `--explain`, left out of a sweep's "
       "charts):\n\n| field | when |\n|---|---|\n";
  for (const UnusedRule& u : unused_rules())
    o << "| `" << u.field << "` | " << u.reason << (u.when_given ? " (noted when given)" : "") << " |\n";
  o << "\n| table | field | type | meaning | unit | 0 or below 0 |\n|---|---|---|---|---|---|\n";
  for (const RecordDecl& r : deck_records()) {
    std::string table = "`[case." + keyword_table_name(r) + "]`";
    if (r.held.when == Presence::When::Count) table = "`[[case." + keyword_table_name(r) + "]]`";
    for (const FieldDecl& f : r.fields) {
      const char* type = f.type == FieldType::Integer    ? "whole number"
                         : f.type == FieldType::YearList ? "list, a real per project year"
                                                         : "real";
      o << "| " << table << " | `" << f.name << "` | " << type << " | " << f.meaning << " | " << f.unit << " | "
        << rule_text(r, f) << " |\n";
    }
  }
  return o.str();
}

TEST(KeywordDeck, TheReferenceIsTheDeclarations) {
  // The path is in the source tree, so an update rewrites the document itself and not a copy.
  const std::string path = PYRALD_SOURCE_DIR "/docs/keyword-deck.md";
  std::string doc = read_file(path);
  const std::string begin = "<!-- keyword deck reference: begin -->\n";
  const std::string end = "<!-- keyword deck reference: end -->";
  // The begin marker is 39 characters long with its newline. If it starts at 100 and the end
  // marker at 500, the text starts at 139 and is 500 - 100 - 39 = 361 characters long.
  const std::size_t a = doc.find(begin), b = doc.find(end);
  ASSERT_NE(a, std::string::npos) << path;
  ASSERT_NE(b, std::string::npos) << path;
  // An update replaces only the text between the markers and returns without comparing.
  if (testing::updating_golden_files()) {
    doc.replace(a + begin.size(), b - a - begin.size(), keyword_reference());
    write_file(path, doc);
    return;
  }
  EXPECT_EQ(doc.substr(a + begin.size(), b - a - begin.size()), keyword_reference())
      << "the text to put between the markers of " << path << " (or run the tests with PYRALD_UPDATE_GOLDEN=1)";
}

// The commands: OUT is an output of the run (refused when it exists, unless
// --force; never the deck), standard output without it; a faulty keyword deck
// runs nothing and writes no report.
TEST(KeywordDeck, ConvertsBothWaysAndRefusesAFaultyDeck) {
  TempDir dir;
  write_file(dir / "deck.dat", kReservoir);
  const auto to_stdout = run_pyrald(dir.path(), {"--to-keywords", "deck.dat"});
  ASSERT_EQ(to_stdout.status, 0) << to_stdout.err;
  EXPECT_NE(to_stdout.out.find("PERM = 500.0              # formation permeability, md\n"), std::string::npos)
      << to_stdout.out;
  ASSERT_EQ(run_pyrald(dir.path(), {"--to-keywords", "deck.dat", "deck.toml"}).status, 0);
  EXPECT_EQ(read_file(dir / "deck.toml"), to_stdout.out);
  const auto again = run_pyrald(dir.path(), {"--to-keywords", "deck.dat", "deck.toml"});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("file exists and is not overwritten"), std::string::npos) << again.err;
  // deck.dat is the existing card deck, so writing over it is refused; the next run needs a new
  // name.
  EXPECT_EQ(run_pyrald(dir.path(), {"--to-cards", "deck.toml", "deck.dat"}).status, 2);
  ASSERT_EQ(run_pyrald(dir.path(), {"--to-cards", "deck.toml", "back.dat"}).status, 0);
  // Even "0.30" comes back as written, where a card built from the value alone would say "0.3". So
  // the keyword text has to carry the original card layout as well as the values.
  EXPECT_EQ(read_file(dir / "back.dat"), kReservoir);

  // A keyword deck is UTF-8 text: a card deck's title in another encoding is refused, not changed.
  write_file(dir / "latin1.dat", with_line(kReservoir, "TITLE", "CAF\xe9"));
  // The byte E9 opens a three-byte sequence in UTF-8, but a line end follows it, so the title is
  // malformed.
  const auto latin1 = run_pyrald(dir.path(), {"--to-keywords", "latin1.dat", "latin1.toml"});
  EXPECT_EQ(latin1.status, 2);
  EXPECT_NE(latin1.err.find("pyrald: latin1.dat record 1: not UTF-8 text, which a keyword deck cannot hold"),
            std::string::npos)
      << latin1.err;
  EXPECT_FALSE(fs::exists(dir / "latin1.toml"));

  write_file(dir / "bad.toml", "[[case]]\ntitle = \"T\"\n[case.thickness]\nPRM = 500.0\n");
  const auto bad = run_pyrald(dir.path(), {"bad.toml", "report.txt"});
  EXPECT_EQ(bad.status, 2);
  // The program wraps long messages, so the text is unwrapped before the comparison.
  EXPECT_EQ(testing::unwrapped(bad.err),
            "pyrald: bad.toml: line 4: PRM: unknown field of the thickness record; did you mean PERM?\n");
  EXPECT_FALSE(fs::exists(dir / "report.txt"));
}

}  // namespace
}  // namespace pyrald
