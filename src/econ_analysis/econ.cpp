/*
 * Runs one case through the analysis in a fixed order. The mean-value table is printed while the
 * streams are still in dollars, and the rescaling to MM$ then happens once. The discounting pass
 * and the rate of return both work on the yearly cash flows, so they come last.
 */
#include "econ_analysis/econ.h"

#include "econ_analysis/dcfror.h"
#include "econ_analysis/discounting.h"
#include "econ_analysis/mean_value_table.h"
#include "econ_analysis/project_streams.h"
#include "econ_analysis/yearly_pass.h"

namespace pyrald {

void ECON(Writer& w, int32_t unit, EconData& ed, EconResults& er, float APIGRV, float PRCMLT, float F1, float F2,
          float F3) {
  set_up_project_streams(ed, er, PRCMLT, F2, F3);
  set_up_standard_deviations(ed, er);
  if (ed.s.IPRTEC > 1) write_mean_value_table(w, unit, ed, er);
  rescale_to_millions(ed, er);
  run_yearly_pass(ed, er, APIGRV, F1, F3);
  run_discounting_pass(ed, er);
  ResultScalars& r = er.r;
  DCFROR(w, unit, ed.s.NYRS, ed.s.IPRTEC, ed.s.IDISCM, er.c.STRTMM, er.c.ATCF, ed.s.FINFL, ed.s.DISCNT, er.p,
         r.RORPCT, r.INVEFF);
  if (r.RORPCT > 1000.0f) r.RORPCT = 999.0f;  // the code 1000 itself stays
}

}  // namespace pyrald
