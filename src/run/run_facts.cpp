/*
 * Builds an ordered JSON object of what a run was asked to do, and flattens it to text lines for a
 * page. Keys come out in the order they are inserted here, in both forms. Options at their unset
 * value are left out, except that a Monte Carlo run states its seed even when it is 0.
 */
#include "run/run_facts.h"

#include "io/program_version.h"
#include "io/sha256.h"
#include "io/utc_time.h"

namespace pyrald {

nlohmann::ordered_json run_facts(const RunOptions& opts, const std::string& deck,
                                 std::optional<std::string_view> deck_text) {
  nlohmann::ordered_json facts = nlohmann::ordered_json::object();
  facts["program"] = program_version();
  facts["started_utc"] = utc_now();
  if (!opts.command_line.empty()) facts["command_line"] = opts.command_line;
  if (!deck.empty()) {
    // A deck read from a FIFO or a device has no digest: it cannot be read twice.
    std::string digest;
    // A deck given as text is hashed from memory, and the comma expression then yields true.
    // Otherwise the file is read, and a false result turns sha256 into null, so the key is present
    // either way.
    const bool known = deck_text ? (digest = sha256_hex(*deck_text), true) : file_sha256_hex(deck, digest);
    facts["deck"] = {{"path", deck}, {"sha256", known ? nlohmann::ordered_json(digest) : nlohmann::ordered_json()}};
  }
  nlohmann::ordered_json options = nlohmann::ordered_json::object();
  auto text = [&](const char* name, const std::string& v) {
    if (!v.empty()) options[name] = v;
  };
  if (opts.explain) options["explain"] = true;
  text("csv", opts.csv_dir);
  text("svg", opts.svg_dir);
  text("html", opts.html_dir);
  if (opts.base_case > 0) options["base"] = opts.base_case;
  text("xlsx", opts.xlsx_file);
  text("sweep", opts.sweep_dir);
  if (!opts.vary.empty()) options["vary"] = opts.vary;
  text("monte_carlo", opts.monte_carlo_dir);
  if (opts.samples > 0) options["samples"] = opts.samples;
  // Tested on the directory, not the seed, because 0 is a valid seed. The copy at the top level
  // gets a line of its own in run_facts_text.
  if (!opts.monte_carlo_dir.empty()) {
    options["seed"] = opts.seed;
    facts["seed"] = opts.seed;
  }
  if (!opts.dists.empty()) options["dist"] = opts.dists;
  if (!opts.correlations.empty()) options["correlate"] = opts.correlations;
  // Index 2 of count 8 is written as "2/8".
  if (opts.shard_count > 0) options["shard"] = std::to_string(opts.shard_index) + "/" + std::to_string(opts.shard_count);
  text("merge", opts.merge_dir);
  if (opts.jobs > 0) options["jobs"] = opts.jobs;
  // Only when asked: the manifests of a run in oilfield units stay as they were.
  if (opts.units != UnitSystem::oilfield) options["units"] = std::string(unit_system_name(opts.units));
  if (opts.force) options["force"] = true;
  if (opts.quiet) options["quiet"] = true;
  facts["options"] = std::move(options);
  return facts;
}

std::string run_facts_text(const nlohmann::ordered_json& facts) {
  std::string out;
  // Strings go out without JSON quotes. Other values use dump() without indentation, which keeps
  // arrays and objects on one line, such as options: {"jobs":4}.
  for (const auto& [name, value] : facts.items())
    out += name + ": " + (value.is_string() ? value.get<std::string>() : value.dump()) + "\n";
  return out;
}

}  // namespace pyrald
