// Every option of the command line, declared once: its spelling, its value,
// the modes it goes with and its help. The parser, the --help text, the
// refusals, the manual page's option list and the bash completion all read
// this table, so that an option cannot be known to one and missing from
// another.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "run/whole_numbers.h"

namespace pyrald {

// The ways a run goes. A mode option picks one; without one it is the plain run.
enum class Mode : unsigned { Plain, Check, Explain, Sweep, MonteCarlo, Merge, ToKeywords, ToCards };
inline constexpr std::size_t kModeCount = 8;

using ModeSet = unsigned;
constexpr ModeSet in(Mode m) { return 1u << static_cast<unsigned>(m); }
template <typename... M>
constexpr ModeSet in(Mode m, M... more) {
  return in(m) | in(more...);
}
inline constexpr ModeSet kEveryMode = (1u << kModeCount) - 1;

// What an option's parser stores; one entry per field of RunOptions.
enum class OptionId {
  Csv, Svg, Html, Xlsx, Force, Quiet, Check, Explain, Sweep, Vary, MonteCarlo, Samples, Seed, Dist, Correlate, Jobs, Shard,
  Merge, Timing, NpvRates, Base, Units, ToKeywords, ToCards, Help, Version,
};

enum class ValueKind {
  None,      // a switch: --force
  Text,      // one text: --csv DIR
  Repeated,  // a text that may be given again: --vary ...
  Whole,     // a whole number within [min, max]: --jobs N
  Shard,     // I/N, two whole numbers with 1 <= I <= N <= max
};

// What the option adds to a run, so that a mode that has none of it can
// say why it refuses the option ("--check writes no files").
enum class Adds { Nothing, Files, Threads };

// How the bash completion offers the option's value.
enum class Completion { Nothing, Directory, InputName, Jobs };

// The largest count of parts of a sharded study: more than any job array.
inline constexpr std::uint64_t kMaxShards = 1'000'000ULL;

struct OptionEntry {
  OptionId id = {};
  std::string_view name = {};         // "--jobs"
  std::string_view alias = {};        // "-q", or empty
  ValueKind kind = {};
  std::string_view placeholder = {};  // "N" in "--jobs N"; empty for a switch
  std::uint64_t min = 0, max = 0;     // Whole: the limits; Shard: max is the largest N
  // The modes it goes with. A mode option goes with its own mode; --help
  // and --version stand alone (0): they win over everything else.
  ModeSet modes = 0;
  bool picks_mode = false;  // a mode option: 'modes' names the mode it picks
  Adds adds = Adds::Nothing;
  Completion completion = Completion::Nothing;
  std::string_view help = {};     // one paragraph; the --help text and the manual page wrap it
  std::string_view example = {};  // a command line showing it, or empty
};

// A mode's own needs: its file names, the option it cannot do without, and
// the words that say why it refuses an option.
struct ModeEntry {
  Mode mode = {};
  std::string_view option = {};     // "--check"; empty for the plain run
  bool files_may_be_asked = false;  // no file names at all: they are asked for on the console
  std::size_t min_files = 0, max_files = 0;
  std::string_view no_files = {};     // the message without file names
  std::string_view wrong_files = {};  // the message for any other wrong count
  bool needs_option = false;          // it cannot run without 'needed'
  OptionId needed = OptionId::Help;
  std::string_view needed_missing = {};  // the message without it
  // Why an option that adds files (threads) is refused, "writes no files";
  // empty: the plain "--vary does not go with --check".
  std::string_view writes_nothing = {};
  std::string_view one_at_a_time = {};
  // Not empty: each refusal is "<this> goes with no option but" the options
  // that do go with the mode ("--merge DIR PART_DIR...").
  std::string_view only_its_own = {};
};

// The options in the order of the --help text.
std::span<const OptionEntry> option_table();
// The modes, indexed by Mode.
std::span<const ModeEntry> mode_table();

const OptionEntry& option_entry(OptionId id);
const ModeEntry& mode_entry(Mode mode);

}  // namespace pyrald
