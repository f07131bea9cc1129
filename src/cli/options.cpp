/*
 * Turns the argument words into RunOptions, or into one line that says why they make no run.
 * parse_options first reads the words: find_option matches an option to its table entry, store
 * writes the value into its field, and the entry goes into 'given'. Only then is the mode picked
 * and each given option held against it, so a mode option may come after the options that depend
 * on it. The helpers that check return a message, empty on success, and the first message ends the
 * work.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "cli/option_table.h"
#include "run/whole_numbers.h"

namespace pyrald {
namespace {

// The entry an argument names, as "--name", its alias, or "--name=VALUE".
const OptionEntry* find_option(const std::string& a) {
  for (const OptionEntry& o : option_table()) {
    if (a == o.name || (!o.alias.empty() && a == o.alias)) return &o;
    // The '=' must stand right after the name, so "--csv=out" matches --csv but "--csvx=out" does
    // not. A switch takes no value: "--force=1" matches nothing and is reported as unknown.
    if (o.kind != ValueKind::None && a.size() > o.name.size() && a.starts_with(o.name) && a[o.name.size()] == '=')
      return &o;
  }
  return nullptr;
}

// I/N: two whole numbers with 1 <= I <= N <= max.
std::string read_shard(const OptionEntry& o, const std::string& text, RunOptions& opts) {
  const std::size_t slash = text.find('/');
  std::uint64_t i = 0, n = 0;
  // N is read first because it is the upper limit for I: "3/4" reads n = 4, then 3 within 1 to 4,
  // while "5/4" fails.
  if (slash == std::string::npos || !read_whole_number(o.name, text.substr(slash + 1), 1, o.max, n).empty() ||
      !read_whole_number(o.name, text.substr(0, slash), 1, n, i).empty())
    return std::string(o.name) + " needs I/N, whole numbers with 1 <= I <= N <= " + std::to_string(o.max) +
           ", not '" + printable(text) + "'";
  opts.shard_index = static_cast<int>(i);
  opts.shard_count = static_cast<int>(n);
  return {};
}

// --npv-rates LIST: percent, comma-separated, each from 0 to 1000, none twice.
std::string read_npv_rates(const OptionEntry& o, const std::string& text, RunOptions& opts) {
  constexpr std::size_t kMaxRates = 20;
  std::vector<double> rates;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    double v = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    // from_chars must use up the whole item, so "8%" and " 8" are refused; an empty item catches
    // "5," and "5,,8". The range is written as a negation so that "nan", which from_chars reads,
    // fails too. Repeats are found by value: 10 and 10.0 are the same rate.
    if (item.empty() || ec != std::errc() || end != item.data() + item.size() || !(v >= 0 && v <= 1000) ||
        std::find(rates.begin(), rates.end(), v) != rates.end() || rates.size() == kMaxRates)
      return std::string(o.name) + " needs percent rates from 0 to 1000, comma-separated, none twice, at most " +
             std::to_string(kMaxRates) + ", not '" + printable(text) + "'";
    rates.push_back(v);
    if (comma == text.size()) break;
    start = comma + 1;
  }
  opts.measures.npv_rates_pct = rates;
  return {};
}

// Stores the option's value into its field; the message when the value does not read.
std::string store(const OptionEntry& o, const std::string& value, RunOptions& opts) {
  std::uint64_t n = 0;
  if (o.kind == ValueKind::Whole) {
    if (std::string e = read_whole_number(o.name, value, o.min, o.max, n); !e.empty()) return e;
  }
  // The switch names every OptionId and has no default, so a compiler can warn when a new one is
  // missing. For the Whole kind n is within the entry's limits by now, and those limits must fit
  // the narrower types it is cast to.
  switch (o.id) {
    case OptionId::Csv: opts.csv_dir = value; break;
    case OptionId::Svg: opts.svg_dir = value; break;
    case OptionId::Html: opts.html_dir = value; break;
    case OptionId::Xlsx: opts.xlsx_file = value; break;
    case OptionId::Force: opts.force = true; break;
    case OptionId::Quiet: opts.quiet = true; break;
    case OptionId::Check: opts.check = true; break;
    case OptionId::Explain: opts.explain = true; break;
    case OptionId::Sweep: opts.sweep_dir = value; break;
    case OptionId::Vary: opts.vary.push_back(value); break;
    case OptionId::MonteCarlo: opts.monte_carlo_dir = value; break;
    case OptionId::Samples: opts.samples = n; break;
    case OptionId::Seed: opts.seed = n; break;
    case OptionId::Dist: opts.dists.push_back(value); break;
    case OptionId::Correlate: opts.correlations.push_back(value); break;
    case OptionId::Jobs: opts.jobs = static_cast<int>(n); break;
    case OptionId::Shard: return read_shard(o, value, opts);
    case OptionId::Merge: opts.merge_dir = value; break;
    case OptionId::Timing:
      if (value != "end" && value != "mid") return "--timing takes end or mid, not '" + printable(value) + "'";
      opts.measures.timing = value == "end" ? FlowTiming::end : FlowTiming::mid;
      break;
    case OptionId::NpvRates: return read_npv_rates(o, value, opts);
    case OptionId::Base: opts.base_case = static_cast<long>(n); break;
    case OptionId::Units:
      if (!parse_unit_system(value, opts.units))
        return "--units takes oilfield or si, not '" + printable(value) + "'";
      break;
    case OptionId::ToKeywords: opts.to_keywords = true; break;
    case OptionId::ToCards: opts.to_cards = true; break;
    case OptionId::Help: opts.help = true; break;
    case OptionId::Version: opts.version = true; break;
  }
  return {};
}

// "--sweep DIR"
std::string with_placeholder(const OptionEntry& o) {
  return o.placeholder.empty() ? std::string(o.name) : std::string(o.name) + " " + std::string(o.placeholder);
}

// Why the mode refuses option o, in one line naming both.
std::string refusal(const ModeEntry& m, const OptionEntry& o) {
  const std::string option(o.name);
  if (!m.only_its_own.empty()) {
    std::string allowed;
    std::vector<std::string_view> names;
    for (const OptionEntry& other : option_table())
      if (!other.picks_mode && (other.modes & in(m.mode))) names.push_back(other.name);
    // Two names give "a and b", three give "a, b and c". The list needs at least one name, or the
    // sentence would end at "but".
    for (std::size_t k = 0; k < names.size(); ++k)
      allowed += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + std::string(names[k]);
    return std::string(m.only_its_own) + " goes with no option but " + allowed;
  }
  if (o.adds == Adds::Files && !m.writes_nothing.empty())
    return std::string(m.option) + " " + std::string(m.writes_nothing) + ": " + option + " does not go with it";
  if (o.adds == Adds::Threads && !m.one_at_a_time.empty())
    return std::string(m.option) + " " + std::string(m.one_at_a_time) + ": " + option + " does not go with it";
  // The plain run has no option name to put here, so it gets the wording below instead.
  if (m.mode != Mode::Plain) return option + " does not go with " + std::string(m.option);
  // In a plain run: where the option does go.
  std::string where;
  // A mode option's 'modes' is the mode it picks, so a shared bit means that o goes with that
  // mode.
  for (const OptionEntry& mode_option : option_table())
    if (mode_option.picks_mode && (o.modes & mode_option.modes))
      where += (where.empty() ? "" : " or ") + with_placeholder(mode_option);
  return option + " goes with " + where;
}

// The mode the arguments pick; the message when they pick two.
std::string pick_mode(const std::vector<const OptionEntry*>& given, Mode& mode) {
  const OptionEntry* picked = nullptr;
  for (const OptionEntry* o : given) {
    if (!o->picks_mode || o == picked) continue;
    if (picked) return std::string(picked->name) + " and " + std::string(o->name) + " do not go together";
    picked = o;
  }
  mode = Mode::Plain;
  // Turns the picked entry's bit back into a Mode. A mode option must have just one bit set, or
  // the last match would win.
  for (const ModeEntry& m : mode_table())
    if (picked && (picked->modes & in(m.mode))) mode = m.mode;
  return {};
}

// The mode's own needs: the option it cannot do without and its file names.
std::string mode_needs(const ModeEntry& m, const std::vector<const OptionEntry*>& given, std::size_t files) {
  if (m.needs_option) {
    bool found = false;
    for (const OptionEntry* o : given) found = found || o->id == m.needed;
    if (!found) return std::string(m.needed_missing);
  }
  // Comes before min_files is looked at, so a mode that asks for its names accepts none at all
  // even when min_files is above zero.
  if (files == 0 && m.files_may_be_asked) return {};
  if (files == 0) return std::string(m.no_files);
  if (files < m.min_files || files > m.max_files) return std::string(m.wrong_files);
  return {};
}

// The option args[i] (and its value, which may be args[i + 1]) into opts;
// the message when it makes no run.
std::string read_option(const std::vector<std::string>& args, std::size_t& i, RunOptions& opts,
                        std::vector<const OptionEntry*>& given) {
  const std::string& a = args[i];
  const OptionEntry* o = find_option(a);
  if (!o) return "unknown option '" + printable(a) + "'";
  const std::string name(o->name);
  std::string value;
  if (o->kind != ValueKind::None) {
    // An argument longer than the name is taken as "name=VALUE", so an alias must not be longer
    // than its option's name. Otherwise the next word is the value, even if it begins with a dash,
    // and ++i keeps the caller's loop from reading it again.
    if (a.size() > name.size()) value = a.substr(name.size() + 1);  // after "name="
    else if (i + 1 < args.size()) value = args[++i];
    if (value.empty()) return "option " + name + " needs a value";
  }
  // Entries are compared by address, so option_table() must give the same storage each time. A
  // repeated switch is accepted and sets its field again, but 'given' still holds it once.
  const bool again = std::find(given.begin(), given.end(), o) != given.end();
  if (again && o->kind != ValueKind::None && o->kind != ValueKind::Repeated) return "option " + name + " given twice";
  if (!again) given.push_back(o);
  return store(*o, value, opts);
}

// Options that need, or exclude, another one.
std::string pairing(const RunOptions& opts) {
  // A base_case or shard_count above 0 stands for "given", which rests on their defaults not being
  // above 0.
  if (opts.base_case > 0 && opts.html_dir.empty())
    return "--base goes with --html: it picks the base case of the HTML page's comparison";
  if (opts.shard_count > 0 && !opts.html_dir.empty())
    return "--html does not go with --shard: a part file has no page (run the study whole for its page)";
  return {};
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, RunOptions& opts, std::string& error) {
  // Drops whatever the caller left in opts. After a false return opts may be partly filled, so
  // only error counts.
  opts = {};
  error.clear();
  std::vector<const OptionEntry*> given;  // in the order given, each once
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty word count as file names. After "--" every word does, a second "--"
    // included.
    if (options_ended || a.empty() || a[0] != '-' || a == "-") opts.files.push_back(a);
    else if (a == "--") options_ended = true;
    else error = read_option(args, i, opts, given);
  }
  if (!error.empty()) return false;
  // Comes after the error check, so --help beside an unknown option still fails, but before the
  // mode checks, so two mode options beside --help are accepted.
  if (opts.help || opts.version) return true;  // they stand alone
  Mode mode = Mode::Plain;
  error = pick_mode(given, mode);
  const ModeEntry& m = mode_entry(mode);
  // If pick_mode failed, mode is still Plain and the loop is skipped. Mode options are passed over
  // because pick_mode has settled them.
  for (std::size_t k = 0; error.empty() && k < given.size(); ++k)
    if (!given[k]->picks_mode && !(given[k]->modes & in(mode))) error = refusal(m, *given[k]);
  if (error.empty()) error = mode_needs(m, given, opts.files.size());
  if (error.empty()) error = pairing(opts);
  return error.empty();
}

}  // namespace pyrald
