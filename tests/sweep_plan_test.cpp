// The --vary texts: names against the deck's inputs, ranges, evenly spaced
// values that hit both ends exactly; and the options that go with a sweep.
#include <gtest/gtest.h>

#include "cli/options.h"
#include "studies/sweep_plan.h"

namespace pyrald {
namespace {

// One SweptInput and one error string serve all the parses here, so each successful call has to
// replace what the one before left. The parses are asserted rather than expected because the lines
// after them index into the values.
TEST(SweepPlan, ValuesAreEvenlySpacedAndHitBothEnds) {
  SweptInput s;
  std::string error;
  ASSERT_TRUE(parse_vary("DISCNT=0.05:0.15:5", s, error)) << error;
  EXPECT_EQ(s.label, "DISCNT");
  ASSERT_EQ(s.values.size(), 5u);
  EXPECT_EQ(s.values[0], 0.05f);
  // Five values make four steps, so index 2 is 0.05 + 0.10 * 2 / 4, about 0.10. The sum is formed
  // in long double and rounded to float once; the comparison has no tolerance, so stepping by a
  // rounded float increment could miss it.
  EXPECT_EQ(s.values[2], static_cast<float>((long double)0.05f + ((long double)0.15f - 0.05f) * 2 / 4));
  EXPECT_EQ(s.values[4], 0.15f);

  // Reals as the deck reader reads them; a falling range; one value when FROM = TO.
  ASSERT_TRUE(parse_vary("perm=7.5E2:2.5D2:3", s, error)) << error;
  // The name was typed in lower case; the label carries the deck's spelling.
  EXPECT_EQ(s.label, "PERM");
  // Both E and D exponents are read: 7.5E2 is 750 and 2.5D2 is 250, so the step is (250 - 750) / 2
  // = -250.
  EXPECT_EQ(s.values, (std::vector<float>{750.0f, 500.0f, 250.0f}));
  ASSERT_TRUE(parse_vary("OILPM(1)=30:30:1", s, error)) << error;
  EXPECT_EQ(s.label, "OILPM(1)");
  // The entry is the subscript as written, counted from 1, not a zero-based index.
  EXPECT_EQ(s.entry, 1);
  EXPECT_EQ(s.values, std::vector<float>{30.0f});
  ASSERT_TRUE(parse_vary("TANPM(3)=-1:1:2", s, error)) << error;
  EXPECT_EQ(s.entry, 3);
  EXPECT_EQ(s.values, (std::vector<float>{-1.0f, 1.0f}));
}

TEST(SweepPlan, PercentRangesGoAboutTheValueEachCaseUsed) {
  SweptInput s;
  std::string error;
  ASSERT_TRUE(parse_vary("PERM=-20%:+20%:5", s, error)) << error;
  EXPECT_TRUE(s.relative);
  // A relative range keeps its values as percentages; they become input values only through
  // values_about.
  EXPECT_EQ(s.values, (std::vector<float>{-20.0f, -10.0f, 0.0f, 10.0f, 20.0f}));
  // With 500 as the base, -20% gives 500 * 0.8 = 400 and each further 10% adds 50.
  EXPECT_EQ(values_about(s, 500.0f), (std::vector<float>{400.0f, 450.0f, 500.0f, 550.0f, 600.0f}));
  // Index 2 is the 0% step. 0.1 has no exact binary form, so a detour through percentages that
  // rounds would show here.
  EXPECT_EQ(values_about(s, 0.1f)[2], 0.1f);  // the value used itself, exactly
  ASSERT_TRUE(parse_vary("PERM=1:2:2", s, error)) << error;
  // The same object held a percent range just before, so the flag must be cleared as well as set.
  EXPECT_FALSE(s.relative);
  // The first two give a percent sign on one end only; the third starts at -100%, where the value
  // would become 500 * 0 = 0.
  for (const char* bad : {"PERM=-20%:20:3", "PERM=-20:20%:3", "PERM=-100%:0%:3"}) {
    EXPECT_FALSE(parse_vary(bad, s, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST(SweepPlan, NamesAndRangesThatAreNotUnderstoodAreErrors) {
  // Messages are compared whole, so any change of wording has to be made here too. 1e99 is well
  // formed but beyond the range of a float, and is reported as not a number.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"PERX=1:2:3", "--vary PERX=1:2:3: 'PERX' is not an input of the reservoir, fluid or economic records"},
      {"IECON=1:2:2", "--vary IECON=1:2:2: 'IECON' is an integer (a control, a count or a code) and cannot be varied"},
      {"NPRJYR=5:10:2", "--vary NPRJYR=5:10:2: 'NPRJYR' is an integer (a control, a count or a code) and cannot be varied"},
      {"OILPM=20:40:3", "--vary OILPM=20:40:3: 'OILPM' is an array: name one entry, as OILPM(1)"},
      {"OILPM(2)=20:40:3", "--vary OILPM(2)=20:40:3: 'OILPM(2)': the deck gives OILPM(1) only"},
      {"TANPM(51)=1:2:2", "--vary TANPM(51)=1:2:2: 'TANPM(51)': the entries are 1 to 50"},
      {"TANPM(0)=1:2:2", "--vary TANPM(0)=1:2:2: 'TANPM(0)': an entry is written NAME(k) with k a whole number from 1"},
      {"PERM(1)=1:2:2", "--vary PERM(1)=1:2:2: 'PERM' is a single value, not an array: no (k)"},
      {"PERM", "--vary PERM: expected NAME=FROM:TO:N"},
      {"PERM=1:2", "--vary PERM=1:2: the range is FROM:TO:N"},
      {"PERM=1:2:3:4", "--vary PERM=1:2:3:4: the range is FROM:TO:N"},
      {"PERM=abc:2:3", "--vary PERM=abc:2:3: FROM 'abc' is not a number"},
      {"PERM=1:2.5.1:3", "--vary PERM=1:2.5.1:3: TO '2.5.1' is not a number"},
      {"PERM=2*1:2:3", "--vary PERM=2*1:2:3: FROM '2*1' is not a number"},
      {"PERM=:2:3", "--vary PERM=:2:3: FROM '' is not a number"},
      {"PERM=1:1e99:3", "--vary PERM=1:1e99:3: TO '1e99' is not a number"},
      {"PERM=1:2:x", "--vary PERM=1:2:x: N 'x' is not a whole number of values from 1"},
      {"PERM=1:2:0", "--vary PERM=1:2:0: N '0' is not a whole number of values from 1"},
      {"PERM=1:2:1", "--vary PERM=1:2:1: N must be at least 2 to go from FROM to TO"},
      // A count that reads but lies beyond what a sweep takes is a limit, not a malformed number.
      {"PERM=1:2:1000000", "--vary PERM=1:2:1000000: N '1000000' is beyond the limit of 999,999 values"},
      {"PERM=1:2:-3", "--vary PERM=1:2:-3: N '-3' is not a whole number of values from 1"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by an earlier text cannot satisfy the comparison.
    SweptInput s;
    std::string error;
    EXPECT_FALSE(parse_vary(c.text, s, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::vector<SweptInput> plan;
  std::string error;
  // Each text is valid alone and the ranges differ; the clash is found on the name regardless of
  // case. The message quotes the text as typed, then the deck's spelling.
  EXPECT_FALSE(parse_sweep_plan({"PERM=1:2:2", "perm=3:4:2"}, plan, error));
  EXPECT_EQ(error, "--vary perm=3:4:2: PERM is varied twice");
}

TEST(SweepOptions, GoTogetherOrAreRefused) {
  RunOptions o;
  std::string error;
  // Both spellings of an option are covered. In --vary=PORO=0.2:0.3:2 only the first equals sign
  // separates option from value.
  ASSERT_TRUE(parse_options({"--sweep", "out", "--vary", "PERM=1:2:2", "--vary=PORO=0.2:0.3:2", "--jobs", "3",
                             "deck.dat"},
                            o, error))
      << error;
  EXPECT_EQ(o.sweep_dir, "out");
  // The texts are kept unparsed and in the order given.
  EXPECT_EQ(o.vary, (std::vector<std::string>{"PERM=1:2:2", "PORO=0.2:0.3:2"}));
  EXPECT_EQ(o.jobs, 3);
  const struct {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--vary", "PERM=1:2:2", "deck.dat", "r.txt"}, "--vary goes with --sweep DIR"},
      {{"--jobs", "2", "--check", "deck.dat"}, "--check reads one case at a time: --jobs does not go with it"},
      {{"--sweep", "out", "deck.dat"}, "--sweep needs at least one --vary NAME=FROM:TO:N"},
      {{"--sweep", "out", "--vary", "PERM=1:2:2", "deck.dat", "r.txt"}, "--sweep takes the deck alone"},
      {{"--sweep", "out", "--vary", "PERM=1:2:2", "--csv", "c", "deck.dat"},
       "--sweep writes no report: --csv does not go with it"},
      {{"--sweep", "out", "--vary", "PERM=1:2:2", "--check", "deck.dat"}, "--sweep and --check do not go together"},
      {{"--sweep", "out", "--vary", "PERM=1:2:2", "--jobs", "0", "deck.dat"},
       "--jobs needs a whole number from 1 to 1000000, not '0'"},
      {{"--sweep", "out", "--vary", "PERM=1:2:2", "--jobs", "-2", "deck.dat"},
       "--jobs needs a whole number from 1 to 1000000, not '-2'"},
      {{"--sweep", "out", "--vary", "PERM=1:2:2", "--jobs", "2", "--jobs", "3", "deck.dat"},
       "option --jobs given twice"},
  };
  // The options object still holds the sweep directory, two vary texts and job count from the
  // successful parse. The row expecting a missing --vary therefore also shows that earlier
  // contents do not count towards a new command line.
  for (const auto& b : bad) {
    EXPECT_FALSE(parse_options(b.args, o, error)) << b.error;
    EXPECT_EQ(error, b.error);
  }
}

}  // namespace
}  // namespace pyrald
