// The time now, in UTC, as ISO 8601 ("2027-01-05T00:20:31Z"): the time a
// manifest or a page footer says its run started or was written.
#pragma once
#include <string>

namespace pyrald {

std::string utc_now();

}  // namespace pyrald
