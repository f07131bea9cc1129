// What the economic input hands to the analysis, one line per field: the name
// and its values with 9 significant digits (enough to give back the same
// float), each line after a prefix. build/econ_dump prints it for
// tools/econ_reference.f90, which reads the fields up to OVHCST in this order;
// build/econ_input_dump prints it (as ECON lines) for the comparison with
// tools/econ_input_reference.f90, which finds them by name.
#pragma once
#include <cstdio>
#include <utility>

#include "econ_input/cost_factors.h"
#include "records/run_state.h"

namespace pyrald::tools {

inline void print_econ_case_data(const char* prefix, const RunState& st, const CostLevelFactors& fc) {
  const EconData& d = st.econ;
  const EconScalars& s = d.s;
  const EconYearly& y = d.y;
  auto value = [prefix](const char* name, double v) { std::printf("%s%s %.9g\n", prefix, name, v); };
  auto values = [prefix](const char* name, const float* a) {
    std::printf("%s%s", prefix, name);
    for (int k = 0; k < kYears; ++k) std::printf(" %.9g", static_cast<double>(a[k]));
    std::printf("\n");
  };
  value("F1", fc.F1), value("F2", fc.F2), value("F3", fc.F3), value("APIGRV", st.fluid.APIGRV);
  for (auto [name, v] : {std::pair{"NPRJYR", s.NPRJYR}, {"NYRS", s.NYRS}, {"ISTATE", s.ISTATE}, {"IFITOP", s.IFITOP},
                         {"IDISCM", s.IDISCM}, {"IDEPRM", s.IDEPRM}})
    value(name, v);
  value("PCTBOR", s.PCTBOR), value("RATDBT", s.RATDBT), value("IRPAY1", s.IRPAY1), value("IRPAY2", s.IRPAY2);
  value("IBORRW", s.IBORRW);
  for (auto [name, v] : {std::pair{"WCAPMO", s.WCAPMO}, {"STRTUP", s.STRTUP}, {"DISCNT", s.DISCNT}, {"FINFL", s.FINFL},
                         {"ROYRAT", s.ROYRAT}, {"SEVRAT", s.SEVRAT}, {"WPTRAT", s.WPTRAT}, {"FITRAT", s.FITRAT},
                         {"ITCRAT", s.ITCRAT}, {"DEPYRS", s.DEPYRS}, {"SITRAT", s.SITRAT}, {"WPTPHO", s.WPTPHO},
                         {"WPTEND", s.WPTEND}})
    value(name, v);
  for (auto [name, a] :
       {std::pair{"POILL", y.POILL}, {"POILM", y.POILM}, {"POILH", y.POILH}, {"PWTP", y.PWTP}, {"PAIR", y.PAIR},
        {"PGAS", y.PGAS}, {"PKWH", y.PKWH}, {"PWDSP", y.PWDSP}, {"OILPM", y.OILPM}, {"OILPL", y.OILPL},
        {"OILPH", y.OILPH}, {"GASPM", y.GASPM}, {"GASPL", y.GASPL}, {"GASPH", y.GASPH}, {"FOPCM", y.FOPCM},
        {"FOPCL", y.FOPCL}, {"FOPCH", y.FOPCH}, {"VOPCM", y.VOPCM}, {"VOPCL", y.VOPCL}, {"VOPCH", y.VOPCH},
        {"ELECM", y.ELECM}, {"ELECL", y.ELECL}, {"ELECH", y.ELECH}, {"WKOVR", y.WKOVR}, {"TANJM", y.TANJM},
        {"TANJL", y.TANJL}, {"TANJH", y.TANJH}, {"ITNJM", y.ITNJM}, {"ITNJL", y.ITNJL}, {"ITNJH", y.ITNJH},
        {"CWTRTY", y.CWTRTY}, {"CWDSPY", y.CWDSPY}, {"CCMPY", y.CCMPY}, {"CTECHY", y.CTECHY}, {"WPTBY", y.WPTBY},
        {"RELOIL", d.RELOIL}, {"YEARS", st.er.c.YEARS}, {"OVHCST", st.er.c.OVHCST},
        // not read by the analysis reference: the water injected and the pattern volumes
        {"PWTI", y.PWTI}, {"PTOIL", y.PTOIL}, {"PTWTP", y.PTWTP}, {"PTAIR", y.PTAIR}, {"PTWTI", y.PTWTI}})
    values(name, a);
  // What only the report reads: the print option.
  value("IPRTEC", s.IPRTEC);
}

}  // namespace pyrald::tools
