// The program as a user runs it: prompts, files, the case loop, the stop
// message, and the fatal errors that stop a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/run_binary.h"
#include "support/text_records.h"

namespace pyrald {
namespace {

using testing::kNormalStop;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

// A complete reservoir case: title, the six reservoir records.
using testing::reservoir_case;

using testing::pad80;

std::string echo_page(const std::vector<std::string>& records) {
  // Column 1 of every record is carriage control: 10X shows as 9 blanks.
  std::string out = "\f\r\r\n         INPUT DECK ECHO\r\n         ---------------";
  int n = 0;
  for (const std::string& r : records) {
    std::string num = std::to_string(++n);
    out += "\r\n" + std::string(4 - num.size(), ' ') + num + "  " + pad80(r);
  }
  return out;
}

const std::string kBanner =
    "\f\r"
    "\r\n ******************************************"
    "\r\n *                                        *"
    "\r\n *      QUORVEL                           *"
    "\r\n *  PYRALD                                *"
    "\r\n *        (PYRALD - RELEASE 1.4.0)        *"
    "\r\n *           ( APRIL ,1985 )              *"
    "\r\n ******************************************"
    "\r\n"     // the empty record of the banner's final slash
    "\r\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl - start));
    start = nl == std::string::npos ? text.size() : nl + 1;
  }
  return out;
}

TEST(DriverRun, EmptyDeckGivesFinalPageEjectOnly) {
  TempDir dir;
  write_file(dir / "deck.dat", "");
  auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, kNormalStop);
  EXPECT_EQ(read_file(dir / "report.txt"), "\f\r\r\n");
}

TEST(DriverRun, PromptsForFileNamesWithoutArguments) {
  TempDir dir;
  write_file(dir / "deck.dat", "");
  auto r = run_pyrald(dir.path(), {}, "deck.dat   \r\nreport.txt\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "PLEASE ENTER THE INPUT FILE NAME : \r\nPLEASE ENTER THE OUTPUT FILE NAME : \r\n");
  EXPECT_EQ(read_file(dir / "report.txt"), "\f\r\r\n");
}

TEST(DriverRun, EchoesEachCaseOnItsOwnPageThenBannerAndTitle) {
  TempDir dir;
  std::string one = reservoir_case("FIRST CASE"), two = reservoir_case("SECOND CASE");
  write_file(dir / "deck.dat", one + "end of the first case, copied as data\nEND\n" + two + "END\n");
  auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
  // The record is echoed, but no read takes it.
  ASSERT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err,
            "pyrald: deck.dat: warning: record 8 of case 1 was not read: the case asks for no\n"
            "  economics (IECON 0)\n" + kNormalStop);
  std::string report = read_file(dir / "report.txt");

  auto recs1 = lines_of(one);
  recs1.push_back("end of the first case, copied as data");
  recs1.push_back("END");
  std::string first = echo_page(recs1) + kBanner + pad80("FIRST CASE");
  EXPECT_EQ(report.substr(0, first.size()), first);

  auto recs2 = lines_of(two);
  recs2.push_back("END");
  std::string second = echo_page(recs2) + kBanner + pad80("SECOND CASE");
  EXPECT_NE(report.find(second), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 4), "\f\r\r\n");
}

TEST(DriverRun, EndVariants) {
  struct Case {
    const char* name;
    std::string deck;
    std::vector<std::string> titles_run;
    int echo_pages;
    int status;  // 1: deck records were not run (a warning says so)
  };
  const Case cases[] = {
      // Two END records in a row: the second case is empty and ends the run.
      {"double END", reservoir_case("A") + "END\nEND\n" + reservoir_case("B") + "END\n", {"A"}, 2, 1},
      // A last case without END is echoed but not run.
      {"no final END", reservoir_case("A") + "END\n" + reservoir_case("B"), {"A"}, 2, 1},
      // "END" followed by text after a blank still ends the case.
      {"END with text", reservoir_case("A") + "END OF A\n" + reservoir_case("B") + "END\n", {"A", "B"}, 2, 0},
      // "ENDS" does not: the record is left unread (a warning says so).
      {"ENDS", reservoir_case("A") + "ENDS\nEND\n", {"A"}, 1, 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "deck.dat", c.deck);
    auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
    ASSERT_EQ(r.status, c.status) << c.name << r.err;
    std::string report = read_file(dir / "report.txt");
    std::size_t pages = 0;
    for (std::size_t p = report.find("INPUT DECK ECHO"); p != std::string::npos;
         p = report.find("INPUT DECK ECHO", p + 1))
      ++pages;
    EXPECT_EQ(pages, static_cast<std::size_t>(c.echo_pages)) << c.name;
    std::size_t banners = 0;
    for (std::size_t p = report.find("QUORVEL"); p != std::string::npos; p = report.find("QUORVEL", p + 1))
      ++banners;
    EXPECT_EQ(banners, c.titles_run.size()) << c.name;
    for (const std::string& t : c.titles_run)
      EXPECT_NE(report.find("\r\n" + pad80(t)), std::string::npos) << c.name << " " << t;
  }
}

TEST(DriverErrors, FilesThatCannotBeUsed) {
  TempDir dir;
  write_file(dir / "deck.dat", reservoir_case("A") + "END\n");
  write_file(dir / "old.txt", "keep me");

  auto missing = run_pyrald(dir.path(), {"nodeck.dat", "report.txt"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("nodeck.dat"), std::string::npos) << missing.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "report.txt"));

  auto existing = run_pyrald(dir.path(), {"deck.dat", "old.txt"});
  EXPECT_EQ(existing.status, 2);
  EXPECT_NE(existing.err.find("old.txt"), std::string::npos) << existing.err;
  EXPECT_EQ(read_file(dir / "old.txt"), "keep me");


  // A device as the report is written in place (see output_failures_test.cpp).
  auto in_file = run_pyrald(dir.path(), {"deck.dat", "old.txt/report.txt"});
  EXPECT_EQ(in_file.status, 2);

  auto no_dir = run_pyrald(dir.path(), {"deck.dat", "nodir/report.txt"});
  EXPECT_EQ(no_dir.status, 2);
  EXPECT_NE(no_dir.err.find("nodir/report.txt"), std::string::npos) << no_dir.err;

  if (::geteuid() != 0) {  // root writes into any directory
    std::filesystem::create_directory(dir / "ro");
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto ro = run_pyrald(dir.path(), {"deck.dat", "ro/report.txt"});
    EXPECT_EQ(ro.status, 2);
  }

  auto dir_deck = run_pyrald(dir.path(), {".", "report2.txt"});
  EXPECT_EQ(dir_deck.status, 2);

  // A typed name with a NUL in it would otherwise open the file named by its first part.
  auto nul = run_pyrald(dir.path(), {}, std::string("deck.dat\0.x\nreport3.txt\n", 21));
  EXPECT_EQ(nul.status, 2);
  EXPECT_NE(nul.err.find("NUL"), std::string::npos) << nul.err;
  for (const auto& r : {missing, existing, in_file, no_dir, dir_deck, nul}) {
    EXPECT_EQ(r.err.find("NORMAL STOP"), std::string::npos);
    EXPECT_LE(r.err.find('\n'), 80u) << r.err;
  }
}

TEST(DriverErrors, MalformedNumberStopsTheRunAndKeepsTheReport) {
  TempDir dir;
  write_file(dir / "deck.dat", reservoir_case("GOOD") + "END\nBAD\n0 0 0 0\n5OO 500 0\n20 500 .3\nEND\n");
  auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "pyrald: deck.dat record 11: malformed number '5OO' (depth record)\n");
  std::string report = read_file(dir / "report.txt");
  EXPECT_NE(report.find("PATTERN PRODUCTION/INJECTION REPORT"), std::string::npos);  // the first case in full
  EXPECT_NE(report.find("\r\n" + pad80("BAD")), std::string::npos);  // the second case's title
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  EXPECT_EQ(report.find("\f\r\r\n", report.size() - 4), std::string::npos);  // no final page eject

  TempDir short_dir;
  write_file(short_dir / "deck.dat", "SHORT\n0 0 0 0\n1000 500 0\nEND\n");
  auto s = run_pyrald(short_dir.path(), {"deck.dat", "report.txt"});
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.err, "pyrald: deck.dat record 4: end of case, values missing (thickness record)\n");
}

TEST(DriverErrors, FullDiskKeepsWhatWasWritten) {
  // The report reaches the limit first: its lines go out in large blocks, a
  // case's scratch copy stays far below the limit.
  TempDir dir;
  std::string deck;
  for (int k = 0; k < 40; ++k) deck += reservoir_case("CASE " + std::to_string(k)) + "END\n";
  write_file(dir / "deck.dat", deck);
  const long limit = 100000;
  auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"}, "", limit);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("report.txt"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("write failed"), std::string::npos) << r.err;
  std::string report = read_file(dir / "report.txt");
  EXPECT_EQ(report.size(), static_cast<std::size_t>(limit));
  EXPECT_EQ(report.substr(0, 30), "\f\r\r\n         INPUT DECK ECHO\r\n");

  // The scratch copy of one long case reaches it first: that write is
  // reported, and the report still gets what fits.
  TempDir small;
  std::string long_case = reservoir_case("A");
  for (int k = 0; k < 200; ++k) long_case += "filler record " + std::to_string(k) + "\n";
  write_file(small / "deck.dat", long_case + "END\n");
  auto s = run_pyrald(small.path(), {"deck.dat", "report.txt"}, "", 4096);
  EXPECT_EQ(s.status, 2);
  // Named by the deck record being copied and the scratch file's directory.
  EXPECT_EQ(testing::unwrapped(s.err).rfind("pyrald: deck.dat record 208: cannot be copied to the scratch file in ", 0), 0u)
      << s.err;
  EXPECT_NE(testing::unwrapped(s.err).find(": write failed: File too large"), std::string::npos) << s.err;
  report = read_file(small / "report.txt");
  EXPECT_EQ(report.size(), 4096u);
  EXPECT_EQ(report.substr(0, 30), "\f\r\r\n         INPUT DECK ECHO\r\n");
}

TEST(DriverErrors, EndOfInputAtAPromptAndBadArguments) {
  TempDir dir;
  auto r = run_pyrald(dir.path(), {}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("end of input"), std::string::npos) << r.err;
  // A usage error: its cause in one line and where to look, not the whole help.
  const std::pair<std::vector<std::string>, std::string> usage_errors[] = {
      {{"only-one"}, "wrong number of arguments"},
      {{"a", "b", "c", "d"}, "wrong number of arguments"},
      {{"--bogus", "a", "b"}, "unknown option '--bogus'"},
      {{"--csv"}, "option --csv needs a value"},
      {{"--check", "--force", "deck.dat"}, "--check writes no files: --force does not go with it"},
  };
  for (const auto& [args, cause] : usage_errors) {
    auto u = run_pyrald(dir.path(), args);
    EXPECT_EQ(u.status, 2);
    EXPECT_EQ(u.err, "pyrald: " + cause + "\ntry 'pyrald --help'\n");
    EXPECT_EQ(u.out, "");
  }
  auto help = run_pyrald(dir.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage"), std::string::npos);
  auto version = run_pyrald(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "pyrald " PYRALD_VERSION "\n");  // the project version of CMakeLists.txt
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // nothing left behind
}

}  // namespace
}  // namespace pyrald
