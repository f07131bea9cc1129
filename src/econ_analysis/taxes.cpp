#include "econ_analysis/taxes.h"
#include "records/extended_precision.h"

namespace pyrald {

void windfall_tax(int k, const EconData& ed, EconResults& er, float APIGRV) {
  const EconScalars& s = ed.s;
  CashFlowTable& c = er.c;
  if (s.WPTRAT == 0.0f || !(APIGRV > 16.0f)) return;

  const float p = (ext)er.p.OILPRC[k] * 1000000.0f;  // $/bbl
  float A = (ext)0.7f * ((ext)p - 16.65f);
  if (A <= 0.0f) A = 0.0f;
  c.WPTDIF[k] = (ext)p - ed.y.WPTBY[k];
  if (c.WPTDIF[k] <= 0.0f) c.WPTDIF[k] = 0.0f;
  const float Bt = (ext)c.WPTDIF[k] * s.WPTRAT;
  float Cm = (ext)A - Bt;
  if (Cm < 0.0f) Cm = 0.0f;
  c.WPTAX[k] = (ext)c.NETOIL[k] * (ext(1.0) - s.SEVRAT) * c.WPTDIF[k] * s.WPTRAT / 1000000.0f;
  if (c.WPTAX[k] < 0.0f) c.WPTAX[k] = 0.0f;

  // Phase-out: with 1991 and 1993 the tax is scaled by 2/3, 1/3, then 0.
  float phi = 1.0f;
  if (c.YEARS[k] >= s.WPTPHO) {
    const float D = ext(1.0) + s.WPTEND - s.WPTPHO;
    if (D > 0.0f) {
      phi = ((ext)s.WPTEND - c.YEARS[k]) / D;
      if (phi <= 0.0f) phi = 0.0f;
    }
  }
  c.WPTAX[k] = (ext)phi * c.WPTAX[k];

  // Released oil is in MBBL and Cm in $/bbl: the product is in thousands of
  // dollars, and the tax is in MM$.
  c.WPTADJ[k] = (ext)ed.RELOIL[k] * (ext(1.0) - s.ROYRAT) * Cm * phi / 1000.0f;
  if (c.WPTADJ[k] < 0.0f) c.WPTADJ[k] = 0.0f;
  c.WPTAX[k] = (ext)c.WPTAX[k] - c.WPTADJ[k];
  if (c.WPTAX[k] <= 0.0f) c.WPTAX[k] = 0.0f;
}

void state_income_tax(int k, const EconData& ed, EconResults& er) {
  CashFlowTable& c = er.c;
  c.STATAX[k] = (ext)ed.s.SITRAT * c.NETOPI[k];
  if (c.STATAX[k] <= 0.0f) c.STATAX[k] = 0.0f;
}

void federal_tax_and_cash_flow(int k, const EconData& ed, EconResults& er) {
  const EconScalars& s = ed.s;
  const ProjectStreams& p = er.p;
  CashFlowTable& c = er.c;
  c.TAXCRD[k] = (ext)s.ITCRAT * p.TANCAP[k];
  // Working capital and principal repayments are not deductible.
  c.TAXINC[k] = (ext)c.NETOPI[k] - c.WPTAX[k] - c.INTDEP[k] - c.STATAX[k] - p.DBTINT[k];
  c.FEDTAX[k] = (ext)c.TAXINC[k] * s.FITRAT;
  if (s.IFITOP == 1 && c.FEDTAX[k] < 0.0f) c.FEDTAX[k] = 0.0f;  // no credit for a loss year
  // The investment credit is taken in full in the year of spending.
  c.FEDTAX[k] = (ext)c.FEDTAX[k] - c.TAXCRD[k];
  c.ATCF[k] = (ext)c.NETOPI[k] - c.FEDTAX[k] - c.WPTAX[k] - c.STATAX[k] - p.INTCAP[k] - p.TANCAP[k] -
              c.WRKCAP[k] - p.DBTINT[k] - p.PRNPAY[k];
  c.CUMATC[k] = (ext)c.ATCF[k] + (k > 0 ? c.CUMATC[k - 1] : -c.STRTMM);
  c.NETOIL[k] = (ext)c.NETOIL[k] / 1000.0f;
}

}  // namespace pyrald
