/*
 * Passes the start-up call straight to the platform layer and returns its result.
 */
#include "cli/standard_streams.h"

#include "platform/console.h"

namespace pyrald {

bool open_closed_standard_streams() { return platform::prepare_standard_streams(); }

}  // namespace pyrald
