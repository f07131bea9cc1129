// The reservoir input summary: the case controls and the reservoir description
// as the rest of the case uses them (after defaults and substitutes).
#pragma once

namespace pyrald {

struct RunState;

void OUT1(RunState& st);

}  // namespace pyrald
