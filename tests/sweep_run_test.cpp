// The sweep run as a user runs it: each varied run against a plain run of the
// deck edited by hand to hold the value, the base run against the deck as it
// stands, the files the same for any number of jobs, and the errors that stop
// a sweep before it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "export/csv_writer.h"
#include "support/csv_reader.h"
#include "support/manifest_reader.h"
#include "support/run_binary.h"
#include "support/xml_check.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::parse_csv_table;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

// Three economic cases; the second leaves the permeability and the discount
// rate to what the first case had, the third has its own and a start-up cost.
using Deck = std::vector<std::vector<std::string>>;

// Each case is a list of records with the title at index 0; the tests address values by record and
// position. Moving a record here means changing the positions in the Varied table and in in_case
// as well.
Deck three_cases() {
  const std::vector<std::string> first = {
      "FIRST CASE: LOAN, END-OF-YEAR DISCOUNTING",
      "0 0 0 1",
      "1000. 500. 0.",
      "20. 500. 0.30",
      "0.70 0. 0.30",
      "25. 100. 1.05 1.0",
      "160. 8. 0. -1. 0. 0.",
      "ECONOMICS ONE",
      "10 42 8 1 2 1 0 0 0 0 1",
      "40. 12. 3 5",
      "0. 0. 0. 0. 0. 0.",
      "0. 0. 0. 0. 0.",
      "3. 0. 0.05",
      "1. 0. 1. 0.",
      "0.1 0.05 0.125 0.046 0.46 0.1 5. 0.06",
      "0. 0. 0. 1985. 0.",
      "0. 0. 0.",
      "0.03 0.05 0.02 0.02 0.02 0.02",
      "1. 1. 1. 0. 0. 0. 0. 0. 0. 0.",
      "30. 30. 30.",
      "18000. 20000. 22000.",
      "2.5 3. 3.5",
      "0.05 0.07 0.09",
  };
  std::vector<std::string> second = first, third = first;
  second[0] = "SECOND CASE: PERMEABILITY AND DISCOUNT RATE CARRIED";
  // Nothing between the two commas is a null value: the permeability stays at the first case's
  // 500, while the porosity becomes 0.28.
  second[3] = "20.,,0.28";
  // The leading comma leaves the first value, the discount rate, at the 0.1 of the first case.
  second[14] = ",0.04,0.125,0.046,0.46,0.1,5.,0.06";
  second[19] = "30. 34. 30.";
  third[0] = "THIRD CASE: START-UP COST, NO LOAN";
  third[3] = "30. 800. 0.25";
  // The last value goes from 1 to 0 together with the loan record that is removed below.
  third[8] = "12 42 8 1 2 1 0 0 0 0 0";
  // The indices below count after this removal: 11, 13 and 17 here are records 12, 14 and 18 of
  // the first case.
  third.erase(third.begin() + 9);  // no loan record
  third[11] = "3. 200. 0.05";
  third[13] = "0.12 0.03 0.125 0.046 0.46 0.1 5. 0.06";
  third[17] = "1. 1. 1. 1. 0. 0. 0. 0. 0. 0. 0. 0.";
  return {first, second, third};
}

// Records end in CR LF, and an END record closes each case.
std::string deck_text(const Deck& d) {
  std::string s;
  for (const auto& c : d) {
    for (const std::string& r : c) s += r + "\r\n";
    s += "END\r\n";
  }
  return s;
}

// Replaces value 'index' (from 0) of a record: values separated by commas
// when it has any (null values among them), else by blanks.
void set_value(Deck& d, std::size_t case_index, std::size_t record, std::size_t index, float v) {
  std::string& rec = d[case_index][record];
  // With commas, "20.,,0.28" splits into "20.", "" and "0.28", so index 1 is the null value and
  // can be filled in. With blanks, two in a row would make an empty part and shift the positions,
  // so the records use single ones.
  const char sep = rec.find(',') != std::string::npos ? ',' : ' ';
  // Starts with one empty part, so a record with a leading comma keeps its null first value at
  // index 0.
  std::vector<std::string> parts(1);
  for (char ch : rec) {
    if (ch == sep) parts.emplace_back();
    else parts.back() += ch;
  }
  // A fatal assertion needs a function that returns void, which is why the deck is changed in
  // place. It leaves this function only, not the test.
  ASSERT_LT(index, parts.size()) << rec;
  parts[index] = csv_real(v);
  rec.clear();
  for (std::size_t i = 0; i < parts.size(); ++i) rec += (i ? std::string(1, sep) : "") + parts[i];
}

// The columns compared between a sweep row and a plain run. They are compared as text, so both
// outputs must write a figure with the same digits.
const char* const kOutcomeColumns[] = {"oil_recovery_frac", "economic_life_yr", "cum_atcf_mmusd",
                                       "mean_dcf_mmusd", "rate_of_return_pct", "payout_yr",
                                       "investment_efficiency", "payout_code", "rate_of_return_code"};

using Figures = std::map<std::string, std::string>;

// A case's figures from a plain run with --csv, by the sweep's column names.
std::vector<Figures> plain_run_figures(const TempDir& dir, const Deck& deck, const std::string& tag) {
  // The deck, the report and the CSV folder are all named after tag, so each call in one folder
  // needs a tag of its own.
  write_file(dir / (tag + ".dat"), deck_text(deck));
  auto r = run_pyrald(dir.path(), {tag + ".dat", tag + ".txt", "--csv", tag});
  // Not a fatal assertion, because those cannot be used in a function that returns a value.
  EXPECT_EQ(r.status, 0) << r.err;
  const auto summary = parse_csv_table(read_file(dir / tag / "summary.csv"));
  const auto cashflow = parse_csv_table(read_file(dir / tag / "cashflow.csv"));
  std::vector<Figures> out;
  for (const auto& row : summary.rows) {
    Figures f;
    f["oil_recovery_frac"] = row.at("oil_recovery_frac");
    f["economic_life_yr"] = row.at("economic_life_yr");
    f["mean_dcf_mmusd"] = row.at("mean_dcf_mmusd");
    f["rate_of_return_pct"] = row.at("rate_of_return_pct");
    f["payout_yr"] = row.at("payout_yr");
    f["investment_efficiency"] = row.at("investment_efficiency");
    f["payout_code"] = row.at("payout_code");
    f["rate_of_return_code"] = row.at("rate_of_return_code");
    // The summary is not the source of the cumulative cash flow: it comes from the cash flow row
    // of the same case whose year equals the economic life. Without such a row the entry is
    // missing, and at() in the caller throws.
    for (const auto& y : cashflow.rows)
      if (y.at("case") == row.at("case") && y.at("year") == row.at("economic_life_yr"))
        f["cum_atcf_mmusd"] = y.at("cum_cash_flow_after_tax_mmusd");
    out.push_back(f);
  }
  return out;
}

// Positions are those of the first two cases, counted from 0; in_case moves them for the third.
// PERM at record 3, index 1 is the 500. in "20. 500. 0.30".
struct Varied {
  const char* vary;
  std::size_t record, index;  // where the value stands in each case's records
};

// Record positions: the third case has no loan record, so its economic
// records after the control record come one earlier.
std::size_t in_case(std::size_t case_index, std::size_t record) {
  // Record 14 becomes 13 in the third case and record 3 stays. Record 9 is the loan record itself
  // and has no place there, so no input in the table may point at it.
  return case_index == 2 && record > 9 ? record - 1 : record;
}

// The plain runs serve as the reference: for every varied row the deck is edited, run without
// --sweep, and the figures of the row's case are compared.
TEST(SweepRun, EveryRunMatchesThePlainRunOfTheDeckEditedToHoldItsValue) {
  TempDir dir;
  const Deck deck = three_cases();
  write_file(dir / "deck.dat", deck_text(deck));
  const Varied varied[] = {
      {"PERM=250:750:3", 3, 1},
      {"DISCNT=0.05:0.15:3", 14, 0},
      {"OILPM(1)=24:36:3", 19, 1},
      {"STRTUP=0:400:2", 12, 1},
  };
  std::vector<std::string> args = {"--sweep", "out", "--jobs", "3"};
  for (const Varied& v : varied) args.insert(args.end(), {"--vary", v.vary});
  args.push_back("deck.dat");
  auto r = run_pyrald(dir.path(), args);
  ASSERT_EQ(r.status, 0) << r.err;
  // The inputs have 3 + 3 + 3 + 2 = 11 values, which makes 33 runs over three cases. The base run
  // of each case adds three more rows to sweep.csv, hence 36 below.
  EXPECT_EQ(r.out, "pyrald: sweep of 3 cases, 4 inputs: 33 runs written to out\n");
  EXPECT_EQ(r.err, "");
  const auto sweep = parse_csv_table(read_file(dir / "out/sweep.csv"));
  ASSERT_EQ(sweep.rows.size(), 36u);

  const std::vector<Figures> base = plain_run_figures(dir, deck, "base");
  ASSERT_EQ(base.size(), 3u);
  // Numbers the edited decks so that each plain run gets a tag of its own.
  int edited = 0;
  for (const auto& row : sweep.rows) {
    const std::size_t k = std::stoul(row.at("case")) - 1;
    Figures want;
    if (row.at("run") == "base") {
      want = base[k];
    } else {
      // Starts from the unedited deck each time, so that a run differs from the base in one value
      // only.
      Deck d = deck;
      // Finds the table entry for the row's input. The '=' is part of the comparison so that a
      // name cannot match a longer one that begins with it. The search has no end of its own and
      // relies on the row naming an input of the table.
      std::size_t v = 0;
      while (std::string(varied[v].vary).rfind(row.at("input") + "=", 0) != 0) ++v;
      set_value(d, k, in_case(k, varied[v].record), varied[v].index, std::stof(row.at("value")));
      // Only case k is taken from the edited run. A new permeability in the first case also
      // reaches the second, which carries it, whereas the sweep row speaks of one case.
      want = plain_run_figures(dir, d, "edited" + std::to_string(edited++))[k];
    }
    for (const char* col : kOutcomeColumns)
      EXPECT_EQ(row.at(col), want.at(col)) << "case " << k + 1 << " " << row.at("input") << "=" << row.at("value")
                                           << " " << col;
  }
  // The carried values are the ones the second case read.
  for (const auto& row : sweep.rows) {
    if (row.at("case") == "2" && row.at("input") == "PERM") {
      // The second case's own record has a null there, so 500 can only have come from the first
      // case.
      EXPECT_EQ(row.at("value_as_read"), "500");
    }
  }
}

TEST(SweepRun, TheBaseValueReproducesTheBaseRunAndDiscountingMovesOnlyTheDiscountedFigures) {
  TempDir dir;
  write_file(dir / "deck.dat", deck_text(three_cases()));
  auto r = run_pyrald(dir.path(), {"--sweep", "out", "--vary", "DISCNT=0.06:0.14:5", "--vary", "PORO=0.2:0.3:3",
                                   "deck.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto sweep = parse_csv_table(read_file(dir / "out/sweep.csv"));
  // The base rows are gathered in a pass of their own, so the comparison below does not depend on
  // the order of the rows.
  std::map<std::string, std::map<std::string, std::string>> base;
  for (const auto& row : sweep.rows)
    if (row.at("run") == "base") base[row.at("case")] = row;
  ASSERT_EQ(base.size(), 3u);
  // Counts the rows that sit on the base value. Without the count the comparison would also pass
  // if no row ever matched.
  int at_base = 0;
  for (const auto& row : sweep.rows) {
    if (row.at("run") != "varied") continue;
    const auto& b = base[row.at("case")];
    // Compared as text: the value of the range must be written just like the value read. DISCNT
    // runs through 0.06, 0.08, 0.1, 0.12 and 0.14.
    if (row.at("value") == row.at("value_as_read")) {
      ++at_base;
      for (const char* col : kOutcomeColumns) EXPECT_EQ(row.at(col), b.at(col)) << row.at("input") << " " << col;
    }
    // The discount rate may change neither the undiscounted cash flow nor the economic life, at
    // any of its values. The discounted mean must move whenever the rate differs from the base.
    if (row.at("input") == "DISCNT") {
      EXPECT_EQ(row.at("cum_atcf_mmusd"), b.at("cum_atcf_mmusd"));
      EXPECT_EQ(row.at("economic_life_yr"), b.at("economic_life_yr"));
      if (row.at("value") != row.at("value_as_read")) {
        EXPECT_NE(row.at("mean_dcf_mmusd"), b.at("mean_dcf_mmusd"));
      }
    }
  }
  // The second case's porosity of 0.28 lies between the range's 0.25 and 0.3, so it adds none.
  EXPECT_EQ(at_base, 5);  // DISCNT 0.1 in the first two cases and 0.12 in the third; PORO 0.3 and 0.25
  // Each economic case has its two charts, well-formed.
  for (int k = 1; k <= 3; ++k)
    for (const char* kind : {"spider", "tornado"}) {
      const fs::path p = dir / ("out/case" + std::to_string(k) + "-" + kind + ".svg");
      ASSERT_TRUE(fs::exists(p)) << p;
      EXPECT_EQ(testing::xml_problem(read_file(p)), "") << p;
    }
}

TEST(SweepRun, PercentRangesGoAboutTheValueUsedAndAValueLeftAt0AboutItsDefault) {
  TempDir dir;
  write_file(dir / "deck.dat", deck_text(three_cases()));
  // Covers three kinds of input: PERM is given in the deck, SECDCL is left at 0 there, and PCTBOR
  // belongs to a record that the third case lacks. PCTBOR has an absolute range, the others
  // percentages.
  auto r = run_pyrald(dir.path(), {"--sweep", "out", "--vary", "PERM=-20%:+20%:3", "--vary", "SECDCL=-20%:20%:3",
                                   "--vary", "PCTBOR=10:30:2", "deck.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto sweep = parse_csv_table(read_file(dir / "out/sweep.csv"));
  // Keyed by case and input, as "1 PERM", with the values in the order of the rows.
  std::map<std::string, std::vector<std::string>> values, used, read;
  std::map<std::string, std::string> base_dcf;
  for (const auto& row : sweep.rows) {
    if (row.at("run") == "base") {
      // Filled in the same pass that uses it, so the base row of a case has to come before its
      // varied rows.
      base_dcf[row.at("case")] = row.at("mean_dcf_mmusd");
      continue;
    }
    const std::string key = row.at("case") + " " + row.at("input");
    values[key].push_back(row.at("value"));
    used[key].push_back(row.at("value_used"));
    read[key].push_back(row.at("value_as_read"));
    // SECDCL at its default is the base run.
    if (row.at("input") == "SECDCL" && row.at("value") == "15") {
      EXPECT_EQ(row.at("mean_dcf_mmusd"), base_dcf[row.at("case")]);
    }
  }
  using V = std::vector<std::string>;
  EXPECT_EQ(values["1 PERM"], (V{"400", "500", "600"}));
  EXPECT_EQ(values["2 PERM"], (V{"400", "500", "600"}));  // carried from the first case
  // The third case has its own 800, so 20 percent either way is 640 and 960.
  EXPECT_EQ(values["3 PERM"], (V{"640", "800", "960"}));
  EXPECT_EQ(used["3 PERM"], values["3 PERM"]);
  // The deck leaves the decline at 0: varied about the default of 15 percent.
  EXPECT_EQ(values["1 SECDCL"], (V{"12", "15", "18"}));
  // The value as read stays the deck's 0 even though the run used 12, 15 or 18.
  EXPECT_EQ(read["1 SECDCL"], (V{"0", "0", "0"}));
  EXPECT_EQ(used["1 SECDCL"], (V{"12", "15", "18"}));
  // The third case has no loan record: nothing as read.
  EXPECT_EQ(read["1 PCTBOR"], (V{"40", "40"}));
  // Two empty strings, not an empty list: the rows are still written for a case without the
  // record.
  EXPECT_EQ(read["3 PCTBOR"], (V{"", ""}));
  // The charts name the units and base values.
  const std::string tornado = read_file(dir / "out/case1-tornado.svg");
  EXPECT_NE(tornado.find("PERM, md"), std::string::npos);
  // The bar's label gives the ends of the range as values, not as percentages.
  EXPECT_NE(tornado.find("400 to 600 (base 500)"), std::string::npos);
  for (const char* outcome : {"Mean discounted cash flow, MM$ (base run: ", "Rate of return, percent (base run: ",
                              "Payout, years (base run: ", "Cum. after-tax cash flow, MM$ (base run: "})
    EXPECT_NE(tornado.find(outcome), std::string::npos) << outcome;
  const std::string spider = read_file(dir / "out/case1-spider.svg");
  EXPECT_NE(spider.find("Rate of return: change, percentage points"), std::string::npos);
  EXPECT_NE(spider.find("SECDCL, percent: read as 0, used 15"), std::string::npos);
}

TEST(SweepRun, FilesAreTheSameForAnyNumberOfJobs) {
  TempDir dir;
  write_file(dir / "deck.dat", deck_text(three_cases()));
  const std::vector<std::string> vary = {"--vary", "PERM=100:900:9", "--vary", "FINFL=0:0.1:5",
                                         "--vary", "TANPM(1)=0:50000:3", "deck.dat"};
  std::vector<std::string> one = {"--sweep", "one", "--jobs", "1"}, eight = {"--sweep", "eight", "--jobs", "8"};
  one.insert(one.end(), vary.begin(), vary.end());
  eight.insert(eight.end(), vary.begin(), vary.end());
  ASSERT_EQ(run_pyrald(dir.path(), one).status, 0);
  ASSERT_EQ(run_pyrald(dir.path(), eight).status, 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "one")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names.size(), 8u);  // run.json among them
  for (const std::string& n : names)
    EXPECT_EQ(testing::comparable_file(dir / "one" / n), testing::comparable_file(dir / "eight" / n)) << n;
}

// The charts are made by many threads a window of cases at a time and
// written in the deck's order: past the first window the files, and the
// chart a disk-full fault stops at, are those of one job.
TEST(SweepRun, ChartsOfALongDeckAreWrittenInOrderWhateverTheJobs) {
  TempDir dir;
  Deck deck;
  const Deck three = three_cases();
  for (int k = 0; k < 131; ++k) deck.push_back(three[static_cast<std::size_t>(k % 3)]);
  write_file(dir / "deck.dat", deck_text(deck));
  auto sweep = [&](const std::string& out, const char* jobs, const std::string& faults) {
    testing::Surroundings around;
    if (!faults.empty()) around.env.emplace_back("PYRALD_FAULTS", faults);
    return run_pyrald(dir.path(), {"--sweep", out, "--jobs", jobs, "--vary", "PERM=100:900:2", "deck.dat"}, "", 0,
                      {}, around);
  };
  ASSERT_EQ(sweep("one", "1", "").status, 0);
  ASSERT_EQ(sweep("eight", "8", "").status, 0);
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir / "one")) {
    const std::string n = e.path().filename().string();
    EXPECT_EQ(testing::comparable_file(dir / "one" / n), testing::comparable_file(dir / "eight" / n)) << n;
    ++files;
  }
  EXPECT_EQ(files, 2u + 2u * 131u);  // sweep.csv and run.json, two charts a case
  // Writes: sweep.csv, then the spider and the tornado of each case in turn.
  const std::string full = "write:" + std::to_string(1 + 2 * 129 + 2) + ":ENOSPC";
  const auto stopped_one = sweep("f1", "1", full), stopped_eight = sweep("f8", "8", full);
  EXPECT_EQ(stopped_one.status, 2);
  EXPECT_EQ(testing::unwrapped(stopped_one.err),
            "pyrald: f1/case130-tornado.svg: write failed: No space left on device (sweep chart)\n");
  EXPECT_EQ(stopped_eight.status, 2);
  EXPECT_EQ(testing::unwrapped(stopped_eight.err),
            "pyrald: f8/case130-tornado.svg: write failed: No space left on device (sweep chart)\n");
}

TEST(SweepRun, ErrorsStopTheSweepBeforeItRuns) {
  TempDir dir;
  write_file(dir / "deck.dat", deck_text(three_cases()));
  // The deck is good, so the unknown name is the only reason to stop. Not even the output folder
  // may be left behind.
  auto r = run_pyrald(dir.path(), {"--sweep", "out", "--vary", "PERMX=1:2:3", "deck.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "pyrald: --vary PERMX=1:2:3: 'PERMX' is not an input of the reservoir, fluid or economic records\n"
                   "try 'pyrald --help'\n");
  EXPECT_FALSE(fs::exists(dir / "out"));

  fs::create_directory(dir / "out");
  // The file in the way is a chart of the second case, not the first file of the sweep. That
  // sweep.csv is absent afterwards shows that all names are checked before anything is written.
  write_file(dir / "out/case2-tornado.svg", "mine");
  r = run_pyrald(dir.path(), {"--sweep", "out", "--vary", "PERM=1:2:3", "deck.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("out/case2-tornado.svg: file exists and is not overwritten"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "out/sweep.csv"));
  EXPECT_EQ(read_file(dir / "out/case2-tornado.svg"), "mine");

  // Here the options are good and the deck is not there. The message has to name it.
  r = run_pyrald(dir.path(), {"--sweep", "out2", "--vary", "PERM=1:2:3", "missing.dat"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing.dat"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "out2/sweep.csv"));
}

}  // namespace
}  // namespace pyrald
