// What the user asked a run to do beyond the report: the file names and the
// options, as the command line (or the Python module) gave them. Options never
// change a byte of the report, the plot file or the console text of a run
// without them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "econ_analysis/standard_measures.h"
#include "records/unit_system.h"

namespace pyrald {

struct RunOptions {
  // DECK REPORT [PLOT]; empty when the names are asked for on the console.
  std::vector<std::string> files;
  bool help = false;
  bool version = false;
  std::string csv_dir;  // --csv DIR: tidy CSV tables of every case; empty: none
  bool quiet = false;   // --quiet: no progress line on a terminal
  bool force = false;   // --force: replace this run's existing outputs (never the deck)
  std::string svg_dir;  // --svg DIR: SVG plots of every economic case; empty: none
  std::string html_dir;  // --html DIR: one self-contained index.html of every case; empty: none
  long base_case = 0;    // --base N: the page's base case of its comparison; 0: the first economic case
  std::string xlsx_file;  // --xlsx FILE: one workbook of the results (also of a study); empty: none
  bool check = false;   // --check: list the deck's problems, run nothing (files = DECK only)
  bool explain = false; // --explain: list every field as read and used (files = DECK only; --csv allowed)
  // --sweep DIR: rerun every case with each --vary input over its values,
  // no report (files = DECK only); results in DIR.
  std::string sweep_dir;
  std::vector<std::string> vary;  // the --vary texts, NAME=FROM:TO:N, as given
  int jobs = 0;                   // --jobs N: runs at a time; 0: one per core
  // --monte-carlo DIR: every economic case sampled --samples N times with
  // its uncertain inputs drawn (files = DECK only); results in DIR. The
  // numbers are checked on the command line; the --dist texts when the run
  // starts, as the --vary texts are.
  std::string monte_carlo_dir;
  std::uint64_t samples = 0;       // --samples N, 1 to kMaxSamples; 0: not given
  std::uint64_t seed = 0;          // --seed S; default 0
  std::vector<std::string> dists;  // the --dist texts, NAME=KIND(...), as given
  std::vector<std::string> correlations;  // the --correlate texts, NAME,NAME=RHO, as given
  // --shard I/N with --sweep or --monte-carlo: only the I-th of N equal parts of the runs,
  // written as a part file; 0/0 when not given.
  int shard_index = 0, shard_count = 0;
  // --timing, --npv-rates: the conventions of the standard measures of the tables.
  MeasureSettings measures;
  // --units: the units of the CSV tables, the SVG charts and the HTML page
  // (never of the report or the plot file).
  UnitSystem units = UnitSystem::oilfield;
  std::string merge_dir;  // --merge DIR PART_DIR...: join part files (files = PART_DIRs) into DIR
  // The command line as given ("pyrald" and the arguments), for the run's
  // manifests (run.json); empty when the run was not started from one.
  std::vector<std::string> command_line;
  bool to_keywords = false;  // --to-keywords DECK [OUT]: the keyword form of the deck (files = DECK [OUT])
  bool to_cards = false;     // --to-cards DECK.toml [OUT]: the card form of a keyword deck
};

}  // namespace pyrald
