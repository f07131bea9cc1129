// Economic input of one case and the yearly project streams built from it.
// Yearly arrays hold 50 entries: index i-1 is project year i (pattern arrays:
// the i-th year of one pattern's life).
#pragma once
#include <cstdint>
#include "records/extended_precision.h"

namespace pyrald {

inline constexpr int kYears = 50;
using Yearly = float[kYears];

// A year count as a loop bound over the 50-entry yearly tables: a count
// outside 0 to 50 runs the entries that exist.
inline int year_count(int32_t n) { return n < 0 ? 0 : n > kYears ? kYears : n; }

// The oil price given for this state carries a deduction, $/bbl: the input
// checks take it off, and the analysis keeps it out of the price multiplier.
inline constexpr int32_t kPriceCutState = 50;
inline constexpr float kStatePriceCut = 9.0f;

// The low, most-likely and high entries of one uncertain quantity (three
// tables, or three scalars, of the records), so that a statement over a
// triple is written once: for (T* v : t.entry).
template <typename T>
struct Triple {
  T* entry[3];  // low, most likely, high
  T& low() const { return *entry[0]; }
  T& most_likely() const { return *entry[1]; }
  T& high() const { return *entry[2]; }
};
using YearlyTriple = Triple<Yearly>;

// Kept from case to case: every case reads or sets each scalar again.
struct EconScalars {
  int32_t NPRJYR = 0;  // number of project years
  int32_t NYRS = 0;    // loop bound; the analysis replaces it by the economic life
  int32_t IPRTEC = 0;  // economic print option
  int32_t ISTATE = 0;  // state code (53 = none)
  int32_t IDIST = 0;   // district code
  int32_t IFITOP = 0;  // federal income tax option
  int32_t IDISCM = 0;  // discounting method
  int32_t ISECDF = 0;  // 1 = pre-project oil read from the deck
  int32_t IDEPRM = 0;  // 1 = ACRS five-year, 0 = straight line
  float PCTBOR = 0;    // percent of capital borrowed
  float RATDBT = 0;    // interest rate on debt, percent
  int32_t IRPAY1 = 0;  // first year of principal repayment
  int32_t IRPAY2 = 0;  // last year of principal repayment
  int32_t IBORRW = 0;  // not 0: a loan record is read
  float CAPCMP = 0;    // compressor capital, $/HP
  float CAPWGT = 0;    // waste gas treatment capital, $ per MSCF/D
  float CAPWTR = 0;    // water treatment/recycle capital, $ per BBL/D
  float CAPSUR = 0;    // surface facilities capital, $/acre
  float CAPWEL = 0;    // well drill/complete/equip capital, $/ft
  float CAPPLT = 0;    // central plant capital, $ per STB/D
  float WKOPAT = 0;    // well workover cost per pattern, $/yr
  float CWTRT = 0;     // produced water treating cost, $/bbl
  float CWDSP = 0;     // produced water disposal cost, $/bbl
  float CCMPML = 0;    // compressor maintenance and labour, $/MCF
  float CTECH = 0;     // technician and instrument cost, $/MCF
  float WCAPMO = 0;    // months of working capital
  float OILUNC = 0;    // oil rate uncertainty, fraction
  float STRTUP = 0;    // project startup costs, $1000 (as read; see startup_cost_mm)
  float FOPPL = 0, FOPPM = 0, FOPPH = 0;  // fixed operating cost per pattern, $/yr
  float WPP1 = 0;      // injectors drilled per pattern
  float WPP2 = 0;      // producers drilled per pattern
  float WPP3 = 0;      // converted primary producers per pattern
  float WPP4 = 0;      // producers converted to injectors per pattern
  float SECBAS = 0;    // pre-project oil of the base year, MB/yr
  float SECRT0 = 0;    // pre-project oil at project start, MB/yr
  float SECDCL = 0;    // decline of the pre-project oil: percent, then fraction
  float DISCNT = 0;    // average discount rate
  float FINFL = 0;     // average inflation rate
  float ROYRAT = 0;    // royalty rate
  float SEVRAT = 0;    // severance tax rate
  float WPTRAT = 0;    // windfall excise tax rate
  float FITRAT = 0;    // federal income tax rate
  float ITCRAT = 0;    // investment tax credit rate
  float DEPYRS = 0;    // straight-line depreciation time, years
  float SITRAT = 0;    // state income tax rate
  float WPTPHO = 0;    // windfall phase-out start, calendar year
  float WPTEND = 0;    // windfall phase-out end, calendar year
  float STRTDT = 0;    // base project start date, calendar year
  float WPTBAS = 0;    // base oil price for windfall tax, $/bbl
  float ESCOIL = 0;    // oil price escalation
  float ESCGAS = 0;    // gas price escalation (always 0)
  float ESCOPC = 0;    // operating cost escalation
  float ESCDRV = 0;    // electric driver cost escalation
  float ESCTAN = 0;    // tangible capital escalation
  float ESCINT = 0;    // intangible capital escalation
  float ESCWKO = 0;    // workover cost escalation
  float ESCWPB = 0;    // windfall base price escalation

  Triple<float> FOPP() { return {{&FOPPL, &FOPPM, &FOPPH}}; }
};

// Cleared at the start of every case, OILPL through PATNEW (the title buffer
// lies among them and is read after the clearing).
struct EconYearly {
  Yearly OILPL = {}, OILPM = {}, OILPH = {};  // oil price, $/bbl
  Yearly GASPL = {}, GASPM = {}, GASPH = {};  // gas price, $/MCF
  Yearly FOPCL = {}, FOPCM = {}, FOPCH = {};  // fixed operating cost
  Yearly VOPCL = {}, VOPCM = {}, VOPCH = {};  // variable operating cost, $/bbl
  Yearly ELECL = {}, ELECM = {}, ELECH = {};  // electric driver cost, $/kWh
  Yearly CWTRTY = {};  // produced water treating cost, $/bbl
  Yearly CWDSPY = {};  // produced water disposal cost, $/bbl
  Yearly CCMPY = {};   // compressor maintenance and labour, $/MCF
  Yearly TANPL = {}, TANPM = {}, TANPH = {};  // tangible capital per pattern by age
  Yearly ITNPL = {}, ITNPM = {}, ITNPH = {};  // intangible capital per pattern by age
  Yearly TANJL = {}, TANJM = {}, TANJH = {};  // project tangible capital, $
  Yearly ITNJL = {}, ITNJM = {}, ITNJH = {};  // project intangible capital, $
  Yearly POILL = {}, POILM = {}, POILH = {};  // project oil
  Yearly WKOVR = {};   // project workover cost, $
  Yearly WPTBY = {};   // windfall base oil price, $/bbl
  Yearly CTECHY = {};  // technician and instrument cost, $/MCF
  Yearly PGAS = {};    // project waste gas
  Yearly PWTP = {};    // project water production
  Yearly PAIR = {};    // project air injection
  Yearly CMPCAP = {};  // compressor capital spent, $
  char ECTITL[80] = {};  // case title, then economic title (20 words of 4)
  Yearly PKWH = {};    // project compressor energy, kWh
  Yearly PWTI = {};    // project water injection
  Yearly PWDSP = {};   // project water disposal (PWTP - PWTI)
  Yearly PTKWH = {};   // one pattern's compressor energy by age, kWh
  Yearly PTWTI = {};   // one pattern's water injected by age, MB
  Yearly PTOIL = {};   // one pattern's oil by age, MB
  Yearly PTGAS = {};   // one pattern's waste gas by age, MMCF
  Yearly PTWTP = {};   // one pattern's water produced by age, MB
  Yearly PTAIR = {};   // one pattern's air injected by age, MMCF
  Yearly PATNEW = {};  // patterns started in the year, first burn zone

  // The triples.
  YearlyTriple OILP() { return {{&OILPL, &OILPM, &OILPH}}; }
  YearlyTriple GASP() { return {{&GASPL, &GASPM, &GASPH}}; }
  YearlyTriple FOPC() { return {{&FOPCL, &FOPCM, &FOPCH}}; }
  YearlyTriple VOPC() { return {{&VOPCL, &VOPCM, &VOPCH}}; }
  YearlyTriple ELEC() { return {{&ELECL, &ELECM, &ELECH}}; }
  YearlyTriple TANP() { return {{&TANPL, &TANPM, &TANPH}}; }
  YearlyTriple ITNP() { return {{&ITNPL, &ITNPM, &ITNPH}}; }
  YearlyTriple TANJ() { return {{&TANJL, &TANJM, &TANJH}}; }
  YearlyTriple ITNJ() { return {{&ITNJL, &ITNJM, &ITNJH}}; }
  YearlyTriple POIL() { return {{&POILL, &POILM, &POILH}}; }
};

// The fields in storage order. Only `y` is cleared with the case; RELOIL and
// SECOIL are cleared by the economic input reader, PATZON is not cleared at
// all (the schedule builder overwrites what it uses).
struct EconData {
  EconScalars s;       // kept across cases
  Yearly RELOIL = {};  // kept across cases: released oil of the year, MB
  Yearly SECOIL = {};  // kept across cases: pre-project oil of the year, MB
  EconYearly y;        // cleared per case
  Yearly PATZON = {};  // kept across cases: patterns started in the year, later burn zones
};

// The startup cost in MM$, as the economic analysis works on it (the case
// data keep the deck's $1000, which a later case that leaves it out takes over).
inline float startup_cost_mm(const EconScalars& s) { return (ext)s.STRTUP / 1000.0f; }

}  // namespace pyrald
