#include "econ_input/inec.h"

#include <initializer_list>

#include "econ_input/cost_factors.h"
#include "econ_input/econ_checks.h"
#include "econ_input/econ_data_report.h"
#include "econ_input/econ_records.h"
#include "econ_input/pattern_years.h"
#include "econ_input/schedule_builder.h"
#include "econ_input/schedule_reports.h"
#include "econ_input/state_codes.h"
#include "io/title.h"

namespace pyrald {
namespace {

// What this case builds starts from zero; the loan terms too, so that a case
// without a loan record gets their defaults. The scalars and the title keep
// what they hold.
void clear_built_arrays(EconData& e, EconResults& er) {
  EconScalars& s = e.s;
  s.PCTBOR = 0.0f;
  s.RATDBT = 0.0f;
  s.IRPAY1 = 0;
  s.IRPAY2 = 0;
  er.p = {};
  EconYearly& y = e.y;
  for (float* v : {y.POILL, y.POILM, y.POILH, y.PGAS, y.PWTP, y.PAIR, y.PKWH, y.PWTI, y.PWDSP,
                   y.FOPCL, y.FOPCM, y.FOPCH, y.TANJL, y.TANJM, y.TANJH, y.ITNJL, y.ITNJM,
                   y.ITNJH, y.TANPL, y.TANPM, y.TANPH, y.ITNPL, y.ITNPM, y.ITNPH, y.CMPCAP,
                   y.WKOVR, e.RELOIL, e.SECOIL, y.OILPL, y.OILPM, y.OILPH, y.GASPL, y.GASPM,
                   y.GASPH, y.VOPCL, y.VOPCM, y.VOPCH, y.ELECL, y.ELECM, y.ELECH, y.PTOIL,
                   y.PTGAS, y.PTWTP, y.PTAIR, y.PTWTI, y.PATNEW, y.PTKWH, e.PATZON,
                   er.c.OVHCST})
    for (int i = 0; i < kYears; ++i) v[i] = 0.0f;
}

}  // namespace

// carry_econ_input below repeats the steps of this one that leave something
// for the next case: a change to them is made to both (a parallel run checks
// every case's start against the case before, so a difference costs time).
CostLevelFactors INEC(RunState& st, int32_t NPTS) {
  EconData& e = st.econ;
  const int32_t LUOUT = st.cc.LUOUT;
  clear_built_arrays(e, st.er);
  TITLE(st.writer, LUOUT, e.y.ECTITL);

  read_econ_records(st.units.in(st.cc.LUSCR), st, st.input_override);
  pattern_year_volumes(st.sched, NPTS, st.pat.HPCOMP, e.s.NPRJYR, e.y);

  // The cost level follows the price as read (30 when none is given).
  float PBASE = e.y.OILPM[0];
  if (PBASE <= 0.0f) PBASE = 30.0f;
  const CostLevelFactors factors = ECFTR(PBASE, e.s.ISTATE);

  CHEKE(e, st.er.c, st.er.r, st.res.DEPTH, st.fluid.APIGRV, st.pat.PATARE,
        st.units.in(st.cc.LUSCR).check_log());
  after_checks(st.input_override, true);
  // The values the analysis goes on with: the data report prints them (the
  // costs times the cost level), and the state code below only names a state
  // in the report, after the adjustments took the code as the checks left it.
  tell_checked(st.input_override, true);

  // The state code, when not given, may come from the last case's state text.
  STCDE(st.ecin.STTEXT, e.s.ISTATE);
  print_econ_data(st.writer, LUOUT, e, st.ecin.STTEXT, st.res.DEPTH, factors);
  add_new_pattern_overhead(e, st.er.c, factors.F1);
  print_capital_schedules(st.writer, LUOUT, e.y, st.ecin.NTANG, st.ecin.NINTG);

  const ProjectBuild built =
      build_project_years(e, st.er.c, factors, st.res.DEPTH, st.cc.NBZ, st.ecin.NTANG);
  if (e.s.IPRTEC > 0)
    print_schedule_reports(st.writer, LUOUT, e, st.er.c, st.er.r, built, st.res.OOIPTZ, st.cc.NBZ);
  escalate_project_years(e, st.er.c);
  return factors;
}

void carry_econ_input(RunState& st) {
  EconData& e = st.econ;
  clear_built_arrays(e, st.er);
  read_econ_records(st.units.in(st.cc.LUSCR), st, st.input_override);
  CHEKE(e, st.er.c, st.er.r, st.res.DEPTH, st.fluid.APIGRV, st.pat.PATARE,
        st.units.in(st.cc.LUSCR).check_log());
  after_checks(st.input_override, true);
  STCDE(st.ecin.STTEXT, e.s.ISTATE);
  build_carried_scalars(e);
}

}  // namespace pyrald
