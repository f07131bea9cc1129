/*
 * Reduces the yearly cash-flow lines to totals, present values, cumulative cash flows and the
 * payout. run_discounting_pass clears its sums and then walks the years once in order, since each
 * cumulative entry builds on the year before. The combined uncertainty, the final cash flows, the
 * air/oil ratio and the payout come after the loop because they need the finished sums.
 */
#include "econ_analysis/discounting.h"

#include <cmath>
#include <initializer_list>

#include "econ_analysis/uncertainty.h"
#include "records/checked_power.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// x(i) into its total and d x x(i) into its present value.
void add(float& total, float& pv, ext x, float d) {
  total = (ext)total + x;
  pv = (ext)pv + (ext)d * x;
}
void add(float& total, ext x) { total = (ext)total + x; }

// A result field that the pass sums up has to be in this list, or it would start from whatever the
// record held before.
void clear_totals_and_present_values(ResultScalars& r) {
  for (float* f : {&r.TOTOIL, &r.PVTANC, &r.PVINTC, &r.TOTGRO, &r.TOTGAS, &r.PVWTRC, &r.TGRSAL, &r.TNETSL,
                   &r.TSEVTX, &r.TFIXC, &r.TVARC, &r.TDRVC, &r.TWOVC, &r.TTOPC, &r.TWRKC, &r.TWTRC, &r.TDSPC,
                   &r.TOVRH, &r.TTANC, &r.TINTC, &r.TBTCF, &r.TCMPC, &r.TTECC, &r.TWPTAX, &r.TSTTAX, &r.TFDTAX,
                   &r.TATCF, &r.TDBINT, &r.TBORRW, &r.PVDINT, &r.PVPRIN, &r.PVGRSS, &r.PVNETS, &r.PVSEVT,
                   &r.PVFIXC, &r.PVVARC, &r.PVDRVC, &r.PVWOVC, &r.PVDSPC, &r.PVOVRH, &r.PVCMPC, &r.PVTECC,
                   &r.PVWRKC, &r.PVNOIL, &r.TNETOL})
    *f = 0.0f;
}

}  // namespace

// With rate 0.10 and i = 3, end-of-year gives 1/1.1^2 = 0.826 and mid-year 1/1.1^1.5 = 0.867. In
// year 1 the mid-year exponent is -0.5, which would give 1.049; the cap brings it to 1.
float discount_factor(float rate, int32_t i, int32_t IDISCM) {
  if (IDISCM <= 0) return ext(1.0) / integer_power(ext(1.0) + rate, i - 1);
  float f = CheckedPower(ext(1.0) + rate, (ext)i - 1.5f).apply([](ext P) -> float { return ext(1.0) / P; });
  if (f > 1.0f) f = 1.0f;
  return f;
}

float payout_years(const CashFlowTable& c, int32_t NYRS, int32_t NPRJYR) {
  const int n = year_count(NYRS);
  int32_t L = 0;
  // The loop runs to the end without a break, so a cumulative that turns positive and falls back
  // again counts from its last crossing.
  for (int k = 0; k < n; ++k)
    if (c.CUMATD[k] <= 0.0f) L = k + 1;
  float PAYOUT = 0.0f;  // positive from year 1 on: paid out at once
  if (L > 0) {
    // Cumulatives of -10, -4 and 2 give L = 2 and a payout of 2 + 4/6 = 2.67 years. When L is the
    // last year of the economic life, after_L is 0 and the result is L + 1.
    const float at_L = c.CUMATD[L - 1];
    const float after_L = L + 1 <= n ? c.CUMATD[L] : 0.0f;  // past the economic life
    // Entries after L are positive, so the two are equal only when the economic life ends at
    // exactly 0; the division would then be 0/0.
    if ((ext)after_L - at_L == ext(0.0)) {
      PAYOUT = static_cast<float>(L + 1);  // no change to interpolate on
    } else {
      PAYOUT = (ext)L - (ext)at_L / ((ext)after_L - at_L);
    }
  }
  if (PAYOUT >= static_cast<float>(NPRJYR)) PAYOUT = 999.99f;
  return PAYOUT;
}

void run_discounting_pass(const EconData& ed, EconResults& er) {
  const EconScalars& s = ed.s;
  const ProjectStreams& p = er.p;
  CashFlowTable& c = er.c;
  ResultScalars& r = er.r;

  // Prices and costs are in current dollars: present values use inflation
  // and discount together, constant dollars inflation alone.
  r.DISCMN = (ext(1.0) + s.FINFL) * (ext(1.0) + s.DISCNT) - 1.0f;
  clear_totals_and_present_values(r);
  UncertaintySums u;
  float air = 0.0f;        // MMSCF
  float pv_total_opc = 0;  // summed, not reported

  // The startup cost is spent at time zero: neither discounted nor deflated.
  const float start = -er.c.STRTMM;
  const int n = year_count(s.NYRS);
  for (int k = 0; k < n; ++k) {
    const int32_t i = k + 1;
    // With inflation 0.05 and discount 0.10, DISCMN is 0.155; in year 3, end-of-year, d is
    // 1/1.155^2 = 0.750 and kc is 1/1.05^2 = 0.907.
    const float d = discount_factor(r.DISCMN, i, s.IDISCM);
    const float kc = discount_factor(s.FINFL, i, s.IDISCM);
    c.PVFACT[k] = d;

    add(r.TOTOIL, (ext)p.OILPRD[k] / 1000.0f);
    add(r.TOTGRO, c.GROMBL[k]);
    add(r.TNETOL, c.NETOIL[k]);
    add(r.TOTGAS, (ext)p.GASVOL[k] / 1000.0f);
    add(air, (ext)p.AIRINJ[k] / 1000.0f);
    r.PVNOIL = (ext)r.PVNOIL + (ext)d * c.NETOIL[k];

    add(r.TGRSAL, r.PVGRSS, c.GRSSAL[k], d);
    add(r.TNETSL, r.PVNETS, c.NETSAL[k], d);
    add(r.TSEVTX, r.PVSEVT, c.SEVTAX[k], d);
    add(r.TTOPC, pv_total_opc, c.TOTOPC[k], d);
    add(r.TFIXC, r.PVFIXC, c.FIXCST[k], d);
    add(r.TVARC, r.PVVARC, c.VARCST[k], d);
    add(r.TDRVC, r.PVDRVC, c.DRVCST[k], d);
    add(r.TCMPC, r.PVCMPC, c.CMPCST[k], d);
    add(r.TTECC, r.PVTECC, c.TECCST[k], d);
    add(r.TWRKC, r.PVWRKC, c.WRKCAP[k], d);
    add(r.TTANC, r.PVTANC, p.TANCAP[k], d);
    add(r.TINTC, r.PVINTC, p.INTCAP[k], d);
    add(r.TWOVC, r.PVWOVC, p.WOVCST[k], d);
    add(r.TWTRC, r.PVWTRC, c.WTRCST[k], d);
    add(r.TDSPC, r.PVDSPC, c.DSPCST[k], d);
    add(r.TOVRH, r.PVOVRH, c.OVHCST[k], d);
    add(r.TWPTAX, c.WPTAX[k]);
    add(r.TSTTAX, c.STATAX[k]);
    add(r.TFDTAX, c.FEDTAX[k]);
    add(r.TDBINT, r.PVDINT, p.DBTINT[k], d);
    add(r.TBORRW, p.BORROW[k]);
    r.PVPRIN = (ext)r.PVPRIN + (ext)d * p.PRNPAY[k];

    add_uncertainty_of_year(k, d, p, u);

    // These before-tax lines include the debt service.
    const float B = (ext)c.NETOPI[k] - p.INTCAP[k] - p.TANCAP[k] - c.WRKCAP[k] - p.DBTINT[k] - p.PRNPAY[k];
    add(r.TBTCF, B);
    c.CUMBTK[k] = (ext)kc * B + (k > 0 ? c.CUMBTK[k - 1] : 0.0f);
    c.CUMBTD[k] = (ext)d * B + (k > 0 ? c.CUMBTD[k - 1] : 0.0f);
    add(r.TATCF, c.ATCF[k]);
    // The after-tax cumulatives begin at minus the startup cost, the before-tax ones at 0, so
    // start enters DCFAT but neither DCFBT nor TATCF.
    c.CUMATK[k] = (ext)kc * c.ATCF[k] + (k > 0 ? c.CUMATK[k - 1] : start);
    c.CUMATD[k] = (ext)d * c.ATCF[k] + (k > 0 ? c.CUMATD[k - 1] : start);
  }

  combine_uncertainty(u, s, r);
  // Without years there is no last entry to read; DCFBT and DCFAT then keep their former values,
  // as the clearing does not touch them.
  if (n > 0) {
    r.DCFBT = c.CUMBTD[n - 1];
    r.DCFAT = c.CUMATD[n - 1];
  }
  // MMSCF over MBBL is MSCF per barrel: 5000 over 500 gives 10.
  r.PRJAOR = r.TOTOIL != 0.0f ? static_cast<float>((ext)air / r.TOTOIL) : 0.0f;
  r.PAYOUT = payout_years(c, s.NYRS, s.NPRJYR);
}

}  // namespace pyrald
