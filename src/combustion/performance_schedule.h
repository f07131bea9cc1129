// The performance schedule of one combustion pattern and one burn zone.
#pragma once

namespace pyrald {

struct RunState;

// Computes the compressor figures and pattern constants, then steps through
// time from entry 2 until the burned fraction reaches EVMAX (or entry 200),
// and sets NPTS. Expects the schedule cleared and the pattern sized.
void COMB(RunState& st);

}  // namespace pyrald
