#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "plot/label_text.h"

namespace pyrald {
namespace {

std::string text_of(const char (&t)[kLabelWidth]) { return std::string(t, kLabelWidth); }

template <std::size_t N>
void set_text(char (&t)[N], const char* s) {
  std::memset(t, ' ', N);
  std::memcpy(t, s, std::strlen(s));
}

struct ConvertCase {
  double x;
  int32_t ndec;
  const char* expected;  // left-justified, padded to 8 below
};

// Shown in failure messages and in the test names instead of the raw bytes.
void PrintTo(const ConvertCase& c, std::ostream* os) {
  *os << "CONVERT(" << c.x << ", " << c.ndec << ") = \"" << c.expected << "\"";
}

// A stable test name from the case's expected text: letters and digits kept,
// '.' as 'p', '*' as 'x', '-' as 'm'; the index keeps equal texts apart.
std::string convert_case_name(const ::testing::TestParamInfo<ConvertCase>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char* p = info.param.expected; *p; ++p) {
    const char ch = *p;
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) name += ch;
    else if (ch == '.') name += 'p';
    else if (ch == '*') name += 'x';
    else name += '_';
  }
  return name + "_ndec" + std::to_string(info.param.ndec);
}

class LabelConvert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(LabelConvert, WritesLeftJustifiedDecimalText) {
  const ConvertCase& c = GetParam();
  char text[kLabelWidth];
  std::memset(text, 'x', kLabelWidth);  // the old contents must not survive
  CONVERT(text, c.x, c.ndec);
  std::string expected(c.expected);
  expected.resize(kLabelWidth, ' ');
  EXPECT_EQ(text_of(text), expected) << "X=" << c.x << " NDEC=" << c.ndec;
}

INSTANTIATE_TEST_SUITE_P(
    Label, LabelConvert,
    ::testing::Values(
        ConvertCase{55, 0, "55"}, ConvertCase{0, 2, "0.00"}, ConvertCase{0, 0, "0"},
        ConvertCase{2.5, 2, "2.50"}, ConvertCase{0.05, 0, "0.05"},
        ConvertCase{12.345678, 0, "12.3457"}, ConvertCase{1.7, 2, "1.70"},
        // The label values come in as floats widened to double.
        ConvertCase{static_cast<double>(1.7f), 2, "1.70"},
        ConvertCase{static_cast<double>(0.1f), 2, "0.10"},
        ConvertCase{0.96, 1, "1.0"}, ConvertCase{2.99999, 0, "3"},
        ConvertCase{9.9999, 2, "10.00"},
        // Both roundings go half away from zero: 0.03125 is an exact tie at the
        // fourth decimal, 0.125 at the second.
        ConvertCase{0.03125, 0, "0.0313"}, ConvertCase{0.125, 2, "0.13"},
        ConvertCase{0.1949, 2, "0.19"}, ConvertCase{0.0004, 5, "0.00040"},
        // Four decimals are kept before NDEC is applied.
        ConvertCase{0.00004, 5, "0.00000"}, ConvertCase{0.000001, 6, "0.000000"},
        // Eight columns hold the text or it overflows into asterisks.
        ConvertCase{99999999, 0, "99999999"}, ConvertCase{100000000, 0, "********"},
        ConvertCase{1234567.5, 0, "********"}, ConvertCase{1e300, 0, "********"},
        ConvertCase{std::numeric_limits<double>::infinity(), 0, "********"},
        ConvertCase{std::numeric_limits<double>::quiet_NaN(), 0, "********"},
        // No sign, and no digits for a negative whole part.
        ConvertCase{-2.5, 0, ".5"}, ConvertCase{-0.5, 0, "0.5"}),
    convert_case_name);

TEST(LabelAddit, AppendsPaddedDigitsAfterTheText) {
  struct Case {
    const char* before;
    int32_t n, minw, ndec;
    const char* after;
  };
  const Case cases[] = {
      {"", 5, 2, 0, "05"},
      {"", 5, 1, 2, "50"},
      {"", 0, 0, 0, "0"},
      {"12.", 5, 2, 0, "12.05"},
      {"1 2", 7, 0, 0, "1 27"},          // the end of the text, not its first blank
      {"", -3, 0, 0, ""},                // no digits for a negative N...
      {"", -3, 2, 0, "00"},              // ...but the zeros of MINW
      {"1234567", 123, 0, 0, "12345671"},  // columns past 8 are dropped
      {"", 5, 100, 0, "00000000"},
      {"12345678", 9, 0, 0, "12345678"},
  };
  for (const Case& c : cases) {
    char text[kLabelWidth];
    set_text(text, c.before);
    ADDIT(c.n, c.minw, c.ndec, text);
    char expected[kLabelWidth];
    set_text(expected, c.after);
    EXPECT_EQ(text_of(text), text_of(expected)) << "'" << c.before << "' + " << c.n;
  }
}

TEST(LabelLength, CountsUpToTheLastNonBlank) {
  char t8[kLabelWidth];
  set_text(t8, "");
  EXPECT_EQ(LENGTH8(t8), 0);
  set_text(t8, "12");
  EXPECT_EQ(LENGTH8(t8), 2);
  set_text(t8, "1 2");
  EXPECT_EQ(LENGTH8(t8), 3);
  set_text(t8, "  abcdef");
  EXPECT_EQ(LENGTH8(t8), 8);

  char t35[kTitleWidth];
  set_text(t35, "");
  EXPECT_EQ(LENGTH35(t35), 0);
  set_text(t35, "TIME IN YEARS");
  EXPECT_EQ(LENGTH35(t35), 13);
  std::memset(t35, 'X', kTitleWidth);
  EXPECT_EQ(LENGTH35(t35), 35);
}

TEST(LabelValvar, TestsOneBit) {
  struct Case {
    int32_t n, k;
    bool set;
  };
  const Case cases[] = {{16, 4, true}, {16, 3, false}, {6, 1, true}, {6, 2, true},
                        {6, 0, false}, {6, 3, false}, {2, 1, true}, {30, 4, true},
                        {0, 1, false}, {1, 0, true},
                        // No bit of a 32-bit mask lies outside 0 to 62.
                        {-1, -1, false}, {-1, 63, false}};
  for (const Case& c : cases) EXPECT_EQ(VALVAR(c.n, c.k), c.set) << c.n << " bit " << c.k;
}

}  // namespace
}  // namespace pyrald
