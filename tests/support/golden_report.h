// Runs a deck through the program as a user would and compares its whole
// report, byte for byte, with a golden file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_binary.h"
#include "text_records.h"

namespace pyrald::testing {

// The deck runs to a normal stop (with the warnings given, status 1 when there
// are any), and its report is the golden file's bytes.
inline void expect_golden_report(const std::filesystem::path& deck, const std::filesystem::path& golden,
                                 const std::string& warnings = "") {
  TempDir dir;
  std::filesystem::copy_file(deck, dir / "deck.dat");
  auto r = run_pyrald(dir.path(), {"deck.dat", "report.txt"});
  EXPECT_EQ(r.status, warnings.empty() ? 0 : 1) << r.err;
  EXPECT_EQ(r.err, warnings + kNormalStop);
  const std::string want = read_file(golden);
  ASSERT_FALSE(want.empty()) << golden;
  expect_same_bytes(read_file(dir / "report.txt"), want, golden.filename().string());
}

}  // namespace pyrald::testing
