#include "records/run_state.h"

namespace pyrald {

void clear_case_state(RunState& st) {
  st.cc.NPTS = 0;
  st.cc.IERR = 0;
  // The pattern scalars go with the schedule, so that a case whose input was
  // incomplete reports zeros rather than the last case's pattern.
  st.pat = {};
  st.sched = {};
  st.econ.y = {};
  st.er.p = {};
  st.er.c = {};
}

}  // namespace pyrald
