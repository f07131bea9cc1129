// Reading the run.json a run writes into each of its export directories.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace pyrald::testing {

inline nlohmann::ordered_json read_manifest(const std::filesystem::path& path) {
  return nlohmann::ordered_json::parse(read_file(path));
}

// A file's contents for comparing the outputs of two runs that must write the
// same files: a run.json as the files it lists, and an HTML page without the
// footer's account of the run, since both name the command line and the
// time, which differ between such runs.
inline std::string comparable_file(const std::filesystem::path& path) {
  if (path.filename() == "run.json") {
    // The files it lists, the page's digest and size aside: its footer differs.
    nlohmann::ordered_json files = read_manifest(path).at("files");
    for (auto& f : files)
      if (f.at("name").get<std::string>().ends_with(".html")) f.erase("sha256"), f.erase("size");
    return files.dump(1);
  }
  std::string text = read_file(path);
  if (path.extension() == ".html") {
    const std::size_t at = text.find("<dl class=\"made\">");
    if (at != std::string::npos) text.erase(at, text.find("</dl>", at) + 5 - at);
  }
  return text;
}

}  // namespace pyrald::testing
