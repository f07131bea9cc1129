// Year counts shared by the economic analysis steps (the whole-number power
// they use is integer_power, beside the extended-precision check).
#pragma once
#include <cstdint>

#include "records/econ_data.h"
#include "records/extended_precision.h"

namespace pyrald {

// A year count as a loop bound over the 50-entry yearly tables: a count
// outside 0 to 50 (the economic input does not bound NPRJYR) runs the
// entries that exist.
inline int year_count(int32_t n) { return n < 0 ? 0 : n > kYears ? kYears : n; }

}  // namespace pyrald
