// The CSV export as a user meets it: the files of a run read back against
// its report, refused and created directories, a run stopped by an error.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "io/writer.h"
#include "support/csv_reader.h"
#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::CsvTable;
using testing::kNormalStop;
using testing::parse_csv_table;
using testing::read_file;
using testing::report_records;
using testing::reservoir_case;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

// Reads in single precision. A field without a number gives 0, with no error.
float num(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
// Edits a CSV figure as the report prints it, w characters wide with d decimals, so that the tests
// can compare text with text instead of using tolerances.
std::string F(const std::string& s, int w, int d) { return edit_real(num(s), w, d); }

// Finds want at or after 'at'; moves 'at' past it.
bool find_record(const std::vector<std::string>& recs, std::size_t& at, const std::string& want) {
  // The whole record must be equal, blanks included. Successive calls share the position, so
  // records must come in the order asked for. A miss leaves it at the end, and later searches from
  // there fail too.
  for (; at < recs.size(); ++at)
    if (recs[at] == want) {
      ++at;
      return true;
    }
  return false;
}

bool find_containing(const std::vector<std::string>& recs, std::size_t& at, const std::string& part) {
  // The same forward search for a part of a record, for headings and labels whose remaining text
  // the test does not rebuild.
  for (; at < recs.size(); ++at)
    if (recs[at].find(part) != std::string::npos) {
      ++at;
      return true;
    }
  return false;
}

TEST(CsvRun, EveryFigureOfTheExampleDeckMatchesItsReport) {
  TempDir dir;
  fs::copy_file(fs::path(PYRALD_SOURCE_DIR) / "examples/reservoir.dat", dir / "deck.dat");
  // The run without the option comes first and is the measure for the second: same deck, another
  // report name, so both reports remain for the comparison.
  auto plain = run_pyrald(dir.path(), {"deck.dat", "plain.txt"});
  auto r = run_pyrald(dir.path(), {"--csv", "out/csv", "deck.dat", "report.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Not a byte of the report or the console text changes.
  EXPECT_EQ(r.err, plain.err);
  EXPECT_EQ(r.out, plain.out);
  testing::expect_same_bytes(read_file(dir / "report.txt"), read_file(dir / "plain.txt"), "report");

  const auto recs = report_records(read_file(dir / "report.txt"));
  CsvTable summary = parse_csv_table(read_file(dir / "out/csv/summary.csv"));
  CsvTable pattern = parse_csv_table(read_file(dir / "out/csv/pattern.csv"));
  ASSERT_EQ(summary.rows.size(), 5u);

  // Both positions run on through all the cases and are never set back: one through the report's
  // records, the other through the rows of pattern.csv. The tables must therefore list cases and
  // entries in the report's order.
  std::size_t at = 0, prow = 0;
  bool some_incomplete = false, some_recovery_table = false;
  for (auto& s : summary.rows) {
    ASSERT_TRUE(find_record(recs, at, testing::pad80(s["title"]))) << s["title"];
    struct Line {
      const char* label;
      const char* column;
      int d;
    };
    // In the order of the report, since the search only goes forward: swapping two lines here
    // fails even when the figures agree. The dots belong to the label, as the figure must follow
    // them directly in its ten characters.
    const Line lines[] = {
        {"INJECTION PRESSURE ................", "injection_pressure_psia", 1},
        {"AIR INJECTION RATE ................", "air_inj_rate_mscf_d", 1},
        {"AIR REQUIREMENT ...................", "air_requirement_mscf_ft3", 4},
        {"AIR / FUEL RATIO ..................", "air_fuel_ratio_mscf_stb", 1},
        {"WATER / AIR RATIO .................", "water_air_ratio_stb_mscf", 1},
        {"MAXIMUM VOLUME SWEPT ..............", "max_volume_swept_frac", 4},
        {"DISCHARGE PRESSURE ................", "discharge_pressure_psia", 1},
        {"COMPRESSOR HORSEPOWER .............", "compressor_hp", 1},
        {"INITIAL OIL IN PLACE/BURN ZONE ....", "ooip_burn_zone_mstb", 1},
        {"PATTERN AREA ......................", "pattern_area_acres", 2},
        {"OIL RECOVERY ......................", "oil_recovery_frac", 4},
    };
    for (const Line& l : lines)
      EXPECT_TRUE(find_containing(recs, at, l.label + F(s[l.column], 10, l.d))) << s["case"] << " " << l.label;

    // The number of rows this case has in pattern.csv. A case with incomplete input must have
    // none, and a complete one at least one.
    const int n = std::atoi(s["schedule_entries"].c_str());
    some_incomplete |= s["input_complete"] == "false";
    EXPECT_EQ(s["input_complete"] == "false", n == 0);
    // The recovery table, when printed, holds the cumulative series.
    std::size_t rec_at = at, prod_at = at;
    ASSERT_TRUE(find_containing(recs, prod_at, "PATTERN PRODUCTION/INJECTION REPORT"));
    // The search does not stop at the end of the case. Where a case has no recovery table it may
    // find a later case's, so a heading counts only if it comes before this case's production
    // heading.
    const bool recovery = find_containing(recs, rec_at, "COMBUSTION PATTERN RECOVERY REPORT") && rec_at < prod_at;
    some_recovery_table |= recovery;
    for (int i = 0; i < n; ++i, ++prow) {
      ASSERT_LT(prow, pattern.rows.size());
      auto& p = pattern.rows[prow];
      EXPECT_EQ(p["case"], s["case"]);
      EXPECT_EQ(p["title"], s["title"]);
      EXPECT_EQ(p["entry"], std::to_string(i + 1));
      if (recovery) {
        // The literal blanks between the fields are part of the record: since whole records are
        // compared, one width or blank amiss is enough for no match.
        const std::string line = edit_integer(i + 1, 3) + F(p["time_yr"], 7, 2) + F(p["oil_rate_stb_d"], 9, 1) +
                                 F(p["cum_oil_prod_mstb"], 10, 0) + " " + F(p["cum_waste_gas_prod_mmscf"], 10, 0) +
                                 F(p["cum_water_prod_mstb"], 10, 0) + F(p["cum_air_inj_mmscf"], 9, 0) + " " +
                                 F(p["cum_water_inj_mstb"], 10, 0) + F(p["cum_air_oil_ratio_mscf_stb"], 10, 2) +
                                 " " + F(p["volume_burned_frac"], 10, 4) + " " + F(p["oil_recovery_frac"], 10, 4);
        EXPECT_TRUE(find_record(recs, rec_at, line)) << line;
      }
      const std::string line = edit_integer(i + 1, 3) + F(p["time_yr"], 8, 2) + F(p["oil_rate_stb_d"], 9, 1) +
                               F(p["waste_gas_rate_mscf_d"], 10, 1) + " " + F(p["water_prod_rate_stb_d"], 10, 1) +
                               F(p["air_inj_rate_mscf_d"], 10, 1) + F(p["water_inj_rate_stb_d"], 9, 1) + "  " +
                               F(p["cum_oil_prod_mstb"], 9, 1) + "  " + F(p["oil_recovery_frac"], 9, 4) +
                               "  ";  // the 2X before the first field without a value
      EXPECT_TRUE(find_record(recs, prod_at, line)) << line;
    }
    // The next case's title is looked for after the last production line of this one, so that an
    // equal title further up cannot be taken for it.
    at = prod_at;
  }
  // No row of pattern.csv may be left that belongs to no entry of the report.
  EXPECT_EQ(prow, pattern.rows.size());
  EXPECT_TRUE(some_incomplete);
  EXPECT_TRUE(some_recovery_table);
  // No economic case in this deck: the yearly tables hold their headers only.
  EXPECT_EQ(read_file(dir / "out/csv/cashflow.csv").find("\r\n") + 2, read_file(dir / "out/csv/cashflow.csv").size());
  // The first line end must also be the end of the file; 2 is the length of CR LF. In an empty
  // file npos + 2 wraps round to 1, which is not its size of 0, so it fails as well.
  EXPECT_EQ(read_file(dir / "out/csv/project.csv").find("\r\n") + 2, read_file(dir / "out/csv/project.csv").size());
}

TEST(CsvRun, TitlesSurviveAsTheyStand) {
  TempDir dir;
  // Leading and double blanks, quotes, commas and a semicolon, and a title of nothing at all: each
  // must come back from the CSV reader unchanged.
  const std::string titles[] = {"  \"QUOTED\", TITLE; WITH  COMMAS,", "", "A,B\"C"};
  std::string deck;
  for (const std::string& t : titles) deck += reservoir_case(t) + "END\n";
  write_file(dir / "deck.dat", deck);
  auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt", "--csv", "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  CsvTable t = parse_csv_table(read_file(dir / "out/summary.csv"));
  ASSERT_EQ(t.rows.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(t.rows[k]["case"], std::to_string(k + 1));
    EXPECT_EQ(t.rows[k]["title"], titles[k]);  // the record's padding blanks are not part of it
  }
}

TEST(CsvRun, ExistingCsvFilesAreRefusedBeforeAnythingRuns) {
  TempDir dir;
  write_file(dir / "deck.dat", reservoir_case("A") + "END\n");
  fs::create_directory(dir / "out");
  // One file with a table's name is enough to refuse the run, while other.csv bears no such name
  // and must not matter.
  write_file(dir / "out/cashflow.csv", "mine\r\n");
  write_file(dir / "out/other.csv", "mine too\r\n");
  auto r = run_pyrald(dir.path(), {"--csv", "out", "deck.dat", "report.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "pyrald: out/cashflow.csv: file exists and is not overwritten (CSV file)\n");
  // Neither the report nor another table may exist after the refusal, and the file in the way
  // keeps its content.
  EXPECT_FALSE(fs::exists(dir / "report.txt"));
  EXPECT_FALSE(fs::exists(dir / "out/pattern.csv"));
  EXPECT_EQ(read_file(dir / "out/cashflow.csv"), "mine\r\n");

  // Here the name given for the directory is that of a plain file, which has a message of its own.
  write_file(dir / "afile", "");
  auto f = run_pyrald(dir.path(), {"--csv", "afile", "deck.dat", "report.txt"});
  EXPECT_EQ(f.status, 2);
  EXPECT_EQ(f.err, "pyrald: afile: is not a directory (CSV directory)\n");
  EXPECT_FALSE(fs::exists(dir / "report.txt"));

  // Other files in the directory are no obstacle.
  fs::remove(dir / "out/cashflow.csv");
  auto ok = run_pyrald(dir.path(), {"--csv", "out", "deck.dat", "report.txt"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(read_file(dir / "out/other.csv"), "mine too\r\n");
}

// The tables are the whole run's or none: a fatal error in the third case
// leaves no table (and no directory) where there was none, and under --force
// the old tables as they were; the report keeps the cases before the error.
TEST(CsvRun, AFatalErrorLeavesNoTableAndTheOldOnesStand) {
  TempDir dir;
  // The third case's depth begins with a 5 and two letters O, not zeros. Records are counted from
  // the start of the deck: the two good cases take 16 with their END lines, BAD is 17, the zeros
  // 18 and the faulty one 19. A change in the length of reservoir_case changes the number in the
  // message.
  write_file(dir / "deck.dat",
             reservoir_case("GOOD") + "END\n" + reservoir_case("ALSO GOOD") + "END\nBAD\n0 0 0 0\n5OO 500 0\nEND\n");
  auto r = run_pyrald(dir.path(), {"--csv", "out", "deck.dat", "report.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "pyrald: deck.dat record 19: malformed number '5OO' (depth record)\n");
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_NE(read_file(dir / "report.txt").find("ALSO GOOD"), std::string::npos);

  fs::create_directory(dir / "old");
  // Recognisable content under a table's name: had the failed run replaced the file, even with an
  // empty one, the comparison below would show it.
  write_file(dir / "old/summary.csv", "old summary\r\n");
  auto forced = run_pyrald(dir.path(), {"--force", "--csv", "old", "deck.dat", "report.txt"});
  EXPECT_EQ(forced.status, 2);
  EXPECT_EQ(read_file(dir / "old/summary.csv"), "old summary\r\n");
  // The listing shows more than the old file's content does: no other table and no temporary file
  // may be left beside it.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir / "old")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"summary.csv"});
}

}  // namespace
}  // namespace pyrald
