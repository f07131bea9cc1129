// The program banner and a title line, which start the reservoir part and the
// economic part of every case on a page of their own.
#pragma once
#include <cstdint>

#include "io/writer.h"

namespace pyrald {

// New report page on `unit`: the program banner, then the 80-character title.
void TITLE(Writer& writer, int32_t unit, const char (&title)[80]);

}  // namespace pyrald
