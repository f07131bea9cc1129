// The command line: file names and options in any order, and the arguments
// that make no run.
#include <gtest/gtest.h>

#include "cli/options.h"

namespace pyrald {
namespace {

TEST(DriverOptions, FileNamesAndOptionsInAnyOrder) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;
    std::string csv;
    bool quiet;
  };
  const Case cases[] = {
      {{}, {}, "", false},
      {{"d", "r"}, {"d", "r"}, "", false},
      {{"--csv", "out", "d", "r", "p"}, {"d", "r", "p"}, "out", false},
      {{"d", "--csv=out", "r", "--quiet"}, {"d", "r"}, "out", true},
      {{"-q", "--", "-d", "--csv"}, {"-d", "--csv"}, "", true},
      {{"--csv", "out"}, {}, "out", false},  // names asked for on the console
      {{"-", "r"}, {"-", "r"}, "", false},
  };
  for (const Case& c : cases) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parse_options(c.args, o, error)) << error;
    EXPECT_EQ(o.files, c.files);
    EXPECT_EQ(o.csv_dir, c.csv);
    EXPECT_EQ(o.quiet, c.quiet);
  }
}

TEST(DriverOptions, ArgumentsThatMakeNoRun) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"d"}, "wrong number of arguments"},
      {{"a", "b", "c", "d"}, "wrong number of arguments"},
      {{"--csv"}, "option --csv needs a value"},
      {{"--csv="}, "option --csv needs a value"},
      {{"--csv", "a", "--csv", "b", "d", "r"}, "option --csv given twice"},
      {{"--cvs", "a", "d", "r"}, "unknown option '--cvs'"},
  };
  for (const Case& c : cases) {
    RunOptions o;
    std::string error;
    EXPECT_FALSE(parse_options(c.args, o, error));
    EXPECT_EQ(error, c.error);
  }
  RunOptions o;
  std::string error;
  ASSERT_TRUE(parse_options({"--help", "x"}, o, error));  // help wins over a short list
  EXPECT_TRUE(o.help);
}

TEST(DriverOptions, SvgDirectory) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(parse_options({"d", "--svg", "plots", "r", "--csv=t"}, o, error)) << error;
  EXPECT_EQ(o.svg_dir, "plots");
  EXPECT_EQ(o.csv_dir, "t");
  EXPECT_EQ(o.files, (std::vector<std::string>{"d", "r"}));
  ASSERT_TRUE(parse_options({"--svg=a b", "d", "r"}, o, error)) << error;
  EXPECT_EQ(o.svg_dir, "a b");
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"d", "r", "--svg"}, {"--svg=", "d", "r"}, {"--svg", "a", "--svg=b", "d", "r"}})
    EXPECT_FALSE(parse_options(bad, o, error));
  EXPECT_EQ(error, "option --svg given twice");
  EXPECT_FALSE(parse_options({"--check", "--svg", "plots", "d"}, o, error));
  EXPECT_EQ(error, "--check writes no files: --svg does not go with it");
}

}  // namespace
}  // namespace pyrald
