// A merge for the embedding interface: part files' bytes joined into the
// files of the study done in one go, as --merge joins them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "embed/embedded_outcome.h"
#include "studies/part_merge.h"

namespace pyrald {

// The parts (name, bytes) of merge's kind joined into dir. With force, the
// study's files already in dir are replaced, as --force does.
EmbeddedOutcome merge_parts_embedded(PartMerge& merge, const std::vector<std::pair<std::string, std::string>>& parts,
                                     const std::string& dir, bool force);

}  // namespace pyrald
