#include "econ_input/econ_checks.h"

#include <cmath>

#include "econ_input/sdint.h"
#include "econ_input/state_codes.h"
#include "econ_input/well_costs.h"
#include "records/checked_power.h"
#include "records/deck_records.h"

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

using R = DeckRecord;

// While a deck is checked: a value given below 0 that the check after this
// call replaces. A value of 0 (or none) is how a deck asks for the default,
// so only a value below 0 is a mistake in the deck.
template <typename T>
void note_negative(CheckLog* log, const T& v, R record, const char* name) {
  if (log && v < 0)
    log->replaced.push_back({&v, below_zero_problem(deck_record(record), deck_field(record, name))});
}

// The field's declared default when it is 0 or less.
void default_if_not_positive(CheckLog* log, float& v, R record, const char* name) {
  note_negative(log, v, record, name);
  if (v <= 0.0f) v = deck_field(record, name).value;
}
void default_if_not_positive(CheckLog* log, int32_t& v, R record, const char* name) {
  note_negative(log, v, record, name);
  if (v <= 0) v = static_cast<int32_t>(deck_field(record, name).value);
}
void clamp_at_zero(CheckLog* log, float& v, R record, const char* name) {
  note_negative(log, v, record, name);
  if (v <= 0.0f) v = 0.0f;
}
// The three entries of a triple take their declared defaults when its
// MOST-LIKELY entry is 0 or less.
void default_triple_if_not_positive(CheckLog* log, const YearlyTriple& t, R record) {
  const RecordDecl& decl = deck_record(record);
  note_negative(log, t.most_likely()[0], record, decl.fields[1].name);
  if (t.most_likely()[0] > 0.0f) return;
  for (int j = 0; j < 3; ++j) (*t.entry[j])[0] = decl.fields[j].value;
}

// Year 1 of a triple about its most-likely value: 0.8 and 1.2 times it.
void spread_about(const YearlyTriple& t, float most_likely) {
  t.most_likely()[0] = most_likely;
  t.low()[0] = (LD)0.8f * t.most_likely()[0];
  t.high()[0] = (LD)1.2f * t.most_likely()[0];
}

void adjust_prices(EconScalars& s, EconYearly& y, float APIGRV, CheckLog* log) {
  default_if_not_positive(log, y.OILPM[0], R::OilPrice, "OILPM");
  const float P0 = y.OILPM[0];
  float G = 0.0f;
  if (s.ISTATE == kNoStateCode) G = 1.0f;
  if (s.ISTATE < kNoStateCode) G = SDINT(kGravity, kGravityFactor, 5, APIGRV);
  if (s.ISTATE == kOwnGravityTableState) G = SDINT(kGravity4, kGravityFactor4, 5, APIGRV);
  y.OILPM[0] = (LD)G * y.OILPM[0];
  if (s.ISTATE == kPriceCutState) y.OILPM[0] = (LD)y.OILPM[0] - kStatePriceCut;
  // The deck's low and high prices are always replaced.
  spread_about(y.OILP(), y.OILPM[0]);
  // Gas at a sixth of the oil price as given, before gravity and state.
  if (y.GASPM[0] <= 0.0f) spread_about(y.GASP(), (LD)P0 / 6.0f);
  default_triple_if_not_positive(log, y.VOPC(), R::VariableCost);
  default_triple_if_not_positive(log, y.ELEC(), R::DriverCost);
}

// Pre-project oil from its decline, when the deck does not give it by year.
void pre_project_oil(EconScalars& s, float (&SECOIL)[kYears], CheckLog* log) {
  default_if_not_positive(log, s.SECDCL, R::PreProjectOil, "SECDCL");
  s.SECDCL = (LD)s.SECDCL / 100.0f;
  note_negative(log, s.SECRT0, R::PreProjectOil, "SECRT0");
  note_negative(log, s.SECBAS, R::PreProjectOil, "SECBAS");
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

  clamp_at_zero(log, s.ESCOIL, R::Escalation, "ESCOIL");
  s.ESCGAS = 0.0f;
  clamp_at_zero(log, s.ESCDRV, R::Escalation, "ESCDRV");
  clamp_at_zero(log, s.ESCOPC, R::Escalation, "ESCOPC");
  clamp_at_zero(log, s.ESCWKO, R::Escalation, "ESCWKO");
  clamp_at_zero(log, s.ESCINT, R::Escalation, "ESCINT");
  clamp_at_zero(log, s.ESCTAN, R::Escalation, "ESCTAN");
  s.ESCWPB = (LD)s.FINFL + 0.02f;  // from the inflation as read, before its clamp

  // Default capital of one pattern from the well costs.
  const WellCosts w = CIND(s.ISTATE, s.IDIST, DEPTH, 0);
  r.CWDRL = w.CWDRL;
  r.CPREQ = w.CPREQ;
  r.CUPSEC = w.CUPSEC;
  r.CCONV = w.CCONV;
  r.CUPOPS = w.CUPOPS;
  default_if_not_positive(log, s.CAPWEL, R::FacilityCosts, "CAPWEL");
  const float DRLCST = (LD)DEPTH * s.CAPWEL * ((LD)s.WPP1 + s.WPP2);
  if (s.WPP4 <= 0.0f) r.CUPOPS = 0.0f;
  const float WELCST = (LD)s.WPP4 * r.CCONV + (LD)s.WPP3 * r.CUPSEC +
                       (LD)s.WPP2 * ((LD)r.CWDRL + r.CPREQ) + (LD)s.WPP1 * r.CWDRL + r.CUPOPS;
  float INTWEL = (LD)0.6f * WELCST;
  if (INTWEL < 0.0f) INTWEL = 0.0f;
  float TANWEL = (LD)DRLCST - INTWEL;
  if (TANWEL < 0.0f) TANWEL = 0.0f;

  clamp_at_zero(log, s.FINFL, R::Rates, "FINFL");
  // Well costs are at 1983 prices: escalated to the start date, intangibles
  // at their own rate when given, tangibles at theirs (else the same base).
  float E = 1.0L + s.FINFL;
  if (s.ESCINT > 0.0f) E = 1.0L + s.ESCINT;
  default_if_not_positive(log, s.STRTDT, R::WindfallTax, "STRTDT");
  const float Y = (LD)s.STRTDT - 1983.0f;
  INTWEL = powl((LD)E, (LD)Y) * INTWEL;
  if (s.ESCTAN > 0.0f) E = 1.0L + s.ESCTAN;
  TANWEL = powl((LD)E, (LD)Y) * TANWEL;

  note_negative(log, s.WKOPAT, R::OperatingCosts, "WKOPAT");
  if (s.WKOPAT <= 0.0f) s.WKOPAT = (LD)0.25f * r.CCONV;
  y.WKOVR[0] = s.WKOPAT;
  default_triple_if_not_positive(log, y.FOPC(), R::FixedCost);
  default_if_not_positive(log, s.CAPCMP, R::FacilityCosts, "CAPCMP");
  default_if_not_positive(log, s.CAPWGT, R::FacilityCosts, "CAPWGT");
  default_if_not_positive(log, s.CAPWTR, R::FacilityCosts, "CAPWTR");
  default_if_not_positive(log, s.CAPPLT, R::FacilityCosts, "CAPPLT");
  default_if_not_positive(log, s.CAPSUR, R::FacilityCosts, "CAPSUR");
  note_negative(log, y.TANPM[0], R::TangibleSchedule, "TANPM");
  if (y.TANPM[0] <= 0.0f) spread_about(y.TANP(), (LD)PATARE * s.CAPSUR + TANWEL);
  note_negative(log, y.ITNPM[0], R::IntangibleSchedule, "ITNPM");
  if (y.ITNPM[0] <= 0.0f) spread_about(y.ITNP(), INTWEL);
  c.CAPOV3 = ((LD)y.TANPM[0] + y.ITNPM[0]) * 0.03f / 1000.0f / 1000.0f;
  s.NYRS = s.NPRJYR;

  default_if_not_positive(log, s.CWTRT, R::OperatingCosts, "CWTRT");
  default_if_not_positive(log, s.CWDSP, R::OperatingCosts, "CWDSP");
  default_if_not_positive(log, s.CCMPML, R::OperatingCosts, "CCMPML");
  default_if_not_positive(log, s.CTECH, R::OperatingCosts, "CTECH");
  default_if_not_positive(log, s.DISCNT, R::Rates, "DISCNT");
  clamp_at_zero(log, s.SEVRAT, R::Rates, "SEVRAT");
  clamp_at_zero(log, s.ROYRAT, R::Rates, "ROYRAT");
  default_if_not_positive(log, s.OILUNC, R::WorkingCapital, "OILUNC");
  clamp_at_zero(log, s.FITRAT, R::Rates, "FITRAT");
  clamp_at_zero(log, s.ITCRAT, R::Rates, "ITCRAT");
  clamp_at_zero(log, s.SITRAT, R::Rates, "SITRAT");
  clamp_at_zero(log, s.WCAPMO, R::WorkingCapital, "WCAPMO");
  default_if_not_positive(log, s.WPTPHO, R::WindfallTax, "WPTPHO");
  default_if_not_positive(log, s.WPTEND, R::WindfallTax, "WPTEND");
  note_negative(log, s.WPTBAS, R::WindfallTax, "WPTBAS");
  if (s.WPTBAS <= 0.0f)
    s.WPTBAS = (LD)23.07f * powl(1.0L + s.FINFL, (LD)s.STRTDT - 1983.0f);

  y.WPTBY[0] = s.WPTBAS;
  y.CWTRTY[0] = s.CWTRT;
  y.CWDSPY[0] = s.CWDSP;
  y.CCMPY[0] = s.CCMPML;
  y.CTECHY[0] = s.CTECH;
  c.YEARS[0] = s.STRTDT;

  // A straight-line time on input selects straight line; otherwise ACRS.
  note_negative(log, s.DEPYRS, R::Rates, "DEPYRS");
  s.IDEPRM = 1;
  if (s.DEPYRS > 0.0f) s.IDEPRM = 0;
  if (s.DEPYRS <= 0.0f) s.DEPYRS = deck_field(R::Rates, "DEPYRS").value;

  // Loan defaults, also without a loan record.
  default_if_not_positive(log, s.PCTBOR, R::Loan, "PCTBOR");
  default_if_not_positive(log, s.RATDBT, R::Loan, "RATDBT");
  default_if_not_positive(log, s.IRPAY1, R::Loan, "IRPAY1");
  default_if_not_positive(log, s.IRPAY2, R::Loan, "IRPAY2");

  if (s.ISECDF != 1) pre_project_oil(s, e.SECOIL, log);
}

}  // namespace pyrald
