// What the sweep and the Monte Carlo benchmarks share: their deck of ten
// 25-year economic cases with a loan, price records and a capital schedule,
// the reservoir differing from case to case, and the count of cores.
#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace pyrald_bench {

// Writes the deck as dir/deck.dat, its cases titled "<title> CASE 1" to
// "<title> CASE 10", and gives its path.
inline std::string write_ten_case_deck(const std::filesystem::path& dir, const char* title) {
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "deck.dat").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int k = 0; k < 10; ++k) {
    std::fprintf(f, "%s CASE %d\n0 0 0 1\n", title, k + 1);
    std::fprintf(f, "%d 500 0\n%d %d 0.3\n0.7 0 0.3\n25 100 1.05 1.0\n160 8 0 -1 0 0\n", 900 + 50 * k, 15 + k,
                 300 + 40 * k);
    std::fprintf(f, "ECONOMICS OF CASE %d\n", k + 1);
    std::fputs("25 42 8 1 1 1 1 1 0 0 1\n25. 12. 3 8\n0 0 0 0 0 0\n0 0 0 0 0\n3. 100. 0.1\n1 0 1 0\n", f);
    std::fputs("0.1 0.04 0.125 0.046 0.46 0.1 5. 0.06\n0.3 0 0 1985 0\n0 0 0\n0.03 0.04 0.02 0 0 0\n", f);
    std::fputs("10*1. 15*0.\n24 30 36\n15000 18000 21000\n2.5 3 3.5\n0.05 0.06 0.07\n", f);
    std::fputs("1 100000 120000 140000\n1 40000 50000 60000\nEND\n", f);
  }
  std::fclose(f);
  return path;
}

inline int cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace pyrald_bench
