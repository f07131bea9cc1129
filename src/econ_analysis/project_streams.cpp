/*
 * Fills the yearly working tables from the case's low, most-likely and high inputs, then converts
 * the money streams in place. The rescaling must run once, after set_up_project_streams: a second
 * pass would divide by a million again. The standard deviations come straight from the inputs, so
 * they do not depend on that order. Years beyond year_count(NYRS) are left untouched.
 */
#include "econ_analysis/project_streams.h"

#include <initializer_list>
#include "records/extended_precision.h"

namespace pyrald {

void set_up_project_streams(const EconData& ed, EconResults& er, float PRCMLT, float F2, float F3) {
  const EconYearly& y = ed.y;
  ProjectStreams& p = er.p;
  const int n = year_count(ed.s.NYRS);
  for (int k = 0; k < n; ++k) {
    // The most-likely value counts twice: 80, 100 and 140 give (80 + 200 + 140) / 4 = 105.
    p.OILPRD[k] = ((ext)y.POILL[k] + (ext)2.0f * y.POILM[k] + y.POILH[k]) / 4.0f;
    p.GASVOL[k] = 0.0f;
    p.WATPRD[k] = y.PWTP[k];
    p.AIRINJ[k] = y.PAIR[k];
    p.OILPRC[k] = (ext)PRCMLT * y.OILPM[k];
    // The multiplier applies to the price before the state's deduction.
    if (ed.s.ISTATE == kPriceCutState)
      p.OILPRC[k] = ((ext)p.OILPRC[k] / PRCMLT + kStatePriceCut) * PRCMLT - kStatePriceCut;
    p.GASPRC[k] = (ext)PRCMLT * y.GASPM[k];
    p.FIXOPC[k] = (ext)F3 * y.FOPCM[k];
    p.VAROPC[k] = (ext)F3 * y.VOPCM[k];
    p.DRVOPC[k] = (ext)F3 * y.ELECM[k];
    p.WOVCST[k] = (ext)F3 * y.WKOVR[k];
    p.TANCAP[k] = (ext)F2 * y.TANJM[k];
    p.INTCAP[k] = (ext)F2 * y.ITNJM[k];
    er.c.DEPREC[k] = 0.0f;
    // This and the next three fields must start at 0 because borrow_for_year adds to them.
    p.DBTINT[k] = 0.0f;
    p.BORROW[k] = 0.0f;
    p.UNAMRT[k] = 0.0f;
    p.PRNPAY[k] = 0.0f;
  }
}

void set_up_standard_deviations(const EconData& ed, EconResults& er) {
  const EconYearly& y = ed.y;
  ProjectStreams& p = er.p;
  const int n = year_count(ed.s.NYRS);
  // The result is already in MM$, so rescale_to_millions must leave these fields out.
  auto sd_money = [](float high, float low) -> float {
    return ((ext)high - low) / 2.65f / 1000000.0f;
  };
  for (int k = 0; k < n; ++k) {
    p.SDOIL[k] = ((ext)y.POILH[k] - y.POILL[k]) / 2.65f;
    p.SDOPRC[k] = sd_money(y.OILPH[k], y.OILPL[k]);
    p.SDGASP[k] = sd_money(y.GASPH[k], y.GASPL[k]);
    p.SDFIXC[k] = sd_money(y.FOPCH[k], y.FOPCL[k]);
    p.SDVARC[k] = sd_money(y.VOPCH[k], y.VOPCL[k]);
    p.SDDRVC[k] = sd_money(y.ELECH[k], y.ELECL[k]);
    p.SDTANC[k] = sd_money(y.TANJH[k], y.TANJL[k]);
    p.SDINTC[k] = sd_money(y.ITNJH[k], y.ITNJL[k]);
  }
}

void rescale_to_millions(const EconData& ed, EconResults& er) {
  er.c.STRTMM = startup_cost_mm(ed.s);
  ProjectStreams& p = er.p;
  const int n = year_count(ed.s.NYRS);
  for (int k = 0; k < n; ++k) {
    // The loan fields are not listed: borrow_for_year sizes them from TANCAP and INTCAP, so they
    // are in MM$ only if it runs after this.
    for (float* f : {&p.OILPRC[k], &p.GASPRC[k], &p.TANCAP[k], &p.INTCAP[k], &p.FIXOPC[k], &p.VAROPC[k],
                     &p.DRVOPC[k], &p.WOVCST[k]})
      *f = (ext)*f / 1000000.0f;
  }
}

}  // namespace pyrald
