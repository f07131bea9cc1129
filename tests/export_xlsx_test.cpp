// The --xlsx workbook's file rules (its cells are read back against the CSV
// files by tools/xlsx_check.py): the library writes it under the export's
// temporary name, which gets the workbook's name only when the run succeeds;
// targets it cannot be written to are refused before anything is created.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "export/xlsx_export.h"
#include "io/fatal.h"
#include "io/output_files.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_pyrald;
using testing::TempDir;
using testing::write_file;

const fs::path kExamples = fs::path(PYRALD_SOURCE_DIR) / "examples";

TEST(WorkbookFile, ANamedExportGetsItsNameOnlyWhenTheRunSucceeds) {
  TempDir dir;
  const std::string target = (dir / "w.xlsx").string();
  write_file(target, "old");
  {
    OutputFiles files;
    files.replace(true);
    files.check_file(target, "workbook");
    const std::string temp = files.create_named_export(target, "workbook");
    EXPECT_EQ(fs::path(temp).parent_path(), dir.path());
    EXPECT_TRUE(fs::path(temp).filename().string().starts_with(".w.xlsx.pyrald-")) << temp;
    write_file(temp, "new");  // as the library writes it, by name
    EXPECT_EQ(read_file(target), "old");
    files.begin_run();
    files.finish();
    EXPECT_EQ(read_file(target), "new");
    EXPECT_FALSE(fs::exists(temp));
  }
  for (bool begun : {false, true}) {
    OutputFiles files;
    files.replace(true);
    const std::string temp = files.create_named_export(target, "workbook");
    write_file(temp, "failed");
    if (begun) files.begin_run();
    files.finish_or_abandon();
    EXPECT_EQ(read_file(target), "new") << begun;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << begun;
  }
  OutputFiles files;  // without --force the old file stays
  EXPECT_THROW(files.create_named_export(target, "workbook"), FatalError);
}

TEST(WorkbookFile, TargetsItCannotBeWrittenToAreRefusedBeforeTheRun) {
  TempDir dir;
  fs::copy_file(kExamples / "economics_two_cases.dat", dir / "deck.dat");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--xlsx", "fifo", "deck.dat", "r.txt"}, "fifo: is a device or a FIFO"},
      {{"--xlsx", "r.txt", "deck.dat", "r.txt"}, "is also the report file"},
      {{"--xlsx", "deck.dat", "--force", "deck.dat", "r.txt"}, "is the input deck"},
      {{"--xlsx", "nodir/w.xlsx", "deck.dat", "r.txt"}, "nodir/w.xlsx: cannot create"},
      {{"--sweep", "s", "--vary", "PERM=1:2:2", "--shard", "1/2", "--xlsx", "w.xlsx", "deck.dat"},
       "--xlsx does not go with --shard"},
  };
  for (const Case& c : cases) {
    const testing::RunResult r = run_pyrald(dir.path(), c.args);
    EXPECT_EQ(r.status, 2) << c.err << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "r.txt")) << c.err;
    EXPECT_FALSE(fs::exists(dir / "s")) << c.err;
  }
}

TEST(WorkbookFile, CashFlowSheetNamesFitASheetName) {
  EXPECT_EQ(cash_flow_sheet_name(3), "Case 3 cash flow");
  EXPECT_LE(cash_flow_sheet_name(LONG_MAX).size(), 31u);
}

}  // namespace
}  // namespace pyrald
