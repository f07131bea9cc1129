// The standard descriptors 0, 1 and 2 at start-up.
#pragma once

namespace pyrald {

// Opens each of the descriptors 0, 1 and 2 that is closed on the null device,
// so that the first file the run opens cannot take its place: the prompts
// would go into that file, or the answers be read from it. False when the
// null device cannot be opened. On Windows the three are set to binary, so
// that a report piped or redirected has the bytes of the report file.
bool open_closed_standard_streams();

}  // namespace pyrald
