#include "econ_input/econ_checks.h"

#include <cmath>
#include <string>

#include "econ_input/sdint.h"
#include "econ_input/state_codes.h"
#include "econ_input/well_costs.h"
#include "records/checked_power.h"

namespace pyrald {
namespace {

using LD = long double;

// Oil-price factor by gravity (deg API, decreasing).
constexpr float kGravity[5] = {40.0f, 30.0f, 20.0f, 10.0f, -16.0f};
constexpr float kGravityFactor[5] = {1.0f, 0.9383f, 0.8383f, 0.605f, 0.0f};
// The same for state code 4.
constexpr int32_t kOwnGravityTableState = 4;
constexpr float kGravity4[5] = {40.0f, 34.0f, 20.0f, 8.0f, -37.0f};
constexpr float kGravityFactor4[5] = {0.875f, 0.855f, 0.7617f, 0.6017f, 0.0f};

void default_if_not_positive(float& v, float d) {
  if (v <= 0.0f) v = d;
}
void default_if_not_positive(int32_t& v, int32_t d) {
  if (v <= 0) v = d;
}
void clamp_at_zero(float& v) {
  if (v <= 0.0f) v = 0.0f;
}

// While a deck is checked: a value given below 0 that the check after this
// call replaces. A value of 0 (or none) is how a deck asks for the default,
// so only a value below 0 is a mistake in the deck.
template <typename T>
void note_negative(CheckLog* log, const T& v, const char* name, const char* replacement) {
  if (log && v < 0) log->replaced.push_back({&v, std::string(name) + " below 0, " + replacement});
}

void adjust_prices(EconScalars& s, EconYearly& y, float APIGRV, CheckLog* log) {
  note_negative(log, y.OILPM[0], "OILPM(1)", "replaced by the default 30");
  default_if_not_positive(y.OILPM[0], 30.0f);
  const float P0 = y.OILPM[0];
  float G = 0.0f;
  if (s.ISTATE == kNoStateCode) G = 1.0f;
  if (s.ISTATE < kNoStateCode) G = SDINT(kGravity, kGravityFactor, 5, APIGRV);
  if (s.ISTATE == kOwnGravityTableState) G = SDINT(kGravity4, kGravityFactor4, 5, APIGRV);
  y.OILPM[0] = (LD)G * y.OILPM[0];
  if (s.ISTATE == kPriceCutState) y.OILPM[0] = (LD)y.OILPM[0] - kStatePriceCut;
  // The deck's low and high prices are always replaced.
  y.OILPL[0] = (LD)0.8f * y.OILPM[0];
  y.OILPH[0] = (LD)1.2f * y.OILPM[0];
  // Gas at a sixth of the oil price as given, before gravity and state.
  if (y.GASPM[0] <= 0.0f) {
    y.GASPM[0] = (LD)P0 / 6.0f;
    y.GASPL[0] = (LD)0.8f * y.GASPM[0];
    y.GASPH[0] = (LD)1.2f * y.GASPM[0];
  }
  note_negative(log, y.VOPCM[0], "VOPCM(1)", "the variable operating costs take the defaults 2.5, 3 and 3.5");
  if (y.VOPCM[0] <= 0.0f) y.VOPCL[0] = 2.5f, y.VOPCM[0] = 3.0f, y.VOPCH[0] = 3.5f;
  note_negative(log, y.ELECM[0], "ELECM(1)", "the electric driver costs take the defaults 0.05, 0.07 and 0.09");
  if (y.ELECM[0] <= 0.0f) y.ELECL[0] = 0.05f, y.ELECM[0] = 0.07f, y.ELECH[0] = 0.09f;
}

// Pre-project oil from its decline, when the deck does not give it by year.
void pre_project_oil(EconScalars& s, float (&SECOIL)[kYears], CheckLog* log) {
  note_negative(log, s.SECDCL, "SECDCL", "replaced by the default 15");
  default_if_not_positive(s.SECDCL, 15.0f);
  s.SECDCL = (LD)s.SECDCL / 100.0f;
  note_negative(log, s.SECRT0, "SECRT0", "replaced by SECBAS declined from 1979");
  note_negative(log, s.SECBAS, "SECBAS", "the pre-project oil is taken as 0");
  if (s.SECBAS <= 0.0f) s.SECBAS = 0.0f, s.SECRT0 = 0.0f;
  const LD base = 1.0L - s.SECDCL;
  // A decline of 100 percent or more leaves nothing (a power of a base of
  // 0 or less has no meaning here).
  const bool declines_to_nothing = !(base > 0);
  if (s.SECRT0 <= 0.0f) {
    s.SECRT0 = declines_to_nothing
                   ? 0.0f
                   : CheckedPower(base, (LD)s.STRTDT - 1979.0f).apply([&s](LD P) -> float { return P * s.SECBAS; });
  }
  const float SECRT0 = s.SECRT0;
  for (int32_t i = 1; i <= year_count(s.NYRS); ++i)
    SECOIL[i - 1] = declines_to_nothing
                        ? 0.0f
                        : CheckedPower(base, (LD)i - 0.5f).apply([SECRT0](LD P) -> float { return P * SECRT0; });
}

}  // namespace

void CHEKE(EconData& e, CashFlowTable& c, ResultScalars& r, float DEPTH, float APIGRV,
           float PATARE, CheckLog* log) {
  EconScalars& s = e.s;
  EconYearly& y = e.y;

  adjust_prices(s, y, APIGRV, log);

  note_negative(log, s.ESCOIL, "ESCOIL", "taken as 0");
  clamp_at_zero(s.ESCOIL);
  s.ESCGAS = 0.0f;
  note_negative(log, s.ESCDRV, "ESCDRV", "taken as 0");
  clamp_at_zero(s.ESCDRV);
  note_negative(log, s.ESCOPC, "ESCOPC", "taken as 0");
  clamp_at_zero(s.ESCOPC);
  note_negative(log, s.ESCWKO, "ESCWKO", "taken as 0");
  clamp_at_zero(s.ESCWKO);
  note_negative(log, s.ESCINT, "ESCINT", "taken as 0");
  clamp_at_zero(s.ESCINT);
  note_negative(log, s.ESCTAN, "ESCTAN", "taken as 0");
  clamp_at_zero(s.ESCTAN);
  s.ESCWPB = (LD)s.FINFL + 0.02f;  // from the inflation as read, before its clamp

  // Default capital of one pattern from the well costs.
  const WellCosts w = CIND(s.ISTATE, s.IDIST, DEPTH, 0);
  r.CWDRL = w.CWDRL;
  r.CPREQ = w.CPREQ;
  r.CUPSEC = w.CUPSEC;
  r.CCONV = w.CCONV;
  r.CUPOPS = w.CUPOPS;
  note_negative(log, s.CAPWEL, "CAPWEL", "replaced by the default 100");
  default_if_not_positive(s.CAPWEL, 100.0f);
  const float DRLCST = (LD)DEPTH * s.CAPWEL * ((LD)s.WPP1 + s.WPP2);
  if (s.WPP4 <= 0.0f) r.CUPOPS = 0.0f;
  const float WELCST = (LD)s.WPP4 * r.CCONV + (LD)s.WPP3 * r.CUPSEC +
                       (LD)s.WPP2 * ((LD)r.CWDRL + r.CPREQ) + (LD)s.WPP1 * r.CWDRL + r.CUPOPS;
  float INTWEL = (LD)0.6f * WELCST;
  if (INTWEL < 0.0f) INTWEL = 0.0f;
  float TANWEL = (LD)DRLCST - INTWEL;
  if (TANWEL < 0.0f) TANWEL = 0.0f;

  note_negative(log, s.FINFL, "FINFL", "taken as 0");
  clamp_at_zero(s.FINFL);
  // Well costs are at 1983 prices: escalated to the start date, intangibles
  // at their own rate when given, tangibles at theirs (else the same base).
  float E = 1.0L + s.FINFL;
  if (s.ESCINT > 0.0f) E = 1.0L + s.ESCINT;
  note_negative(log, s.STRTDT, "STRTDT", "replaced by the default 1985");
  default_if_not_positive(s.STRTDT, 1985.0f);
  const float Y = (LD)s.STRTDT - 1983.0f;
  INTWEL = powl((LD)E, (LD)Y) * INTWEL;
  if (s.ESCTAN > 0.0f) E = 1.0L + s.ESCTAN;
  TANWEL = powl((LD)E, (LD)Y) * TANWEL;

  note_negative(log, s.WKOPAT, "WKOPAT", "replaced by a quarter of the conversion cost");
  if (s.WKOPAT <= 0.0f) s.WKOPAT = (LD)0.25f * r.CCONV;
  y.WKOVR[0] = s.WKOPAT;
  note_negative(log, y.FOPCM[0], "FOPCM(1)", "the fixed operating costs take the defaults 18000, 20000 and 22000");
  if (y.FOPCM[0] <= 0.0f) y.FOPCL[0] = 18000.0f, y.FOPCM[0] = 20000.0f, y.FOPCH[0] = 22000.0f;
  note_negative(log, s.CAPCMP, "CAPCMP", "replaced by the default 1000");
  default_if_not_positive(s.CAPCMP, 1000.0f);
  note_negative(log, s.CAPWGT, "CAPWGT", "replaced by the default 50");
  default_if_not_positive(s.CAPWGT, 50.0f);
  note_negative(log, s.CAPWTR, "CAPWTR", "replaced by the default 75");
  default_if_not_positive(s.CAPWTR, 75.0f);
  note_negative(log, s.CAPPLT, "CAPPLT", "replaced by the default 500");
  default_if_not_positive(s.CAPPLT, 500.0f);
  note_negative(log, s.CAPSUR, "CAPSUR", "replaced by the default 26500");
  default_if_not_positive(s.CAPSUR, 26500.0f);
  note_negative(log, y.TANPM[0], "TANPM(1)", "the tangible capital of pattern year 1 comes from the surface and well costs");
  if (y.TANPM[0] <= 0.0f) {
    const float T = (LD)PATARE * s.CAPSUR + TANWEL;
    y.TANPL[0] = (LD)0.8f * T;
    y.TANPM[0] = T;
    y.TANPH[0] = (LD)1.2f * T;
  }
  note_negative(log, y.ITNPM[0], "ITNPM(1)", "the intangible capital of pattern year 1 comes from the well costs");
  if (y.ITNPM[0] <= 0.0f) {
    y.ITNPL[0] = (LD)0.8f * INTWEL;
    y.ITNPM[0] = INTWEL;
    y.ITNPH[0] = (LD)1.2f * INTWEL;
  }
  c.CAPOV3 = ((LD)y.TANPM[0] + y.ITNPM[0]) * 0.03f / 1000.0f / 1000.0f;
  s.NYRS = s.NPRJYR;

  note_negative(log, s.CWTRT, "CWTRT", "replaced by the default 0.125");
  default_if_not_positive(s.CWTRT, 0.125f);
  note_negative(log, s.CWDSP, "CWDSP", "replaced by the default 0.1");
  default_if_not_positive(s.CWDSP, 0.1f);
  note_negative(log, s.CCMPML, "CCMPML", "replaced by the default 0.03");
  default_if_not_positive(s.CCMPML, 0.03f);
  note_negative(log, s.CTECH, "CTECH", "replaced by the default 0.04");
  default_if_not_positive(s.CTECH, 0.04f);
  note_negative(log, s.DISCNT, "DISCNT", "replaced by the default 0.1");
  default_if_not_positive(s.DISCNT, 0.1f);
  note_negative(log, s.SEVRAT, "SEVRAT", "taken as 0");
  clamp_at_zero(s.SEVRAT);
  note_negative(log, s.ROYRAT, "ROYRAT", "taken as 0");
  clamp_at_zero(s.ROYRAT);
  note_negative(log, s.OILUNC, "OILUNC", "replaced by the default 0.001");
  default_if_not_positive(s.OILUNC, 0.001f);
  note_negative(log, s.FITRAT, "FITRAT", "taken as 0");
  clamp_at_zero(s.FITRAT);
  note_negative(log, s.ITCRAT, "ITCRAT", "taken as 0");
  clamp_at_zero(s.ITCRAT);
  note_negative(log, s.SITRAT, "SITRAT", "taken as 0");
  clamp_at_zero(s.SITRAT);
  note_negative(log, s.WCAPMO, "WCAPMO", "taken as 0");
  clamp_at_zero(s.WCAPMO);
  note_negative(log, s.WPTPHO, "WPTPHO", "replaced by the default 1991");
  default_if_not_positive(s.WPTPHO, 1991.0f);
  note_negative(log, s.WPTEND, "WPTEND", "replaced by the default 1993");
  default_if_not_positive(s.WPTEND, 1993.0f);
  note_negative(log, s.WPTBAS, "WPTBAS", "replaced by 23.07 escalated at FINFL from 1983");
  if (s.WPTBAS <= 0.0f)
    s.WPTBAS = (LD)23.07f * powl(1.0L + s.FINFL, (LD)s.STRTDT - 1983.0f);

  y.WPTBY[0] = s.WPTBAS;
  y.CWTRTY[0] = s.CWTRT;
  y.CWDSPY[0] = s.CWDSP;
  y.CCMPY[0] = s.CCMPML;
  y.CTECHY[0] = s.CTECH;
  c.YEARS[0] = s.STRTDT;

  // A straight-line time on input selects straight line; otherwise ACRS.
  note_negative(log, s.DEPYRS, "DEPYRS", "replaced by the default 5 with ACRS depreciation");
  s.IDEPRM = 1;
  if (s.DEPYRS > 0.0f) s.IDEPRM = 0;
  default_if_not_positive(s.DEPYRS, 5.0f);

  // Loan defaults, also without a loan record.
  note_negative(log, s.PCTBOR, "PCTBOR", "replaced by the default 20");
  default_if_not_positive(s.PCTBOR, 20.0f);
  note_negative(log, s.RATDBT, "RATDBT", "replaced by the default 15");
  default_if_not_positive(s.RATDBT, 15.0f);
  note_negative(log, s.IRPAY1, "IRPAY1", "replaced by the default 1");
  default_if_not_positive(s.IRPAY1, 1);
  note_negative(log, s.IRPAY2, "IRPAY2", "replaced by the default 5");
  default_if_not_positive(s.IRPAY2, 5);

  if (s.ISECDF != 1) pre_project_oil(s, e.SECOIL, log);
}

}  // namespace pyrald
