// Runs for a program that embeds PYRALD (the Python module): the files a
// command-line run writes, with its warnings and its error handed back as
// values instead of going to the console. The files are byte for byte those
// of the command line: the same steps run, in the same order.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "embed/embedded_outcome.h"
#include "export/csv_writer.h"
#include "records/unit_system.h"
#include "studies/shards.h"

namespace pyrald {

// The deck: a file, or a text (named 'name' in messages).
struct DeckSource {
  std::string name;
  std::optional<std::string> text;
};

struct EmbeddedRunFiles {
  std::string report, plot;  // must not exist yet; the plot file is created by the first plotted case
  std::string csv_dir, svg_dir;  // empty: no such export
  bool force = false;            // as --force: this run's outputs already there are replaced
  std::string xlsx = {};         // as --xlsx FILE; empty: no workbook
  // The workbook's Inputs sheet (the --explain table of the deck), given by
  // a caller that can explain the deck; none: the workbook has no Inputs sheet.
  std::function<TableCells()> inputs = {};
  UnitSystem units = UnitSystem::oilfield;  // as --units: of the CSV tables and the SVG charts
};

// A plain run: the report, the plot file and the exports asked for.
EmbeddedOutcome run_embedded(const DeckSource& deck, const EmbeddedRunFiles& files);

// A sweep (sweep.csv and the charts into dir) or, with shard count > 1 and
// dir empty, one part of it: then 'part' receives the part file's bytes.
// With force, the sweep's files already in dir are replaced, as --force does.
EmbeddedOutcome sweep_embedded(const DeckSource& deck, const std::vector<std::string>& vary, int jobs,
                               SweepShard shard, const std::string& dir, std::string* part, bool force = false);

// Joins part files' bytes (name, bytes) into dir as --merge does.
EmbeddedOutcome merge_embedded(const std::vector<std::pair<std::string, std::string>>& parts,
                               const std::string& dir, bool force = false);

}  // namespace pyrald
