#include "econ_analysis/revenues_costs.h"

#include "records/oilfield_constants.h"

namespace pyrald {

void annual_revenues_and_costs(int k, const EconData& ed, EconResults& er, float F1, float F3, RevenueCarry& carry) {
  const EconScalars& s = ed.s;
  const EconYearly& y = ed.y;
  const ProjectStreams& p = er.p;
  CashFlowTable& c = er.c;

  const float Q = p.OILPRD[k];
  c.OILDAY[k] = (long double)Q / kDaysPerYear;
  c.GASDAY[k] = (long double)y.PGAS[k] / kDaysPerYear;
  c.WTRDAY[k] = (long double)p.WATPRD[k] / kDaysPerYear;
  c.AIRDAY[k] = (long double)p.AIRINJ[k] / kDaysPerYear;
  c.GROMBL[k] = (long double)Q / 1000.0f;

  c.OILSAL[k] = (long double)Q * p.OILPRC[k];
  c.GASSAL[k] = (long double)p.GASPRC[k] * p.GASVOL[k];
  c.GRSSAL[k] = (long double)c.OILSAL[k] + c.GASSAL[k];
  c.NETOIL[k] = (long double)Q * (1.0L - s.ROYRAT);  // barrels until the year's taxes are done
  c.NETGAS[k] = (long double)p.GASVOL[k] * (1.0L - s.ROYRAT) / 1000.0f;
  c.ROYLTY[k] = (long double)c.GRSSAL[k] * s.ROYRAT;
  c.NETSAL[k] = (long double)c.GRSSAL[k] - c.ROYLTY[k];
  c.SEVTAX[k] = (long double)c.NETSAL[k] * s.SEVRAT;

  c.FIXCST[k] = p.FIXOPC[k];
  c.VARCST[k] = (long double)Q * p.VAROPC[k];
  c.DRVCST[k] = (long double)p.DRVOPC[k] * y.PKWH[k];
  c.WTRCST[k] = (long double)p.WATPRD[k] * y.CWTRTY[k] / 1000000.0f * F3;
  c.DSPCST[k] = (long double)y.CWDSPY[k] * y.PWDSP[k] / 1000000.0f * F3;
  c.CMPCST[k] = (long double)p.AIRINJ[k] * y.CCMPY[k] / 1000000.0f * F3;
  c.TECCST[k] = (long double)p.AIRINJ[k] * y.CTECHY[k] / 1000000.0f * F3;

  // The overhead on the right is the base of the patterns started this year.
  c.OVHCST[k] = (long double)F1 * c.OVHCST[k] + (long double)0.02f * ((long double)p.INTCAP[k] + p.TANCAP[k]) +
                (long double)0.2f * ((long double)c.TECCST[k] + c.CMPCST[k] + c.DSPCST[k] + c.WTRCST[k] +
                                     c.DRVCST[k] + c.VARCST[k] + c.FIXCST[k] + p.WOVCST[k]);
  // Severance tax counts as an operating cost.
  c.TOTOPC[k] = (long double)c.OVHCST[k] + c.DSPCST[k] + c.WTRCST[k] + c.DRVCST[k] + c.VARCST[k] + c.FIXCST[k] +
                c.CMPCST[k] + c.TECCST[k] + p.WOVCST[k] + c.SEVTAX[k];

  // Working capital follows the change of the yearly operating cost: a
  // cheaper year releases some.
  float T = c.TOTOPC[k];
  if (T < 0.0f) T = 0.0f;
  c.WRKCAP[k] = ((long double)T - carry.W) * carry.WCAPFR;
  carry.W = T;

  c.NETOPI[k] = (long double)c.NETSAL[k] - c.TOTOPC[k];
  c.CUMNOI[k] = (long double)c.NETOPI[k] + (k > 0 ? c.CUMNOI[k - 1] : 0.0f);
  // Debt service stays out of this cumulative line.
  const float B = (long double)c.NETOPI[k] - p.INTCAP[k] - p.TANCAP[k] - c.WRKCAP[k];
  c.CUMBTC[k] = (long double)B + (k > 0 ? c.CUMBTC[k - 1] : 0.0f);
}

}  // namespace pyrald
