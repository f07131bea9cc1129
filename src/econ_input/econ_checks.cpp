#include "econ_input/econ_checks.h"

#include <cmath>

#include "econ_input/sdint.h"
#include "econ_input/state_codes.h"
#include "econ_input/well_costs.h"
#include "records/checked_power.h"
#include "records/deck_records.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

using LD = ext;

// Oil-price factor by gravity (deg API, decreasing).
constexpr float kGravity[5] = {40.0f, 30.0f, 20.0f, 10.0f, -16.0f};
constexpr float kGravityFactor[5] = {1.0f, 0.9383f, 0.8383f, 0.605f, 0.0f};
// The same for state code 4.
constexpr int32_t kOwnGravityTableState = 4;
constexpr float kGravity4[5] = {40.0f, 34.0f, 20.0f, 8.0f, -37.0f};
constexpr float kGravityFactor4[5] = {0.875f, 0.855f, 0.7617f, 0.6017f, 0.0f};

using R = DeckRecord;

// While a deck is checked: a value given below 0 that the checks replace.
// A value of 0 (or none) is how a deck asks for the default, so only a
// value below 0 is a mistake in the deck.
template <typename T>
void note_negative(CheckLog* log, const T& v, const RecordDecl& record, const FieldDecl& field) {
  if (log && v < 0) log->replaced.push_back({&v, below_zero_problem(record, field)});
}

// A value of 0 or less takes what its declaration says.
template <typename T>
void apply_declared_check(CheckLog* log, T& v, const RecordDecl& record, const FieldDecl& field,
                          const RecordParts& parts) {
  note_negative(log, v, record, field);
  switch (field.check) {
    case Check::Default:
      if (v <= 0) v = static_cast<T>(field.value);
      break;
    case Check::Clamp:
      if (v <= 0) v = 0;
      break;
    case Check::TripleDefault:  // the MOST-LIKELY entry: unless it is above 0, the three take their defaults
      if (v > 0) break;
      for (const FieldDecl& f : record.fields)
        if (f.check == Check::TripleDefault) *static_cast<float*>(f.at(parts)) = f.value;
      break;
    default:  // a derived value: the checks work it out below
      break;
  }
}

// Every default, clamp and note of a value below 0 that the declarations
// name, in the checks' own order (the order a deck check lists values given
// together, as by a repeat count).
void apply_declared_checks(EconData& e, CheckLog* log) {
  const RecordParts parts{.econ = &e};
  for (const CheckedField& c : checks_in_order(true)) {
    if (!holds(c.record->checked_if, parts)) continue;
    void* v = c.field->at(parts);
    if (c.field->type == FieldType::Integer)
      apply_declared_check(log, *static_cast<int32_t*>(v), *c.record, *c.field, parts);
    else
      apply_declared_check(log, *static_cast<float*>(v), *c.record, *c.field, parts);
  }
}

// Year 1 of a triple about its most-likely value: 0.8 and 1.2 times it.
void spread_about(const YearlyTriple& t, float most_likely) {
  t.most_likely()[0] = most_likely;
  t.low()[0] = (LD)0.8f * t.most_likely()[0];
  t.high()[0] = (LD)1.2f * t.most_likely()[0];
}

// The most-likely oil price (its default in already) by gravity and state.
void adjust_prices(EconScalars& s, EconYearly& y, float APIGRV) {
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
}

// Pre-project oil from its decline, when the deck does not give it by year
// (the decline's default and the clamp of the base year's oil in already).
void pre_project_oil(EconScalars& s, float (&SECOIL)[kYears]) {
  s.SECDCL = (LD)s.SECDCL / 100.0f;
  if (s.SECBAS <= 0.0f) s.SECRT0 = 0.0f;  // no pre-project oil
  const LD base = ext(1.0) - s.SECDCL;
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

  // From values as read, before their checks: the escalation of the windfall
  // base from the inflation; straight-line depreciation when a time is given.
  s.ESCWPB = (LD)s.FINFL + 0.02f;
  s.IDEPRM = s.DEPYRS > 0.0f ? 0 : 1;
  apply_declared_checks(e, log);

  adjust_prices(s, y, APIGRV);
  s.ESCGAS = 0.0f;

  // Default capital of one pattern from the well costs.
  const WellCosts w = CIND(s.ISTATE, s.IDIST, DEPTH, 0);
  r.CWDRL = w.CWDRL;
  r.CPREQ = w.CPREQ;
  r.CUPSEC = w.CUPSEC;
  r.CCONV = w.CCONV;
  r.CUPOPS = w.CUPOPS;
  const float DRLCST = (LD)DEPTH * s.CAPWEL * ((LD)s.WPP1 + s.WPP2);
  if (s.WPP4 <= 0.0f) r.CUPOPS = 0.0f;
  const float WELCST = (LD)s.WPP4 * r.CCONV + (LD)s.WPP3 * r.CUPSEC +
                       (LD)s.WPP2 * ((LD)r.CWDRL + r.CPREQ) + (LD)s.WPP1 * r.CWDRL + r.CUPOPS;
  float INTWEL = (LD)0.6f * WELCST;
  if (INTWEL < 0.0f) INTWEL = 0.0f;
  float TANWEL = (LD)DRLCST - INTWEL;
  if (TANWEL < 0.0f) TANWEL = 0.0f;

  // Well costs are at 1983 prices: escalated to the start date, intangibles
  // at their own rate when given, tangibles at theirs (else the same base).
  float E = ext(1.0) + s.FINFL;
  if (s.ESCINT > 0.0f) E = ext(1.0) + s.ESCINT;
  const float Y = (LD)s.STRTDT - 1983.0f;
  INTWEL = ext_pow((LD)E, (LD)Y) * INTWEL;
  if (s.ESCTAN > 0.0f) E = ext(1.0) + s.ESCTAN;
  TANWEL = ext_pow((LD)E, (LD)Y) * TANWEL;

  if (s.WKOPAT <= 0.0f) s.WKOPAT = (LD)0.25f * r.CCONV;
  y.WKOVR[0] = s.WKOPAT;
  if (y.TANPM[0] <= 0.0f) spread_about(y.TANP(), (LD)PATARE * s.CAPSUR + TANWEL);
  if (y.ITNPM[0] <= 0.0f) spread_about(y.ITNP(), INTWEL);
  c.CAPOV3 = ((LD)y.TANPM[0] + y.ITNPM[0]) * 0.03f / 1000.0f / 1000.0f;
  s.NYRS = s.NPRJYR;

  if (s.WPTBAS <= 0.0f)
    s.WPTBAS = (LD)23.07f * ext_pow(ext(1.0) + s.FINFL, (LD)s.STRTDT - 1983.0f);

  y.WPTBY[0] = s.WPTBAS;
  y.CWTRTY[0] = s.CWTRT;
  y.CWDSPY[0] = s.CWDSP;
  y.CCMPY[0] = s.CCMPML;
  y.CTECHY[0] = s.CTECH;
  c.YEARS[0] = s.STRTDT;

  if (holds(deck_record(R::PreProjectOil).checked_if, RecordParts{.econ = &e})) pre_project_oil(s, e.SECOIL);
}

}  // namespace pyrald
