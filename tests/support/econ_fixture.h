// Economic case data filled by hand as the economic input stage leaves it
// (after the checks and the schedule builder): volumes in barrels and MCF,
// prices per unit, costs and capital in dollars, the cash-flow table's
// calendar years and overhead base. Tests change what they look at.
#pragma once
#include <memory>

#include "econ_analysis/econ.h"
#include "econ_analysis/econ_report.h"
#include "io/units.h"
#include "io/writer.h"
#include "records/econ_data.h"
#include "records/econ_results.h"

namespace pyrald::testing {

// The records of the analysis with an in-memory report.
struct EconBench {
  Units units;
  Writer writer{units};
  EconData ed;
  EconResults er;
  float APIGRV = 30.0f;
  float F1 = 1.0f, F2 = 1.0f, F3 = 1.0f;

  EconBench() { units.report = OutputUnit::in_memory("report", true); }

  void econ() { ECON(writer, kReportUnit, ed, er, APIGRV, 1.0f, F1, F2, F3); }
  void oute() { OUTE(writer, kReportUnit, ed, er); }
  std::string report() { return units.report->contents(); }
};

// A steady project of `years` years starting in 1985: 100,000 bbl of oil a
// year (low and high 10 % off), 30 $/bbl, water, air and energy, the default
// unit costs, 1 MM$ of tangible and 0.5 MM$ of intangible capital in year 1,
// no escalation, 10 % discount rate, no inflation, no taxes, no loan.
inline std::unique_ptr<EconBench> steady_project(int years) {
  auto b = std::make_unique<EconBench>();
  EconScalars& s = b->ed.s;
  s.NPRJYR = years;
  s.NYRS = years;
  s.IPRTEC = 0;
  s.ISTATE = 53;
  s.IFITOP = 0;
  s.IDISCM = 0;
  s.IDEPRM = 0;
  s.DEPYRS = 5;
  s.PCTBOR = 20;
  s.RATDBT = 15;
  s.IRPAY1 = 1;
  s.IRPAY2 = 5;
  s.IBORRW = 0;
  s.WCAPMO = 0;
  s.OILUNC = 0.1f;
  s.STRTUP = 0;
  s.DISCNT = 0.1f;
  s.FINFL = 0;
  s.WPTPHO = 1991;
  s.WPTEND = 1993;
  s.STRTDT = 1985;
  s.WPTBAS = 23.07f;
  EconYearly& y = b->ed.y;
  CashFlowTable& c = b->er.c;
  for (int k = 0; k < years && k < kYears; ++k) {
    y.POILM[k] = 100000;
    y.POILL[k] = 90000;
    y.POILH[k] = 110000;
    y.PWTP[k] = 200000;
    y.PWTI[k] = 50000;
    y.PWDSP[k] = 150000;
    y.PAIR[k] = 1000000;
    y.PGAS[k] = 900000;
    y.PKWH[k] = 2000000;
    y.OILPM[k] = 30;
    y.OILPL[k] = 24;
    y.OILPH[k] = 36;
    y.GASPM[k] = 5;
    y.GASPL[k] = 4;
    y.GASPH[k] = 6;
    y.FOPCM[k] = 200000;
    y.FOPCL[k] = 180000;
    y.FOPCH[k] = 220000;
    y.VOPCM[k] = 3;
    y.VOPCL[k] = 2.5f;
    y.VOPCH[k] = 3.5f;
    y.ELECM[k] = 0.07f;
    y.ELECL[k] = 0.05f;
    y.ELECH[k] = 0.09f;
    y.WKOVR[k] = 50000;
    y.CWTRTY[k] = 0.125f;
    y.CWDSPY[k] = 0.1f;
    y.CCMPY[k] = 0.03f;
    y.CTECHY[k] = 0.04f;
    y.WPTBY[k] = 23.07f;
    c.YEARS[k] = 1985.0f + k;
  }
  y.TANJM[0] = 1000000;
  y.TANJL[0] = 800000;
  y.TANJH[0] = 1200000;
  y.ITNJM[0] = 500000;
  y.ITNJL[0] = 400000;
  y.ITNJH[0] = 600000;
  c.OVHCST[0] = 0.045f;
  return b;
}

}  // namespace pyrald::testing
