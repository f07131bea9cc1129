// Runs a deck through the program as a user would and compares its whole
// report, byte for byte, with a golden file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "golden_file.h"
#include "run_binary.h"
#include "text_records.h"

namespace pyrald::testing {

// The deck runs to a normal stop (with the warnings given, status 1 when there
// are any), and its report is the golden file's bytes; so is its plot file
// when a plot golden is named.
inline void expect_golden_report(const std::filesystem::path& deck, const std::filesystem::path& golden,
                                 const std::filesystem::path& plot_golden = {}, const std::string& warnings = "") {
  TempDir dir;
  std::filesystem::copy_file(deck, dir / "deck.dat");
  std::vector<std::string> args = {"deck.dat", "report.txt"};
  if (!plot_golden.empty()) args.push_back("plot.txt");
  auto r = run_pyrald(dir.path(), args);
  EXPECT_EQ(r.status, warnings.empty() ? 0 : 1) << r.err;
  EXPECT_EQ(r.err, warnings + kNormalStop);
  expect_golden_bytes(read_file(dir / "report.txt"), golden);
  if (!plot_golden.empty()) expect_golden_bytes(read_file(dir / "plot.txt"), plot_golden);
}

}  // namespace pyrald::testing
