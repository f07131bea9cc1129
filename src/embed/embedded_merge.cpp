/*
 * Joins study parts by running merge_parts inside embedded_call, so that a failure comes back in
 * the outcome and the output files are settled by its rules.
 */
#include "embed/embedded_merge.h"

#include "embed/embedded_failure.h"
#include "io/output_files.h"

namespace pyrald {

EmbeddedOutcome merge_parts_embedded(PartMerge& merge, const std::vector<std::pair<std::string, std::string>>& parts,
                                     const std::string& dir, bool force) {
  EmbeddedOutcome out;
  OutputFiles files;
  files.replace(force);
  embedded_call(
      out, files, [&] { out.message = merge_parts(merge, parts, files, dir); }, [](bool) {});
  return out;
}

}  // namespace pyrald
