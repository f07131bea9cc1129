// Runs every case of a deck in this process and hands each finished case's
// records to a callback: for tests that compare what an export draws or
// writes with the case's own figures.
#pragma once
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/case_loop.h"
#include "run/deck_warnings.h"

namespace pyrald::testing {

inline void run_deck_cases(const std::filesystem::path& deck,
                           const std::function<void(const CaseIdentity&, const RunState&)>& each) {
  auto st = std::make_unique<RunState>();
  st->units.console_out = OutputUnit::discarding("console output");
  st->units.console_in = InputUnit::from_string("console input", "");
  st->units.report = OutputUnit::discarding("report");
  st->units.plot = OutputUnit::discarding("plot");
  st->cc.LUSCR = kScratchUnit;
  st->cc.LUOUT = kReportUnit;
  st->cc.LUPLT = kPlotUnit;
  st->units.deck = InputUnit::open_old(deck.string(), "input deck");
  st->units.scratch = ScratchFile::create();
  DeckWarnings warnings;
  run_cases(*st, warnings, each);
}

// A run state that reads deck from memory, keeps its report in memory
// ("report.txt"), writes no plot file and makes its scratch file in dir.
inline std::unique_ptr<RunState> in_memory_run(const std::filesystem::path& dir, const std::string& deck) {
  auto st = std::make_unique<RunState>();
  st->units.console_out = OutputUnit::discarding("console output");
  st->units.console_in = InputUnit::from_string("console input", "");
  st->units.scratch = ScratchFile::create(dir.string());
  st->units.deck = InputUnit::from_string("deck.dat", deck);
  st->units.report = OutputUnit::in_memory("report.txt", true);
  st->PLTNAM = kNoPlotFile;
  wire_units(st->cc);
  return st;
}

// The decks of examples/, in name order.
inline std::vector<std::filesystem::path> example_decks() {
  std::vector<std::filesystem::path> decks;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(PYRALD_SOURCE_DIR) / "examples"))
    if (e.path().extension() == ".dat") decks.push_back(e.path());
  std::sort(decks.begin(), decks.end());
  return decks;
}

}  // namespace pyrald::testing
