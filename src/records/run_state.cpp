#include "records/run_state.h"

namespace pyrald {

void clear_case_state(RunState& st) {
  st.cc.NPTS = 0;
  st.cc.IERR = 0;
  st.pat = {};
  st.sched = {};
  st.econ.y = {};
  st.er.p = {};
  st.er.c = {};
}

}  // namespace pyrald
