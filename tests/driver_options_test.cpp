// The command line: file names and options in any order, the arguments that
// make no run, the options each mode takes and refuses, the numbers and
// their limits, and the statuses the help text describes.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>

#include "cli/option_table.h"
#include "cli/option_texts.h"
#include "cli/options.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

using testing::run_pyrald;
using testing::TempDir;

// A usage error as the program shows it: its one line, then the hint.
void expect_usage_error(const std::vector<std::string>& args, const std::string& message) {
  // The same arguments are tried twice: parsed in this process for the bare message, then given to
  // the program, which has to add its name and the hint, end with status 2 and print nothing on
  // standard output. File names in args need not exist, since the refusal must come before a file
  // is opened.
  RunOptions o;
  std::string error;
  EXPECT_FALSE(parse_options(args, o, error)) << message;
  EXPECT_EQ(error, message);
  TempDir dir;
  const auto r = run_pyrald(dir.path(), args);
  EXPECT_EQ(r.status, 2) << message;
  EXPECT_EQ(r.err, "pyrald: " + message + "\ntry 'pyrald --help'\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << message;  // nothing created
}

TEST(DriverOptions, FileNamesAndOptionsInAnyOrder) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;
    std::string csv;
    bool quiet;
  };
  // An option's value may be the next argument or follow an equals sign. After "--" the rest are
  // file names even when they look like options, so "--csv" there sets nothing; a lone "-" is a
  // file name too. No names at all is accepted, with or without an option.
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
  RunOptions o;
  std::string error;
  ASSERT_TRUE(parse_options({"d", "--svg", "plots", "r", "--html=a b", "--jobs=3"}, o, error)) << error;
  EXPECT_EQ(o.svg_dir, "plots");
  EXPECT_EQ(o.html_dir, "a b");
  EXPECT_EQ(o.jobs, 3);
  // The largest values accepted: 10^12 samples and seed 2^64 - 1, which needs all 64 bits of an
  // unsigned number. --dist may be repeated and its texts are collected, where a second --seed is
  // an error.
  ASSERT_TRUE(parse_options({"--monte-carlo", "mc", "--samples", "1000000000000", "--seed=18446744073709551615",
                             "--dist", "PERM=uniform(1,2)", "--dist", "PORO=uniform(.1,.2)", "--shard", "3/7", "d"},
                            o, error))
      << error;
  EXPECT_EQ(o.samples, 1'000'000'000'000ULL);
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.dists.size(), 2u);
  // One comparison for both fields: 3 * 100 + 7 = 307. The index stays as typed, counted from 1.
  EXPECT_EQ(o.shard_index * 100 + o.shard_count, 307);
}

TEST(DriverOptions, ArgumentsThatMakeNoRun) {
  // None, two or three file names make a plain run, so one and four are refused. An option given
  // twice is an error even when both values agree, as with --seed 1. Control characters in an
  // unknown option are shown escaped, so the message does not send them to the terminal.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"d"}, "wrong number of arguments"},
      {{"a", "b", "c", "d"}, "wrong number of arguments"},
      {{"--csv"}, "option --csv needs a value"},
      {{"--csv="}, "option --csv needs a value"},
      {{"--csv", "a", "--csv", "b", "d", "r"}, "option --csv given twice"},
      {{"--svg", "a", "--svg=b", "d", "r"}, "option --svg given twice"},
      {{"--seed", "1", "--seed", "1", "--monte-carlo", "m", "--samples", "2", "d"}, "option --seed given twice"},
      {{"--cvs", "a", "d", "r"}, "unknown option '--cvs'"},
      {{"--force=yes", "d", "r"}, "unknown option '--force=yes'"},  // a switch takes no value
      {{"--x\x1b]0;title\x07\n", "d", "r"}, "unknown option '--x\\x1b]0;title\\x07\\n'"},
      // The mode's own needs.
      {{"--check"}, "--check needs the deck to check: pyrald --check DECK"},
      {{"--explain", "d", "r"}, "--explain takes the deck alone"},
      {{"--sweep", "s", "d"}, "--sweep needs at least one --vary NAME=FROM:TO:N"},
      {{"--sweep", "s", "--vary", "PERM=1:2:2"}, "--sweep needs the deck to run: pyrald --sweep DIR --vary NAME=FROM:TO:N DECK"},
      {{"--monte-carlo", "m", "d"}, "--monte-carlo needs --samples N"},
      {{"--monte-carlo", "m", "--samples", "2", "d", "r"}, "--monte-carlo takes the deck alone"},
      {{"--merge", "m"}, "--merge DIR needs the directories of the parts after it"},
  };
  for (const auto& [args, message] : cases) expect_usage_error(args, message);
  RunOptions o;
  std::string error;
  // Arguments that are refused without it, such as --vary together with --check, pass once --help
  // is there.
  ASSERT_TRUE(parse_options({"--help", "x", "--check", "--vary", "v"}, o, error)) << error;  // help stands alone
  EXPECT_TRUE(o.help);
  // Repeating a switch is allowed, in the short and the long spelling alike, unlike --csv or
  // --seed.
  ASSERT_TRUE(parse_options({"--force", "--force", "-q", "--quiet", "d", "r"}, o, error)) << error;
}

// Every option (but the modes' own) with every mode: taken, or refused with
// one line naming both, status 2 and nothing created.
TEST(DriverOptions, EachModeTakesItsOptionsAndRefusesTheRest) {
  constexpr std::size_t kModes = 6;
  // One complete command line for each mode, so that the added option is the sole reason a parse
  // can fail. The order has to match the message columns of Row, as both are indexed by m.
  const std::array<std::vector<std::string>, kModes> base = {{
      {"deck.dat", "r.txt"},
      {"--check", "deck.dat"},
      {"--explain", "deck.dat"},
      {"--sweep", "s", "--vary", "PERM=1:2:2", "deck.dat"},
      {"--monte-carlo", "m", "--samples", "3", "deck.dat"},
      {"--merge", "m", "parts"},
  }};
  // ok is default-constructed and so empty, which the loop below takes as accepted. A merge has
  // one message for the options it refuses, so that text does not name the one given.
  const std::string ok, merge_refuses = "--merge DIR PART_DIR... goes with no option but --force, --quiet and --timing";
  struct Row {
    std::vector<std::string> option;
    std::array<std::string, kModes> message;  // in a plain run, --check, --explain, --sweep, --monte-carlo, --merge
  };
  // In a plain run the refusal of a study's option names the mode it belongs to, as in "--seed
  // goes with --monte-carlo DIR"; --check, --explain and the other study name the option and
  // themselves.
  const Row rows[] = {
      {{"--csv", "c"},
       {ok, "--check writes no files: --csv does not go with it", ok,
        "--sweep writes no report: --csv does not go with it",
        "--monte-carlo writes no report: --csv does not go with it", merge_refuses}},
      {{"--svg", "g"},
       {ok, "--check writes no files: --svg does not go with it",
        "--explain writes no report: --svg does not go with it", "--sweep writes no report: --svg does not go with it",
        "--monte-carlo writes no report: --svg does not go with it", merge_refuses}},
      {{"--html", "h"},
       {ok, "--check writes no files: --html does not go with it",
        "--explain writes no report: --html does not go with it",
        ok, ok, merge_refuses}},
      {{"--xlsx", "w.xlsx"},
       {ok, "--check writes no files: --xlsx does not go with it",
        "--explain writes no report: --xlsx does not go with it", ok, ok, merge_refuses}},
      {{"--force"}, {ok, "--check writes no files: --force does not go with it", ok, ok, ok, ok}},
      {{"-q"}, {ok, ok, ok, ok, ok, ok}},
      {{"--vary", "PORO=0.1:0.2:2"},
       {"--vary goes with --sweep DIR", "--vary does not go with --check", "--vary does not go with --explain", ok,
        "--vary does not go with --monte-carlo", merge_refuses}},
      {{"--samples", "4"},
       {"--samples goes with --monte-carlo DIR", "--samples does not go with --check",
        "--samples does not go with --explain", "--samples does not go with --sweep", ok, merge_refuses}},
      {{"--seed", "7"},
       {"--seed goes with --monte-carlo DIR", "--seed does not go with --check", "--seed does not go with --explain",
        "--seed does not go with --sweep", ok, merge_refuses}},
      {{"--dist", "PERM=uniform(1,2)"},
       {"--dist goes with --monte-carlo DIR", "--dist does not go with --check", "--dist does not go with --explain",
        "--dist does not go with --sweep", ok, merge_refuses}},
      {{"--correlate", "PERM,PORO=0.5"},
       {"--correlate goes with --monte-carlo DIR", "--correlate does not go with --check",
        "--correlate does not go with --explain", "--correlate does not go with --sweep", ok, merge_refuses}},
      {{"--jobs", "3"},
       {ok, "--check reads one case at a time: --jobs does not go with it",
        "--explain reads one case at a time: --jobs does not go with it", ok, ok, merge_refuses}},
      {{"--timing", "mid"},
       {ok, "--timing does not go with --check", "--timing does not go with --explain", ok, ok, ok}},
      {{"--npv-rates", "8,10"},
       {ok, "--npv-rates does not go with --check", "--npv-rates does not go with --explain",
        "--npv-rates does not go with --sweep", "--npv-rates does not go with --monte-carlo", merge_refuses}},
      {{"--base", "2"},
       {"--base goes with --html: it picks the base case of the HTML page's comparison",
        "--base does not go with --check", "--base does not go with --explain", "--base does not go with --sweep",
        "--base does not go with --monte-carlo", merge_refuses}},
      {{"--units", "si"},
       {ok, "--units does not go with --check", "--units does not go with --explain",
        "--units does not go with --sweep", "--units does not go with --monte-carlo", merge_refuses}},
      {{"--shard", "1/2"},
       {"--shard goes with --sweep DIR or --monte-carlo DIR", "--shard does not go with --check",
        "--shard does not go with --explain", ok, ok, merge_refuses}},
  };
  std::set<std::string> covered;
  for (const Row& row : rows) {
    covered.insert(row.option[0] == "-q" ? "--quiet" : row.option[0]);
    for (std::size_t m = 0; m < kModes; ++m) {
      std::vector<std::string> args = base[m];
      // With m = 0 the option goes first, otherwise at index 2, as in "--sweep s --jobs 3 --vary
      // PERM=1:2:2 deck.dat". For --check and --explain index 2 is the end, so there the option
      // comes after the deck.
      args.insert(args.begin() + (m == 0 ? 0 : 2), row.option.begin(), row.option.end());  // after the mode's DIR
      if (row.message[m].empty()) {
        RunOptions o;
        std::string error;
        // The Monte Carlo base line already has --samples 3, so the added --samples 4 must fail as
        // a repeat although the mode takes the option. --vary in a sweep needs no such exception:
        // it may be repeated.
        const bool twice = row.option[0] == "--samples" && m == 4;  // the mode's own option, given again
        EXPECT_EQ(parse_options(args, o, error), !twice) << row.option[0] << " in mode " << m << ": " << error;
      } else {
        expect_usage_error(args, row.message[m]);
      }
    }
  }
  // A new option must come with its row.
  for (const OptionEntry& o : option_table()) {
    // Options that pick a mode, or whose modes value is 0, need no row. Another entry of the table
    // without one fails here, so whoever adds an option has to settle what each mode does with it.
    if (!o.picks_mode && o.modes != 0) {
      EXPECT_TRUE(covered.contains(std::string(o.name))) << o.name;
    }
  }
}

// The page's options with each other: --base needs the page, a part file has none.
TEST(DriverOptions, ThePagesOptionsPairUp) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(parse_options({"--html", "h", "--base", "3", "d", "r"}, o, error)) << error;
  EXPECT_EQ(o.base_case, 3);
  ASSERT_TRUE(parse_options({"--sweep", "s", "--vary", "PERM=1:2:2", "--html", "h", "deck.dat"}, o, error)) << error;
  EXPECT_EQ(o.html_dir, "h");
  expect_usage_error({"--html", "h", "--base", "0", "d", "r"}, "--base needs a whole number from 1 to 2147483647, not '0'");
  // Both studies accept --shard and --html singly, as the table of modes shows; it is the two
  // together that are refused, whichever study it is.
  for (const std::vector<std::string>& study : {std::vector<std::string>{"--sweep", "s", "--vary", "PERM=1:2:2"},
                                                 std::vector<std::string>{"--monte-carlo", "m", "--samples", "2"}}) {
    std::vector<std::string> args = study;
    args.insert(args.end(), {"--shard", "1/2", "--html", "h", "deck.dat"});
    expect_usage_error(args, "--html does not go with --shard: a part file has no page (run the study whole for its page)");
  }
}

TEST(DriverOptions, TwoModesDoNotGoTogether) {
  const std::vector<std::vector<std::string>> modes = {
      {"--check"}, {"--explain"}, {"--sweep", "s"}, {"--monte-carlo", "m"}, {"--merge", "g"}};
  // Five modes give 20 ordered pairs. Each pair is tried both ways round, and the message names
  // the modes in the order typed.
  for (const auto& a : modes) {
    for (const auto& b : modes) {
      if (a == b) continue;
      std::vector<std::string> args = a;
      args.insert(args.end(), b.begin(), b.end());
      // These options meet the needs of --sweep and --monte-carlo, and other modes refuse them.
      // The clash of modes has to be reported ahead of that: for --check with --explain, the
      // refusal of --samples must not come first.
      args.insert(args.end(), {"--samples", "2", "--vary", "PERM=1:2:2", "deck.dat"});
      expect_usage_error(args, a[0] + " and " + b[0] + " do not go together");
    }
  }
  // The part directory of a merge is never taken for the deck of another mode.
  expect_usage_error({"--merge", "out", "parts", "--explain"}, "--merge and --explain do not go together");
}

// Every number of the command line: whole, within its limits, or a usage
// error that names them and shows the text with its control characters escaped.
TEST(DriverOptions, NumbersOutsideTheirLimitsAreUsageErrors) {
  const std::string jobs = "--jobs needs a whole number from 1 to 1000000, not '";
  const std::string samples = "--samples needs a whole number from 1 to 1000000000000, not '";
  const std::string seed = "--seed needs a whole number from 0 to 18446744073709551615, not '";
  const std::string shard = "--shard needs I/N, whole numbers with 1 <= I <= N <= 1000000, not '";
  // Several rows sit just outside a limit: 1000001 jobs, 10^12 + 1 samples, seed 2^64. The
  // 19-digit sample count still fits 64 unsigned bits, so it has to fail on the limit and not on
  // overflow. A sign, a space or an exponent is refused even where the value would be in range, as
  // in 1e3.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--jobs", "0"}, jobs + "0'"},
      {{"--jobs", "1000001"}, jobs + "1000001'"},
      {{"--jobs", "-2"}, jobs + "-2'"},
      {{"--jobs", "1.5"}, jobs + "1.5'"},
      {{"--jobs", "+3"}, jobs + "+3'"},
      {{"--jobs", " 3"}, jobs + " 3'"},
      {{"--jobs", "99999999999999999999"}, jobs + "99999999999999999999'"},  // 20 digits: beyond 64 bits
      {{"--jobs", "1\n2"}, jobs + "1\\n2'"},
      {{"--jobs="}, "option --jobs needs a value"},
      {{"--monte-carlo", "m", "--samples", "9999999999999999999"}, samples + "9999999999999999999'"},
      {{"--monte-carlo", "m", "--samples", "1000000000001"}, samples + "1000000000001'"},
      {{"--monte-carlo", "m", "--samples", "0"}, samples + "0'"},
      {{"--monte-carlo", "m", "--samples", "1e3"}, samples + "1e3'"},
      {{"--monte-carlo", "m", "--samples", "3", "--seed", "18446744073709551616"}, seed + "18446744073709551616'"},
      {{"--monte-carlo", "m", "--samples", "3", "--seed", "-1"}, seed + "-1'"},
      {{"--monte-carlo", "m", "--samples", "3", "--seed", "\x1b[2J"}, seed + "\\x1b[2J'"},
  };
  for (auto [args, message] : cases) {
    // The deck name comes last, after "--jobs=" too, where it must not be taken for the missing
    // value.
    args.push_back("deck.dat");
    expect_usage_error(args, message);
  }
  // The second text is what the message shows; it differs from the first in one row, where the tab
  // appears as a backslash and a t. 5/4 has an index above its count, 14 has no slash and 1/2/3
  // has one too many.
  const std::pair<const char*, const char*> shards[] = {
      {"0/4", "0/4"},   {"5/4", "5/4"},     {"1/0", "1/0"},     {"-1/4", "-1/4"},   {"1/", "1/"},
      {"/4", "/4"},     {"1.0/4", "1.0/4"}, {"14", "14"},       {"1/2/3", "1/2/3"}, {"1/1000001", "1/1000001"},
      {"+1/2", "+1/2"}, {"1/\t2", "1/\\t2"}, {"99999999999999999999/1", "99999999999999999999/1"},
  };
  for (const auto& [text, shown] : shards)
    expect_usage_error({"--sweep", "s", "--vary", "PERM=1:2:2", "--shard", text, "deck.dat"},
                       shard + shown + "'");
}

// The texts of --vary and --dist are read when the study starts: their
// messages show the user's text with its control characters escaped too.
TEST(DriverOptions, StudyTextsAreShownEscaped) {
  // In the second row the colons split the text into FROM 1, TO 2 with a newline, and N 2. The
  // message shows the whole text first and then the part at fault, both escaped.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--sweep", "s", "--vary", "PE\x1bRM=1:2:2"},
       "--vary PE\\x1bRM=1:2:2: 'PE\\x1bRM' is not an input of the reservoir, fluid or economic records"},
      {{"--sweep", "s", "--vary", "PERM=1:2\n:2"}, "--vary PERM=1:2\\n:2: TO '2\\n' is not a number"},
      {{"--monte-carlo", "m", "--samples", "2", "--dist", "PERM=uni\nform(1,2)"},
       "--dist PERM=uni\\nform(1,2): 'uni\\nform' is not a distribution (triangular, uniform, normal, lognormal, "
       "pert)"},
  };
  for (auto [args, message] : cases) {
    args.push_back("deck.dat");
    TempDir dir;
    // expect_usage_error does not fit here: it demands that parse_options refuse the arguments,
    // while these texts are read later. The message and status must still be those of a usage
    // error, and the study directory must not have been left behind.
    const auto r = run_pyrald(dir.path(), args);
    EXPECT_EQ(r.status, 2) << message;
    EXPECT_EQ(r.err, "pyrald: " + message + "\ntry 'pyrald --help'\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << message;
  }
}

// Status 1 is a finished run with work missing or not to be trusted, not
// only records left unrun; the help says so and fits a terminal.
TEST(DriverOptions, TheHelpTextGivesEveryStatus) {
  const std::string help = usage_text();
  std::string joined = help;
  // Line ends become spaces before the search, so the sentence may wrap between any two words. An
  // indented continuation line would put extra spaces into it and break the match.
  for (char& c : joined)
    if (c == '\n') c = ' ';
  EXPECT_NE(joined.find("Exit status: 0 the whole deck was run; 1 the run finished, but part of its work is "
                        "missing or not to be trusted (each cause a warning on stderr); 2 an error stopped the run "
                        "(reported on stderr); 3 an internal error of the program; 128 + N stopped by signal N "
                        "(SIGINT, SIGTERM, SIGHUP): the report and the plot file keep every complete record, no "
                        "export is written."),
            std::string::npos)
      << help;
  // Measures each line that ends in a newline. nl - at leaves the newline itself out, so 79
  // characters pass and 80 do not.
  for (std::size_t at = 0, nl; (nl = help.find('\n', at)) != std::string::npos; at = nl + 1)
    EXPECT_LE(nl - at, 79u) << help.substr(at, nl - at);
}

}  // namespace
}  // namespace pyrald
