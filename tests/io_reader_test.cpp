/*
 * Checks free-format input from the splitting of text into records up to the message a bad value
 * raises. Decks are built in memory from literals and consumed by successive reads; each read
 * starts on a fresh record, so a later read depends on where the one before it stopped. Targets
 * that may be skipped start with a value that reveals whether they were left alone. A malformed
 * value surfaces as FatalError from read_values but as a false return from parse_real.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "io/fatal.h"
#include "io/reader.h"

namespace pyrald {
namespace {

// The unit name given here is the one that error messages must repeat, as in "deck.dat record 3".
std::unique_ptr<InputUnit> deck(std::string_view text) { return InputUnit::from_string("deck.dat", text); }

TEST(ReaderFreeFormat, NullValuesKeepTheirTargets) {
  auto in = deck("5000., 2500, , 0.35\n");
  float a = 1, b = 2, c = 3, d = 4;
  read_values(*in, "test", a, b, c, d);
  EXPECT_EQ(a, 5000.0f);
  EXPECT_EQ(b, 2500.0f);
  EXPECT_EQ(c, 3.0f);
  EXPECT_EQ(d, 0.35f);

  auto lead = deck(",7\n");  // a comma at the start of a read is a null value
  float x = 9, y = 0;
  read_values(*lead, "test", x, y);
  EXPECT_EQ(x, 9.0f);
  EXPECT_EQ(y, 7.0f);
}

TEST(ReaderFreeFormat, RepeatsAndNullRepeats) {
  // A count with a value repeats it, so 3*0 1 gives 0 0 0 1. A count followed by a blank stands
  // for that many nulls, so 2* 5 6 leaves the first two targets at 7 and sets the others to 5 and
  // 6.
  auto in = deck("3*0 1\n2* 5 6\n1 2 3 4 5 6\n");
  int32_t v[4] = {9, 9, 9, 9};
  read_values(*in, "test", v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{0, 0, 0, 1}));
  int32_t w[4] = {7, 7, 7, 7};
  read_values(*in, "test", w[0], w[1], w[2], w[3]);
  EXPECT_EQ(std::vector<int32_t>(w, w + 4), (std::vector<int32_t>{7, 7, 5, 6}));
}

TEST(ReaderFreeFormat, SlashEndsReadAndRestOfRecordIsSkipped) {
  // The slash ends the first read after two values: the last two targets keep -1, and the 30 is
  // dropped with its record instead of starting the next read.
  auto in = deck("10 20 / 30\n1 2 3 4 99\n5\n");
  float a[4] = {-1, -1, -1, -1};
  read_values(*in, "test", a);
  EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{10, 20, -1, -1}));
  read_values(*in, "test", a);  // starts on the next record; 99 is ignored
  EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{1, 2, 3, 4}));
  float b = 0;
  read_values(*in, "test", b);
  EXPECT_EQ(b, 5.0f);
}

TEST(ReaderFreeFormat, ValuesContinueOverRecords) {
  // The end of a record is a blank: a comma after it still belongs to the
  // separator that follows 3, while a second comma makes a null value.
  auto in = deck("1 2\n\n\t3\n,4\n1 2 3,\n,4\n");
  int32_t a = 0, b = 0, c = 0, d = 0;
  read_values(*in, "test", a, b, c, d);
  // Each target has its own decimal place, so a single comparison catches a wrong or misplaced
  // value: 1 + 20 + 300 + 4000.
  EXPECT_EQ(a + b * 10 + c * 100 + d * 1000, 4321);
  // In the last two records the comma after 3 is its separator and the one opening the next record
  // makes a null, so d keeps 8 and the 4 is never assigned.
  d = 8;
  read_values(*in, "test", a, b, c, d);
  EXPECT_EQ(d, 8);
}

TEST(ReaderFreeFormat, RealConstantForms) {
  // An exponent may start with E or D in either case, or with its sign alone, as in 2.5+3. A value
  // too small for a float reads as zero, whereas one too large, such as 1e39, is fatal.
  const std::pair<const char*, float> cases[] = {
      {"5.614", 5.614f}, {"1500", 1500.0f}, {"2.5E3", 2500.0f}, {".75", 0.75f},
      {"2.5D3", 2500.0f}, {"2.5e3", 2500.0f}, {"2.5+3", 2500.0f}, {"-2.5d-1", -0.25f},
      {"+3.", 3.0f},     {"1e-50", 0.0f},     {"0.1", 0.1f},     {"2.5E+03", 2500.0f},
  };
  for (auto [text, value] : cases) {
    auto in = deck(text);
    float x = -7;
    read_values(*in, "test", x);
    EXPECT_EQ(x, value) << text;
  }
}

// Plain decimals take a short path; every constant must still read as the C
// library's correctly rounded strtof reads it, bit for bit: a seeded sample of
// the short path's edges (whole numbers near 2^24, ten decimals, leading and
// trailing zeros, signs, a bare point at either end) and just beyond them.
TEST(ReaderFreeFormat, PlainDecimalsReadAsStrtofReadsThem) {
  std::mt19937_64 g(20261220);
  auto below = [&](uint64_t n) { return g() % n; };
  for (int k = 0; k < 400000; ++k) {
    // One draw in four lies within 3 of 2^24, where floats stop holding every whole number. The
    // rest first pick a bit length from 1 to 26, so short numbers come up as often as long ones.
    const uint64_t m = below(4) == 0 ? (uint64_t{1} << 24) - 3 + below(7) : below(uint64_t{1} << (1 + below(26)));
    std::string digits = std::to_string(m);
    const int decimals = static_cast<int>(below(13));
    while (static_cast<int>(digits.size()) <= decimals) digits.insert(0, "0");
    // The padding above leaves at least one digit before the point: 5 with 3 decimals becomes 0005
    // and then 0.005.
    std::string text = digits.substr(0, digits.size() - decimals) + "." + digits.substr(digits.size() - decimals);
    if (below(3) == 0) text += std::string(below(4), '0');
    if (below(4) == 0) text.insert(0, std::string(1 + below(3), '0'));
    if (text.back() == '.' && below(2)) text.pop_back();
    if (text.front() == '.' && below(2)) text.insert(0, "0");
    // The sign goes on last, because the zeros inserted earlier must stand behind it.
    if (below(3) == 0) text.insert(0, below(2) ? "-" : "+");
    float got = 0;
    ASSERT_TRUE(parse_real(text, got)) << text;
    const float want = std::strtof(text.c_str(), nullptr);
    // Comparing bytes tells -0 from +0, which == would treat as equal.
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " against " << want;
  }
  for (const char* malformed : {".", "-", "+.", "1.2.3", "1..", "--1", "1-", "12a"}) {
    float v = 7;
    EXPECT_FALSE(parse_real(malformed, v)) << malformed;
  }
}

TEST(ReaderFreeFormat, MalformedValuesAreFatalAndNameTheRecord) {
  struct Bad {
    const char* record;
    bool integer;
  };
  // The flag picks the target type, since 1.5 and 1500. are malformed only for an integer.
  // 2147483648 is one above the int32_t maximum, and a repeat count must be positive.
  const Bad cases[] = {{"5OO", false}, {"1.5", true}, {"1500.", true}, {"2147483648", true},
                       {"1e39", false}, {"abc", false}, {"1.2.3", false}, {"0*5", true},
                       {"-2*5", true},  {"1e", false},  {"'x'", false},  {"2.5E+", false}};
  for (const Bad& c : cases) {
    // Two empty records come first, so the expected record number 3 proves that empty records are
    // counted although the read passes over them.
    auto in = deck(std::string("\n\n") + c.record + "\n");
    int32_t i = 0;
    float f = 0;
    try {
      if (c.integer) read_values(*in, "controls record", i);
      else read_values(*in, "depth record", f);
      ADD_FAILURE() << c.record << " was accepted";
    } catch (const FatalError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("deck.dat record 3"), std::string::npos) << msg;
      EXPECT_NE(msg.find(std::string("'") + c.record + "'"), std::string::npos) << msg;
    }
  }
  int32_t big = 0;
  // The most negative integer has no positive counterpart in int32_t, so it must be accepted even
  // though the same digits without the sign are refused.
  auto ok = deck("-2147483648");
  read_values(*ok, "test", big);
  EXPECT_EQ(big, INT32_MIN);
}

TEST(ReaderFreeFormat, EndOfFileInsideAReadIsFatal) {
  auto in = deck("1 2\n");
  float a, b, c;
  EXPECT_THROW(read_values(*in, "depth record", a, b, c), FatalError);
}

TEST(ReaderRecords, LineEndsFromAnyPlatform) {
  // CR LF, LF and a lone CR each end one record, and CR LF must not yield an extra empty one. The
  // 0x1A character ends the input, so nothing from it onward is returned.
  auto in = deck("a\r\nb\nc\rd\r\n\x1A rest\nnever");
  std::string r;
  std::vector<std::string> got;
  while (in->next_record(r)) got.push_back(r);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "d"}));
  // A final record without a line end still counts.
  auto last = deck("x\nlast line");
  in->rewind();
  got.clear();
  while (last->next_record(r)) got.push_back(r);
  EXPECT_EQ(got, (std::vector<std::string>{"x", "last line"}));
}

// The scratch copy holds only what its last rewrite wrote, whether that is
// longer or shorter than the rewrite before, so a short case reaches its end.
TEST(ReaderRecords, ScratchRewritesHoldOnlyTheirOwnRecords) {
  ScratchFile scratch = ScratchFile::create();
  // The order matters: rewind for writing, put the records, then rewind for reading before the
  // first record is fetched. With read_back false the next rewrite directly follows an unread one.
  auto rewrite_and_read = [&scratch](const std::vector<std::string>& records, bool read_back = true) {
    scratch.rewind_for_writing();
    for (const std::string& r : records) scratch.out->put_record(r);
    if (!read_back) return std::vector<std::string>{};
    scratch.rewind_for_reading();
    std::vector<std::string> got;
    std::string r;
    while (scratch.in->next_record(r)) got.push_back(r);
    return got;
  };
  const std::vector<std::string> longer{"ONE", "TWO", "THREE"}, shorter{"FOUR"}, same{"FIVE", "SIX", "SEVEN"};
  EXPECT_EQ(rewrite_and_read(longer), longer);
  EXPECT_EQ(rewrite_and_read(shorter), shorter);
  EXPECT_EQ(rewrite_and_read(same), same);
  EXPECT_EQ(rewrite_and_read(same), same);
  // These records are longer than the FOUR written next, so any remainder of them would show up in
  // the read that follows.
  rewrite_and_read({"A LONG RECORD NEVER READ BACK", "AND ANOTHER"}, false);
  EXPECT_EQ(rewrite_and_read(shorter), shorter);
  scratch.close();
}

TEST(ReaderText, WordsArePaddedAndNamesTrimmed) {
  auto in = deck("ABC\nmyreport.txt   \n" + std::string(90, 'z') + "\n");
  char buf[80];
  ASSERT_TRUE(read_words(*in, buf));
  // The buffer is filled to its full 80 columns with blanks and no terminator is expected, hence
  // the explicit length.
  EXPECT_EQ(std::string(buf, 80), "ABC" + std::string(77, ' '));
  std::string name;
  ASSERT_TRUE(read_name(*in, name));
  EXPECT_EQ(name, "myreport.txt");
  ASSERT_TRUE(read_name(*in, name));
  EXPECT_EQ(name.size(), 90u);  // names of any length
  EXPECT_FALSE(read_words(*in, buf));
}

TEST(FatalReport, FirstLineFitsEightyColumns) {
  std::string r = error_report("deck.dat", 12, "malformed number", "5OO", "depth record");
  EXPECT_EQ(r, "pyrald: deck.dat record 12: malformed number '5OO' (depth record)\n");
  // The name alone is 135 characters, so it cannot fit the first line; it and the 200-character
  // text must still appear in full on lines of their own.
  std::string long_name = "/very/long/directory/name/" + std::string(100, 'd') + "/deck.dat";
  std::string text(200, 'x');
  r = error_report(long_name, 7, "malformed number", text, "depth record");
  std::string first = r.substr(0, r.find('\n'));
  EXPECT_LE(first.size(), 80u) << first;
  EXPECT_NE(r.find("  file: " + long_name), std::string::npos);
  EXPECT_NE(r.find("  text: '" + text + "'"), std::string::npos);
}

}  // namespace
}  // namespace pyrald
