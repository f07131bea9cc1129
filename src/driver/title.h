#pragma once
#include "driver/run_state.h"

namespace pyrald {

// New report page: the program banner, then the 80-character title.
void TITLE(RunState& st, const char (&title)[80]);

}  // namespace pyrald
