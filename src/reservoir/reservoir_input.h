// The reservoir input step of a case: reads the controls and the reservoir
// records from the case's scratch copy, opens the plot file the first time a
// case asks for plots, checks and prints the input and sets IERR.
#pragma once

namespace pyrald {

struct RunState;

// After it, IERR is 0 when the input is complete and 1 otherwise.
void INPUT(RunState& st);

}  // namespace pyrald
