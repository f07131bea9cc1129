#include "econ_analysis/revenues_costs.h"

#include "records/oilfield_constants.h"
#include "records/extended_precision.h"

namespace pyrald {

void annual_revenues_and_costs(int k, const EconData& ed, EconResults& er, float F1, float F3, RevenueCarry& carry) {
  const EconScalars& s = ed.s;
  const EconYearly& y = ed.y;
  const ProjectStreams& p = er.p;
  CashFlowTable& c = er.c;

  const float Q = p.OILPRD[k];
  c.OILDAY[k] = (ext)Q / kDaysPerYear;
  c.GASDAY[k] = (ext)y.PGAS[k] / kDaysPerYear;
  c.WTRDAY[k] = (ext)p.WATPRD[k] / kDaysPerYear;
  c.AIRDAY[k] = (ext)p.AIRINJ[k] / kDaysPerYear;
  c.GROMBL[k] = (ext)Q / 1000.0f;

  c.OILSAL[k] = (ext)Q * p.OILPRC[k];
  c.GASSAL[k] = (ext)p.GASPRC[k] * p.GASVOL[k];
  c.GRSSAL[k] = (ext)c.OILSAL[k] + c.GASSAL[k];
  c.NETOIL[k] = (ext)Q * (ext(1.0) - s.ROYRAT);  // barrels until the year's taxes are done
  c.NETGAS[k] = (ext)p.GASVOL[k] * (ext(1.0) - s.ROYRAT) / 1000.0f;
  c.ROYLTY[k] = (ext)c.GRSSAL[k] * s.ROYRAT;
  c.NETSAL[k] = (ext)c.GRSSAL[k] - c.ROYLTY[k];
  c.SEVTAX[k] = (ext)c.NETSAL[k] * s.SEVRAT;

  c.FIXCST[k] = p.FIXOPC[k];
  c.VARCST[k] = (ext)Q * p.VAROPC[k];
  c.DRVCST[k] = (ext)p.DRVOPC[k] * y.PKWH[k];
  c.WTRCST[k] = (ext)p.WATPRD[k] * y.CWTRTY[k] / 1000000.0f * F3;
  c.DSPCST[k] = (ext)y.CWDSPY[k] * y.PWDSP[k] / 1000000.0f * F3;
  c.CMPCST[k] = (ext)p.AIRINJ[k] * y.CCMPY[k] / 1000000.0f * F3;
  c.TECCST[k] = (ext)p.AIRINJ[k] * y.CTECHY[k] / 1000000.0f * F3;

  // The overhead on the right is the base of the patterns started this year.
  c.OVHCST[k] = (ext)F1 * c.OVHCST[k] + (ext)0.02f * ((ext)p.INTCAP[k] + p.TANCAP[k]) +
                (ext)0.2f * ((ext)c.TECCST[k] + c.CMPCST[k] + c.DSPCST[k] + c.WTRCST[k] +
                                     c.DRVCST[k] + c.VARCST[k] + c.FIXCST[k] + p.WOVCST[k]);
  // Severance tax counts as an operating cost.
  c.TOTOPC[k] = (ext)c.OVHCST[k] + c.DSPCST[k] + c.WTRCST[k] + c.DRVCST[k] + c.VARCST[k] + c.FIXCST[k] +
                c.CMPCST[k] + c.TECCST[k] + p.WOVCST[k] + c.SEVTAX[k];

  // Working capital follows the change of the yearly operating cost: a
  // cheaper year releases some.
  float T = c.TOTOPC[k];
  if (T < 0.0f) T = 0.0f;
  c.WRKCAP[k] = ((ext)T - carry.W) * carry.WCAPFR;
  carry.W = T;

  c.NETOPI[k] = (ext)c.NETSAL[k] - c.TOTOPC[k];
  c.CUMNOI[k] = (ext)c.NETOPI[k] + (k > 0 ? c.CUMNOI[k - 1] : 0.0f);
  // Debt service stays out of this cumulative line.
  const float B = (ext)c.NETOPI[k] - p.INTCAP[k] - p.TANCAP[k] - c.WRKCAP[k];
  c.CUMBTC[k] = (ext)B + (k > 0 ? c.CUMBTC[k - 1] : 0.0f);
}

}  // namespace pyrald
