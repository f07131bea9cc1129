// The Monte Carlo run for a program that embeds PYRALD (the Python module),
// as --monte-carlo runs it, with its warnings and error handed back as values.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "embed/embedded_outcome.h"
#include "studies/shards.h"

namespace pyrald {

struct MonteCarloRequest {
  std::string deck;  // the deck file
  long long samples = 0;
  uint64_t seed = 0;
  std::vector<std::string> dists;  // NAME=KIND(...) texts
  int jobs = 0;                    // 0: one per core
  SweepShard shard;                // with part set: this part only
  std::vector<std::string> correlations;  // NAME,NAME=RHO texts
};

// The files into dir or, when part is given, the part file's bytes into it.
// With force, the run's files already in dir are replaced, as --force does.
EmbeddedOutcome monte_carlo_embedded(const MonteCarloRequest& request, const std::string& dir, std::string* part,
                                     bool force = false);

// Joins Monte Carlo part files' bytes (name, bytes) into dir as --merge does.
EmbeddedOutcome merge_monte_carlo_embedded(const std::vector<std::pair<std::string, std::string>>& parts,
                                           const std::string& dir, bool force = false);

}  // namespace pyrald
