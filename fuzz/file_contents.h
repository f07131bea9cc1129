// What the harnesses that run whole decks read back of the files a run left:
// a file's bytes, empty when it is not there.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

inline std::string file_contents(const std::string& path) {
  std::string out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}
