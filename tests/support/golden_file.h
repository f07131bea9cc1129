// Golden files: bytes a test compares with a file under tests/golden. With
// PYRALD_UPDATE_GOLDEN=1 in the environment every golden comparison first
// writes what the program gave into its file (reports and plots alike), so a
// deliberate change of a layout is taken over in one run; the cross-checks
// (ctest -L crosscheck) are then what shows the new files right.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_binary.h"
#include "text_records.h"

namespace pyrald::testing {

inline bool updating_golden_files() {
  const char* v = std::getenv("PYRALD_UPDATE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

// got is the golden file's bytes (the file is rewritten first when updating).
inline void expect_golden_bytes(const std::string& got, const std::filesystem::path& golden) {
  if (updating_golden_files()) {
    std::ofstream out(golden, std::ios::binary | std::ios::trunc);
    out << got;
    ASSERT_TRUE(out.good()) << "cannot write " << golden;
  }
  const std::string want = read_file(golden);
  ASSERT_FALSE(want.empty()) << "missing or empty " << golden;
  expect_same_bytes(got, want, golden.filename().string());
}

}  // namespace pyrald::testing
