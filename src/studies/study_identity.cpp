/*
 * Builds the ordered name and value fields that identify a study. Both kinds begin with the
 * version and deck digest from common, then add their own options, one field for each item of a
 * list. The merge compares fields by position, so a changed order here makes new part files differ
 * from ones already written.
 */
#include "studies/study_identity.h"

#include "io/program_version.h"
#include "io/sha256.h"

namespace pyrald {
namespace {

StudyIdentity common(std::string deck_digest) {
  StudyIdentity id;
  id.fields.emplace_back("version", program_version());
  id.fields.emplace_back("deck_sha256", std::move(deck_digest));
  return id;
}

}  // namespace

std::string deck_digest_of_file(const std::string& path) {
  std::string hex;
  // A false return yields a fixed text in place of the digest, not an error.
  return file_sha256_hex(path, hex) ? hex : "unknown (not a regular file)";
}

StudyIdentity sweep_identity(std::string deck_digest, const std::vector<std::string>& vary) {
  StudyIdentity id = common(std::move(deck_digest));
  for (const std::string& v : vary) id.fields.emplace_back("vary", v);
  return id;
}

StudyIdentity monte_carlo_identity(std::string deck_digest, long long samples, std::uint64_t seed,
                                   const std::vector<std::string>& dists,
                                   const std::vector<std::string>& correlations) {
  StudyIdentity id = common(std::move(deck_digest));
  id.fields.emplace_back("samples", std::to_string(samples));
  id.fields.emplace_back("seed", std::to_string(seed));
  for (const std::string& d : dists) id.fields.emplace_back("dist", d);
  for (const std::string& c : correlations) id.fields.emplace_back("correlate", c);
  return id;
}

}  // namespace pyrald
