#include "econ_input/schedule_builder.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "econ_input/compressor_power.h"
#include "records/extended_precision.h"
#include "records/oilfield_constants.h"

namespace pyrald {
namespace {

using LD = ext;

void add(float& to, LD v) { to = (LD)to + v; }

// Pattern year k of N patterns in project year i (1-based): volumes and
// operating costs, the same in every burn zone.
void add_pattern_year(EconData& e, int32_t i, int32_t k, float N) {
  EconYearly& y = e.y;
  const EconScalars& s = e.s;
  const int a = i - 1, b = k - 1;
  const float U = s.OILUNC;
  const float V = (LD)N * y.PTOIL[b];
  // The oil of the low and high cases is less and more by the uncertainty.
  const LD spread[3] = {ext(1.0) - U, ext(1.0), ext(1.0) + U};
  for (int j = 0; j < 3; ++j) add((*y.POIL().entry[j])[a], (LD)V * spread[j]);
  add(y.PGAS[a], (LD)N * y.PTGAS[b]);
  add(y.PWTP[a], (LD)N * y.PTWTP[b]);
  add(y.PAIR[a], (LD)N * y.PTAIR[b]);
  add(y.PKWH[a], (LD)N * y.PTKWH[b]);
  add(y.PWTI[a], (LD)N * y.PTWTI[b]);
  for (int j = 0; j < 3; ++j) add((*y.FOPC().entry[j])[a], (LD)N * *e.s.FOPP().entry[j]);
  add(y.WKOVR[a], (LD)N * s.WKOPAT);
}

// The capital schedule of pattern year k, first burn zone only.
void add_pattern_capital(EconYearly& y, int32_t i, int32_t k, float N, const CostLevelFactors& f) {
  const int a = i - 1, b = k - 1;
  for (auto [project, pattern] : {std::pair{y.TANJ(), y.TANP()}, {y.ITNJ(), y.ITNP()}})
    for (int j = 0; j < 3; ++j) add((*project.entry[j])[a], (LD)N * (*pattern.entry[j])[b] * f.F1 / f.F2);
}

// The last pattern year whose revenue covers its costs. The overhead charge
// is added as stored, and the variable cost without F3, as this heuristic
// has always been.
int32_t pattern_life(const EconData& e, const CashFlowTable& c, const CostLevelFactors& f) {
  const EconScalars& s = e.s;
  const EconYearly& y = e.y;
  const float R = (ext(1.0) - s.ROYRAT) * (ext(1.0) - s.SEVRAT);
  int32_t LIFE = 0;
  for (int32_t k = 1; k <= year_count(s.NYRS); ++k) {
    const int b = k - 1;
    const float revenue = (LD)y.PTOIL[b] * y.OILPM[0] * R;
    const float cost =
        (LD)1.2f * ((LD)y.PTAIR[b] * ((LD)y.CCMPY[0] + y.CTECHY[0]) * f.F3 +
                    (LD)y.PTOIL[b] * y.VOPCM[0] + (LD)y.PTKWH[b] * y.ELECM[0] * f.F3 / 1000.0f +
                    (LD)y.PTWTP[b] * y.CWTRTY[0] * f.F3 + (LD)f.F3 * y.FOPCM[0] / 1000.0f +
                    (LD)f.F3 * s.WKOPAT / 1000.0f) +
        (LD)f.F1 * c.CAPOV3;
    if (revenue >= cost) LIFE = k;  // a loss in between does not end the life
  }
  return LIFE;
}

float largest_from_zero(const float* v, int32_t n) {
  float m = 0.0f;
  for (int32_t i = 0; i < n; ++i)
    if (v[i] > m) m = v[i];
  return m;
}

// The per-pattern fixed cost, as checked, moves to its scalars.
void move_fixed_cost_to_scalars(EconData& e) {
  for (int j = 0; j < 3; ++j) {
    *e.s.FOPP().entry[j] = (*e.y.FOPC().entry[j])[0];
    (*e.y.FOPC().entry[j])[0] = 0.0f;
  }
}

// The base level of pre-project oil half a year before the project's first
// year, into SECRT0; returns its yearly decline.
float start_base_level(EconScalars& s) {
  float A = ext(1.0) - ((LD)s.STRTDT - 1979.0f) * 0.12f;
  if (A < 0.0f) A = 0.0f;
  if (A > 1.0f) A = 1.0f;
  s.SECRT0 = (LD)A * s.SECBAS;
  const float DEC = (LD)s.SECBAS * 12.0f * 0.025f;
  s.SECRT0 = (LD)s.SECRT0 + (LD)DEC / 2.0f;
  return DEC;
}

// SECRT0 one year on, never below nothing.
void step_base_level(EconScalars& s, float DEC) {
  s.SECRT0 = (LD)s.SECRT0 - DEC;
  if (s.SECRT0 <= 0.0f) s.SECRT0 = 0.0f;
}

// Later burn zones repeat the first zone's starts, one zone after another;
// their wells are recompleted, and they add no capital schedule nor overhead.
void later_burn_zones(EconData& e, ProjectBuild& b, float DEPTH, int32_t NBZ) {
  EconYearly& y = e.y;
  const EconScalars& s = e.s;
  const int32_t NYRS = s.NYRS;
  b.NACT = 0;
  for (int32_t i = 1; i <= NYRS; ++i)
    if (y.PATNEW[i - 1] > 0.01f) ++b.NACT;
  const int32_t spacing = std::max(b.LIFE, b.NACT);
  for (int32_t z = 2; z <= NBZ; ++z) {
    const int64_t JST64 = 1 + static_cast<int64_t>(z - 1) * spacing;
    if (JST64 > NYRS) break;
    const int32_t JST = static_cast<int32_t>(JST64);
    for (int32_t i0 = JST; i0 <= NYRS; ++i0) {
      const float N = y.PATNEW[i0 - JST];
      const int32_t LAST = std::min(i0 + b.LIFE - 1, NYRS);
      for (int32_t i = i0; i <= LAST; ++i) {
        add_pattern_year(e, i, i - i0 + 1, N);
        e.PATZON[i - 1] = N;
      }
      add(y.WKOVR[i0 - 1], (LD)N * 0.5f * s.CAPWEL * 3.0f * DEPTH);
    }
  }
}

}  // namespace

void add_new_pattern_overhead(const EconData& e, CashFlowTable& c, float F1) {
  for (int32_t i = 1; i <= year_count(e.s.NYRS); ++i)
    add(c.OVHCST[i - 1], (LD)e.y.PATNEW[i - 1] * F1 * c.CAPOV3);
}

ProjectBuild build_project_years(EconData& e, CashFlowTable& c, const CostLevelFactors& f,
                                 float DEPTH, int32_t NBZ, int32_t NTANG) {
  EconScalars& s = e.s;
  EconYearly& y = e.y;
  const int32_t NYRS = year_count(s.NYRS);
  ProjectBuild b;
  b.LIFE = pattern_life(e, c, f);

  // The arrays become project totals. WKOVR(1) held the per-pattern workover cost.
  move_fixed_cost_to_scalars(e);
  y.WKOVR[0] = 0.0f;

  // First burn zone: patterns started in year j run for LIFE years or to
  // the end of the project.
  for (int32_t j = 1; j <= NYRS; ++j) {
    const float N = y.PATNEW[j - 1];
    const int32_t LAST = std::min(j + b.LIFE - 1, NYRS);
    for (int32_t i = j; i <= LAST; ++i) {
      add_pattern_year(e, i, i - j + 1, N);
      add_pattern_capital(y, i, i - j + 1, N, f);
    }
  }
  b.MAXOIL = largest_from_zero(y.POILM, NYRS);
  b.MAXAIR = largest_from_zero(y.PAIR, NYRS);
  b.MAXWTI = largest_from_zero(y.PWTI, NYRS);

  if (NBZ > 1) later_burn_zones(e, b, DEPTH, NBZ);

  // Facilities sized on the first zone's peaks (waste gas on the peak air).
  b.WTRCAP = (LD)b.MAXWTI * s.CAPWTR / kDaysPerYear;
  b.GASCAP = (LD)b.MAXAIR * s.CAPWGT / kDaysPerYear;
  b.PLTCAP = (LD)b.MAXOIL * s.CAPPLT / kDaysPerYear;
  b.FACCAP = (LD)b.PLTCAP + b.WTRCAP + b.GASCAP;
  if (NTANG == 0) {
    const float share[3] = {0.8f, 1.0f, 1.2f};
    for (int j = 0; j < 3; ++j) add((*y.TANJ().entry[j])[0], (LD)share[j] * 1000.0f * b.FACCAP);
  }
  // Compressor capacity is bought when the horsepower passes its last peak.
  b.HPMAX = 0.0f;
  for (int32_t i = 1; i <= NYRS; ++i) {
    const int a = i - 1;
    y.PWDSP[a] = (LD)y.PWTP[a] - y.PWTI[a];
    c.AIRDAY[a] = (LD)1000.0f * y.PAIR[a] / kDaysPerYear;
    const float HP = compressor_horsepower(y.PKWH[a]);
    y.CMPCAP[a] = 0.0f;
    if (HP >= b.HPMAX) {
      y.CMPCAP[a] = ((LD)HP - b.HPMAX) * s.CAPCMP;
      b.HPMAX = HP;
    }
  }

  // Released oil: total oil above a base level that declines from the
  // pre-project rate. SECRT0 carries the running base level.
  const float DEC = start_base_level(s);
  for (int32_t i = 1; i <= NYRS; ++i) {
    const int a = i - 1;
    step_base_level(s, DEC);
    e.RELOIL[a] = (LD)e.SECOIL[a] + y.POILM[a] - s.SECRT0;
    if (e.RELOIL[a] <= 0.0f) e.RELOIL[a] = 0.0f;
  }
  return b;
}

void build_carried_scalars(EconData& e) {
  move_fixed_cost_to_scalars(e);
  const float DEC = start_base_level(e.s);
  for (int32_t i = 1; i <= year_count(e.s.NYRS); ++i) step_base_level(e.s, DEC);
}

void escalate_project_years(EconData& e, CashFlowTable& c) {
  const EconScalars& s = e.s;
  EconYearly& y = e.y;
  const int32_t NYRS = year_count(s.NYRS);
  auto scale = [](float& v, LD by) { v = (LD)v * by; };
  for (int32_t i = 1; i <= NYRS; ++i) {
    const int a = i - 1;
    const int32_t n = i - 1;  // whole exponent: entry 1 keeps its value
    for (float* v : {y.POILL, y.POILH, y.POILM, y.PGAS, y.PWTP, y.PAIR, y.PWTI, y.PWDSP})
      scale(v[a], 1000.0f);  // MB to BBL, MMCF to MCF
    // Each rate's factor for the year, kept in extended precision (all but
    // the operating cost factor Q, which is rounded to a float).
    const LD oil_esc = integer_power(ext(1.0) + s.ESCOIL, n);
    const LD gas_esc = integer_power(ext(1.0) + s.ESCGAS, n);
    const LD drv_esc = integer_power(ext(1.0) + s.ESCDRV, n);
    const LD tan_esc = integer_power(ext(1.0) + s.ESCTAN, n);
    const LD int_esc = integer_power(ext(1.0) + s.ESCINT, n);
    const float Q = integer_power(ext(1.0) + s.ESCOPC, n);
    // Prices and unit costs: year 1's value escalated (Q exact as a float).
    for (auto [t, esc] : {std::pair{y.OILP(), oil_esc}, {y.GASP(), gas_esc}, {y.VOPC(), (LD)Q}, {y.ELEC(), drv_esc}})
      for (Yearly* v : t.entry) (*v)[a] = (LD)(*v)[0] * esc;
    // Three quarters of the compressor capital is tangible, one quarter intangible.
    for (auto [t, share, esc] : {std::tuple{y.TANJ(), 0.75f, tan_esc}, {y.ITNJ(), 0.25f, int_esc}})
      for (Yearly* v : t.entry) (*v)[a] = ((LD)(*v)[a] + (LD)share * y.CMPCAP[a]) * esc;
    scale(y.WKOVR[a], integer_power(ext(1.0) + s.ESCWKO, n));
    y.WPTBY[a] = (LD)y.WPTBY[0] * integer_power(ext(1.0) + s.ESCWPB, n);
    for (Yearly* v : y.FOPC().entry) scale((*v)[a], Q);
    scale(c.OVHCST[a], Q);
    y.CWTRTY[a] = (LD)y.CWTRTY[0] * Q;
    y.CWDSPY[a] = (LD)y.CWDSPY[0] * Q;
    y.CCMPY[a] = (LD)y.CCMPY[0] * Q;
    y.CTECHY[a] = (LD)y.CTECHY[0] * Q;
    if (i >= 2) c.YEARS[a] = (LD)c.YEARS[a - 1] + 1.0f;
  }
}

}  // namespace pyrald
