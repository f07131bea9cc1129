// What the long-deck rows of the sweep and Monte Carlo benchmarks share: a
// deck of many economic cases (the ten bench cases over and over, each of its
// own number and title) and the copy of a study's output directory that a
// run is set beside (every file read and written again in 128 KiB blocks, as
// cp -r does).
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace pyrald_bench {

// Writes dir/long-deck.dat of 'cases' cases titled "<title> CASE k" and gives its path.
inline std::string write_long_deck(const std::filesystem::path& dir, const char* title, int cases) {
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "long-deck.dat").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int n = 0; n < cases; ++n) {
    const int k = n % 10;
    std::fprintf(f, "%s CASE %d\n0 0 0 1\n", title, n + 1);
    std::fprintf(f, "%d 500 0\n%d %d 0.3\n0.7 0 0.3\n25 100 1.05 1.0\n160 8 0 -1 0 0\n", 900 + 50 * k, 15 + k,
                 300 + 40 * k);
    std::fprintf(f, "ECONOMICS OF CASE %d\n", n + 1);
    std::fputs("25 42 8 1 1 1 1 1 0 0 1\n25. 12. 3 8\n0 0 0 0 0 0\n0 0 0 0 0\n3. 100. 0.1\n1 0 1 0\n", f);
    std::fputs("0.1 0.04 0.125 0.046 0.46 0.1 5. 0.06\n0.3 0 0 1985 0\n0 0 0\n0.03 0.04 0.02 0 0 0\n", f);
    std::fputs("10*1. 15*0.\n24 30 36\n15000 18000 21000\n2.5 3 3.5\n0.05 0.06 0.07\n", f);
    std::fputs("1 100000 120000 140000\n1 40000 50000 60000\nEND\n", f);
  }
  std::fclose(f);
  return path;
}

// Seconds to copy every file of dir to a new directory beside it (removed
// after); false in 'ok' when a file could not be copied.
inline double copy_directory_seconds(const std::filesystem::path& dir, bool& ok) {
  namespace fs = std::filesystem;
  const fs::path to = dir.string() + "-copy";
  fs::remove_all(to);
  std::vector<char> block(128 * 1024);
  ok = true;
  const auto start = std::chrono::steady_clock::now();
  fs::create_directory(to);
  for (const auto& e : fs::directory_iterator(dir)) {
    const int in = ::open(e.path().c_str(), O_RDONLY);
    const int out = ::open((to / e.path().filename()).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ok = ok && in >= 0 && out >= 0;
    for (ssize_t n; in >= 0 && out >= 0 && (n = ::read(in, block.data(), block.size())) > 0;)
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(out, block.data() + done, static_cast<std::size_t>(n - done));
        if (w <= 0) {
          ok = false;
          break;
        }
        done += w;
      }
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(to);
  return s;
}

}  // namespace pyrald_bench
