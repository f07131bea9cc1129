// What a part file states of the study it is a part of, so that --merge can
// tell the parts of one study from those of another: the program's version,
// the deck's SHA-256 and every option that shapes the study's work, as given.
// Two parts of one study state the same fields, in the same order, alike.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pyrald {

struct StudyIdentity {
  // (name, value) in order; a name may come more than once (one "vary" per --vary).
  std::vector<std::pair<std::string, std::string>> fields;
};

// The deck file's SHA-256 as hex, or "unknown (not a regular file)" for a
// deck read from a FIFO or a device, which cannot be read twice.
std::string deck_digest_of_file(const std::string& path);

StudyIdentity sweep_identity(std::string deck_digest, const std::vector<std::string>& vary);
StudyIdentity monte_carlo_identity(std::string deck_digest, long long samples, std::uint64_t seed,
                                   const std::vector<std::string>& dists,
                                   const std::vector<std::string>& correlations);

}  // namespace pyrald
