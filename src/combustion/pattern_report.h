// The pattern reports: the pattern summary, the optional recovery table and
// the production/injection table, all for one pattern and one burn zone.
#pragma once

namespace pyrald {

struct RunState;

// Printed for every case; a case that did not run the model gets its headings
// with no rows.
void OUTR(RunState& st);

}  // namespace pyrald
