/*
 * Declares the deck's value records as constant tables, one row per value in reading order, and
 * derives report wording from them. Each row pairs a name, type and unit with a check, the value
 * or rule that goes with it, and a function that finds the value's storage in a CaseRecords.
 * deck_record and deck_field look rows up by id and name, and the text functions turn a row's
 * check into words. Nothing here applies a check to a value: the tables and texts only describe
 * what is to happen.
 */
#include "records/deck_records.h"

#include <charconv>
#include <stdexcept>

namespace pyrald {
namespace {

using T = FieldType;
using C = Check;

// The lambda captures nothing, so it can be a constant in a constexpr table; the address is worked
// out only when a caller passes its CaseRecords. The void pointer drops the member's type, so the
// row's FieldType must match the member: read_record picks the kind of target from that type
// alone.
#define AT(path) [](CaseRecords& r) -> void* { return &r.path; }

// Row order is the order in which read_record takes numbers from the deck, so moving a row changes
// which member each number lands in. This holds for the tables below as well.
constexpr FieldDecl kControls[] = {
    {"IRES", T::Integer, "recovery prediction method", "", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(cc.IRES)},
    {"IPAT", T::Integer, "pattern control", "", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(cc.IPAT)},
    {"IWRIT", T::Integer, "print control: > 0 prints the recovery table", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(cc.IWRIT)},
    {"IECON", T::Integer, "economic analysis control: > 0 runs it, 2 also plots", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(cc.IECON)},
};
// The rules for PINIT and TINIT both start from DEPTH. A depth of 1000 ft gives 1000 x 0.2165 +
// 14.7 = 231.2 psia and 1000 x 0.011 + 70 = 81 deg F.
constexpr FieldDecl kDepth[] = {
    {"DEPTH", T::Real, "formation depth", "ft", C::Required, 100000.0f, "FORMATION DEPTH", nullptr, 4, 0, 0, nullptr, AT(res.DEPTH)},
    {"PINIT", T::Real, "initial pressure", "psia", C::Derived, 0, "DEPTH x 0.2165 + 14.7", nullptr, 0, 0, 0, nullptr, AT(res.PINIT)},
    {"TINIT", T::Real, "initial temperature", "deg F", C::Derived, 0, "DEPTH x 0.011 + 70, at least 60", nullptr, 0, 0, 0, nullptr, AT(res.TINIT), "raised to 60"},
};
// PERM is RequiredNonZero where its neighbours are Required, yet rule_text words both checks
// alike: "missing: 100000 put in its place".
constexpr FieldDecl kThickness[] = {
    // Read into the burn zone thickness, which the checks then divide among the burn zones.
    {"HNET", T::Real, "formation net thickness (pay)", "ft", C::Required, 100000.0f, "NET THICKNESS", nullptr, 5, 0, 0, "HBURN", AT(res.HBURN), "divided among the burn zones"},
    {"PERM", T::Real, "formation permeability", "md", C::RequiredNonZero, 100000.0f, "PERMEABILITY", nullptr, 6, 0, 0, nullptr, AT(res.PERM)},
    {"PORO", T::Real, "formation porosity", "fraction", C::Required, 100000.0f, "POROSITY", nullptr, 7, 0, 0, nullptr, AT(res.PORO)},
};
// SOI and SWI are each declared as the complement of the other, so one given value settles both:
// SWI of 0.3 makes SOI 0.7. SGI takes no part, since its rule is always 0.
constexpr FieldDecl kSaturation[] = {
    {"SOI", T::Real, "initial oil saturation", "fraction", C::Derived, 0, "1 - SWI", nullptr, 0, 0, 0, nullptr, AT(res.SOI)},
    {"SGI", T::Real, "initial gas saturation", "fraction", C::Derived, 0, "always 0", nullptr, 0, 0, 0, nullptr, AT(res.SGI)},
    {"SWI", T::Real, "initial water saturation", "fraction", C::Derived, 0, "1 - SOI", nullptr, 0, 0, 0, nullptr, AT(res.SWI)},
};
// One record may fill members of different structures, because each row carries its own address
// function: APIGRV goes to the fluid properties, the other three to the reservoir data.
constexpr FieldDecl kFluid[] = {
    {"APIGRV", T::Real, "oil gravity", "deg API", C::RequiredNonZero, 100000.0f, "OIL GRAVITY", nullptr, 3, 0, 0, nullptr, AT(fluid.APIGRV)},
    {"VISDO", T::Real, "dead oil viscosity", "cp", C::Derived, 0, "from the gravity and temperature", nullptr, 0, 0, 0, nullptr, AT(res.VISDO)},
    {"BOI", T::Real, "oil formation volume factor", "RB/STB", C::Derived, 0, "from the temperature and pressure", nullptr, 0, 0, 0, nullptr, AT(res.BOI)},
    {"BWI", T::Real, "water formation volume factor", "RB/STB", C::Derived, 0, "from the temperature and pressure", nullptr, 0, 0, 0, nullptr, AT(res.BWI)},
};
// QAIRIN, WAR and EVMAX have no check because a zero or negative value there is a request and not
// an error. The limits differ: a WAR of 0 is a ratio in its own right and only a value below 0
// asks for the sized one, while an EVMAX of 0 already asks for it.
constexpr FieldDecl kDevelopment[] = {
    {"DEVARE", T::Real, "total developed area", "acres", C::Required, 100000.0f, "DEVELOPED AREA", nullptr, 8, 0, 0, nullptr, AT(res.DEVARE)},
    {"WELLS", T::Real, "number of producing wells", "", C::Required, 1.0f, "NO. OF WELLS", nullptr, 9, 0, 0, nullptr, AT(res.WELLS)},
    {"QAIRIN", T::Real, "air injection rate per pattern; > 0 replaces the sized rate", "MSCF/D", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(res.QAIRIN)},
    {"WAR", T::Real, "water/air ratio; below 0 asks for the sized one", "STB/MSCF", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(res.WAR)},
    {"EVMAX", T::Real, "maximum volume swept; 0 or less asks for the sized one", "fraction", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(res.EVMAX)},
    {"HBZMAX", T::Real, "maximum thickness of one burn zone", "ft", C::Derived, 0, "150 when 0 to 1", nullptr, 0, 0, 0, nullptr, AT(res.HBZMAX)},
};

// This record has to be read before the others of the economic input: NPRJYR sets the length of
// the year lists, IPRCIN, ISECDF and IBORRW say which optional records follow, and NTANG and NINTG
// how many schedule records there are. ISTATE, NTANG and NINTG have an upper bound only, so 0 or a
// negative number is within their range.
constexpr FieldDecl kEconControls[] = {
    {"NPRJYR", T::Integer, "project years", "yr", C::Range, 0, nullptr, nullptr, 0, 1, kYears, nullptr, AT(econ.s.NPRJYR)},
    {"ISTATE", T::Integer, "state code (53 = none)", "", C::Range, 0, nullptr, nullptr, 0, kNoLowerBound, 53, nullptr, AT(econ.s.ISTATE), "from the state text of the case before"},
    {"IDIST", T::Integer, "district code", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.IDIST)},
    {"IPRTEC", T::Integer, "economic print option: > 0 prints the schedule reports", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.IPRTEC)},
    {"IFITOP", T::Integer, "federal income tax option", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.IFITOP)},
    {"IPRCIN", T::Integer, "> 0: the price and cost records follow", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(ecin.IPRCIN)},
    {"NTANG", T::Integer, "tangible capital schedule records", "", C::Range, 0, nullptr, nullptr, 0, kNoLowerBound, kYears, nullptr, AT(ecin.NTANG)},
    {"NINTG", T::Integer, "intangible capital schedule records", "", C::Range, 0, nullptr, nullptr, 0, kNoLowerBound, kYears, nullptr, AT(ecin.NINTG)},
    {"IDISCM", T::Integer, "discounting method", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.IDISCM)},
    {"ISECDF", T::Integer, "1: the pre-project oil by year follows", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ISECDF)},
    {"IBORRW", T::Integer, "not 0: the loan record follows", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.IBORRW)},
};
// Defaults are written as reals even for the integer years; shortest_text prints 1.0f and 5.0f as
// 1 and 5, so the texts still read as whole years. The two rates are percents, unlike the
// fractions of the rates record.
constexpr FieldDecl kLoan[] = {
    {"PCTBOR", T::Real, "capital borrowed", "percent", C::Default, 20.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.PCTBOR)},
    {"RATDBT", T::Real, "interest rate on debt", "percent", C::Default, 15.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.RATDBT)},
    {"IRPAY1", T::Integer, "first year of principal repayment", "yr", C::Default, 1.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.IRPAY1)},
    {"IRPAY2", T::Integer, "last year of principal repayment", "yr", C::Default, 5.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.IRPAY2)},
};
// Each cost has its own base, so a default only makes sense with its unit: 1000 is per horsepower,
// 26500 per acre and 100 per foot of well.
constexpr FieldDecl kFacilityCosts[] = {
    {"CAPCMP", T::Real, "compressor capital", "$/HP", C::Default, 1000.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CAPCMP)},
    {"CAPWGT", T::Real, "waste gas treatment capital", "$ per MSCF/D", C::Default, 50.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CAPWGT)},
    {"CAPWTR", T::Real, "water treatment/recycle capital", "$ per BBL/D", C::Default, 75.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CAPWTR)},
    {"CAPSUR", T::Real, "surface facilities capital", "$/acre", C::Default, 26500.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CAPSUR)},
    {"CAPWEL", T::Real, "well drill/complete/equip capital", "$/ft", C::Default, 100.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CAPWEL)},
    {"CAPPLT", T::Real, "central plant capital", "$ per STB/D", C::Default, 500.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CAPPLT)},
};
// WKOPAT is Derived, so the texts quote its rule and its 0 in the value column is not shown as a
// default. The other four rows show their values.
constexpr FieldDecl kOperatingCosts[] = {
    {"WKOPAT", T::Real, "well workover cost per pattern", "$/yr", C::Derived, 0, "a quarter of the conversion cost", nullptr, 0, 0, 0, nullptr, AT(econ.s.WKOPAT)},
    {"CWTRT", T::Real, "produced water treating cost", "$/bbl", C::Default, 0.125f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CWTRT)},
    {"CWDSP", T::Real, "produced water disposal cost", "$/bbl", C::Default, 0.1f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CWDSP)},
    {"CCMPML", T::Real, "compressor maintenance and labour", "$/MCF", C::Default, 0.03f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CCMPML)},
    {"CTECH", T::Real, "technician and instrument cost", "$/MCF", C::Default, 0.04f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.CTECH)},
};
// Three treatments of a negative entry side by side: WCAPMO is reported as taken as 0, STRTUP
// gives no text, and OILUNC is reported as replaced by 0.001.
constexpr FieldDecl kWorkingCapital[] = {
    {"WCAPMO", T::Real, "working capital", "months", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WCAPMO)},
    {"STRTUP", T::Real, "project startup costs", "$1000", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.STRTUP)},
    {"OILUNC", T::Real, "oil rate uncertainty", "fraction", C::Default, 0.001f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.OILUNC)},
};
// The counts are reals, so a share of a well can be given: 0.5 means one injector drilled for
// every two patterns.
constexpr FieldDecl kWellsPerPattern[] = {
    {"WPP1", T::Real, "injectors drilled per pattern", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WPP1)},
    {"WPP2", T::Real, "producers drilled per pattern", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WPP2)},
    {"WPP3", T::Real, "producers upgraded per pattern", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WPP3)},
    {"WPP4", T::Real, "producers converted to injectors per pattern", "", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WPP4)},
};
// DEPYRS is the one Default row that also has a rule. below_zero_problem appends it to the
// default, so the message ends "replaced by the default 5 with ACRS depreciation".
constexpr FieldDecl kRates[] = {
    {"DISCNT", T::Real, "average discount rate", "fraction", C::Default, 0.1f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.DISCNT)},
    {"FINFL", T::Real, "average inflation rate", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.FINFL)},
    {"ROYRAT", T::Real, "royalty rate", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ROYRAT)},
    {"SEVRAT", T::Real, "severance tax rate", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.SEVRAT)},
    {"FITRAT", T::Real, "federal income tax rate", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.FITRAT)},
    {"ITCRAT", T::Real, "investment tax credit rate", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ITCRAT)},
    {"DEPYRS", T::Real, "straight-line depreciation time; > 0 selects straight line", "yr", C::Default, 5.0f, "with ACRS depreciation", nullptr, 0, 0, 0, nullptr, AT(econ.s.DEPYRS)},
    {"SITRAT", T::Real, "state income tax rate", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.SITRAT)},
};
// Calendar years are held as reals like the rate beside them. The rule for WPTBAS uses FINFL from
// the rates record, so that rate must be settled before the base price is derived.
constexpr FieldDecl kWindfallTax[] = {
    {"WPTRAT", T::Real, "windfall excise tax rate", "fraction", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WPTRAT)},
    {"WPTPHO", T::Real, "windfall phase-out start", "calendar year", C::Default, 1991.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WPTPHO)},
    {"WPTEND", T::Real, "windfall phase-out end", "calendar year", C::Default, 1993.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.WPTEND)},
    {"STRTDT", T::Real, "project start date", "calendar year", C::Default, 1985.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.STRTDT)},
    {"WPTBAS", T::Real, "base oil price of the windfall tax", "$/bbl", C::Derived, 0, "23.07 escalated at FINFL from 1983", nullptr, 0, 0, 0, nullptr, AT(econ.s.WPTBAS)},
};
// Only when the pre-project oil is not given by year.
constexpr FieldDecl kPreProjectOil[] = {
    {"SECBAS", T::Real, "pre-project oil of the base year", "MB/yr", C::Clamp, 0, nullptr, "the pre-project oil is taken as 0", 0, 0, 0, nullptr, AT(econ.s.SECBAS)},
    {"SECRT0", T::Real, "pre-project oil at project start", "MB/yr", C::Derived, 0, "SECBAS declined from 1979", nullptr, 0, 0, 0, nullptr, AT(econ.s.SECRT0)},
    {"SECDCL", T::Real, "decline of the pre-project oil", "percent", C::Default, 15.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.SECDCL), "taken from percent to a fraction"},
};
// One row stands for the whole list. read_record expands it to NPRJYR reals from SECOIL[0] on, so
// 3 project years fill indexes 0 to 2.
constexpr FieldDecl kPreProjectOilByYear[] = {
    {"SECOIL", T::YearList, "pre-project oil of the project year", "MB", C::Derived, 0, "SECRT0 declined to mid-year", nullptr, 0, 0, 0, nullptr, AT(econ.SECOIL[0])},
};
// All six are declared with Clamp: a negative escalation counts as 0, so a falling price or cost
// is not expressed through this record.
constexpr FieldDecl kEscalation[] = {
    {"ESCOIL", T::Real, "oil price escalation", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ESCOIL)},
    {"ESCOPC", T::Real, "operating cost escalation", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ESCOPC)},
    {"ESCDRV", T::Real, "electric driver cost escalation", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ESCDRV)},
    {"ESCTAN", T::Real, "tangible capital escalation", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ESCTAN)},
    {"ESCINT", T::Real, "intangible capital escalation", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ESCINT)},
    {"ESCWKO", T::Real, "workover cost escalation", "fraction", C::Clamp, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.s.ESCWKO)},
};
// PATNEW is part of econ.y, which clear_economic_part zeroes for each case, whereas SECOIL above
// is among the records carried from case to case.
constexpr FieldDecl kPatternStarts[] = {
    {"PATNEW", T::YearList, "patterns started in the project year", "patterns", C::None, 0, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.PATNEW[0])},
};
// The deck's low and high oil prices are always replaced.
constexpr FieldDecl kOilPrice[] = {
    {"OILPL", T::FirstYear, "oil price, low", "$/bbl", C::Derived, 0, "0.8 x the most-likely price", nullptr, 0, 0, 0, nullptr, AT(econ.y.OILPL[0])},
    {"OILPM", T::FirstYear, "oil price, most likely (then by gravity and state)", "$/bbl", C::Default, 30.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.OILPM[0]), "adjusted for gravity and state"},
    {"OILPH", T::FirstYear, "oil price, high", "$/bbl", C::Derived, 0, "1.2 x the most-likely price", nullptr, 0, 0, 0, nullptr, AT(econ.y.OILPH[0])},
};
// A TripleDefault record must keep exactly this shape: low, most likely, high. triple_defaults
// quotes the first three rows in order, and the rule on the most-likely row alone names the group
// in the message.
constexpr FieldDecl kFixedCost[] = {
    {"FOPCL", T::FirstYear, "fixed operating cost per pattern, low", "$/yr", C::TripleDefault, 18000.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.FOPCL[0])},
    {"FOPCM", T::FirstYear, "fixed operating cost per pattern, most likely", "$/yr", C::TripleDefault, 20000.0f, "fixed operating costs", nullptr, 0, 0, 0, nullptr, AT(econ.y.FOPCM[0])},
    {"FOPCH", T::FirstYear, "fixed operating cost per pattern, high", "$/yr", C::TripleDefault, 22000.0f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.FOPCH[0])},
};
// With VOPCM below 0 the message ends "the variable operating costs take the defaults 2.5, 3 and
// 3.5". The low and high rows have no rule, so below_zero_problem gives an empty text for them and
// the group is not reported three times.
constexpr FieldDecl kVariableCost[] = {
    {"VOPCL", T::FirstYear, "variable operating cost, low", "$/bbl", C::TripleDefault, 2.5f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.VOPCL[0])},
    {"VOPCM", T::FirstYear, "variable operating cost, most likely", "$/bbl", C::TripleDefault, 3.0f, "variable operating costs", nullptr, 0, 0, 0, nullptr, AT(econ.y.VOPCM[0])},
    {"VOPCH", T::FirstYear, "variable operating cost, high", "$/bbl", C::TripleDefault, 3.5f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.VOPCH[0])},
};
// FirstYear rows are read as single reals into index 0 of their yearly columns; the read itself
// touches no later year.
constexpr FieldDecl kDriverCost[] = {
    {"ELECL", T::FirstYear, "electric driver cost, low", "$/kWh", C::TripleDefault, 0.05f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.ELECL[0])},
    {"ELECM", T::FirstYear, "electric driver cost, most likely", "$/kWh", C::TripleDefault, 0.07f, "electric driver costs", nullptr, 0, 0, 0, nullptr, AT(econ.y.ELECM[0])},
    {"ELECH", T::FirstYear, "electric driver cost, high", "$/kWh", C::TripleDefault, 0.09f, nullptr, nullptr, 0, 0, 0, nullptr, AT(econ.y.ELECH[0])},
};
// The pattern year says which entry the three values go to. Entry 1, when no
// record gives it, comes from the well costs.
constexpr FieldDecl kTangibleSchedule[] = {
    {"KPAT", T::Integer, "pattern year", "yr", C::Range, 0, "pattern year", nullptr, 0, 1, kYears, nullptr, AT(ecin.KPAT)},
    {"TANPL", T::PatternYear, "tangible capital per pattern, low", "$", C::Derived, 0, "0.8 x the surface and well costs", nullptr, 0, 0, 0, nullptr, AT(econ.y.TANPL[0])},
    {"TANPM", T::PatternYear, "tangible capital per pattern, most likely", "$", C::Derived, 0, "the surface and well costs",
     "the tangible capital of pattern year 1 comes from the surface and well costs", 0, 0, 0, nullptr, AT(econ.y.TANPM[0])},
    {"TANPH", T::PatternYear, "tangible capital per pattern, high", "$", C::Derived, 0, "1.2 x the surface and well costs", nullptr, 0, 0, 0, nullptr, AT(econ.y.TANPH[0])},
};
// KPAT shares its storage with the tangible schedule, so each schedule record read replaces the
// last pattern year. It is also the only value read_record takes from this table: the three
// PatternYear rows are skipped, as their addresses name index 0, the entry of pattern year 1.
constexpr FieldDecl kIntangibleSchedule[] = {
    {"KPAT", T::Integer, "pattern year", "yr", C::Range, 0, "pattern year", nullptr, 0, 1, kYears, nullptr, AT(ecin.KPAT)},
    {"ITNPL", T::PatternYear, "intangible capital per pattern, low", "$", C::Derived, 0, "0.8 x the well costs", nullptr, 0, 0, 0, nullptr, AT(econ.y.ITNPL[0])},
    {"ITNPM", T::PatternYear, "intangible capital per pattern, most likely", "$", C::Derived, 0, "the well costs",
     "the intangible capital of pattern year 1 comes from the well costs", 0, 0, 0, nullptr, AT(econ.y.ITNPM[0])},
    {"ITNPH", T::PatternYear, "intangible capital per pattern, high", "$", C::Derived, 0, "1.2 x the well costs", nullptr, 0, 0, 0, nullptr, AT(econ.y.ITNPH[0])},
};

#undef AT

using R = DeckRecord;
// Each id should have one row: deck_record returns the first match, so a second row with the same
// id would not be found, and an id left out makes the lookup throw. The search goes by id and not
// by position, so the order of rows matters only to callers that walk deck_records.
const RecordDecl kRecords[] = {
    {R::Controls, "controls record", "controls", kControls},
    {R::Depth, "depth record", "depth", kDepth},
    {R::Thickness, "thickness record", "thickness", kThickness},
    {R::Saturation, "saturation record", "saturation", kSaturation},
    {R::Fluid, "fluid record", "fluid", kFluid},
    {R::Development, "development record", "development", kDevelopment},
    {R::EconControls, "economic controls", "control", kEconControls},
    {R::Loan, "loan record", "loan", kLoan},
    {R::FacilityCosts, "facility costs", "facility unit costs", kFacilityCosts},
    {R::OperatingCosts, "unit costs record", "operating unit costs", kOperatingCosts},
    {R::WorkingCapital, "working capital", "working capital", kWorkingCapital},
    {R::WellsPerPattern, "wells record", "wells per pattern", kWellsPerPattern},
    {R::Rates, "rates record", "rates", kRates},
    {R::WindfallTax, "windfall tax record", "windfall tax and dates", kWindfallTax},
    {R::PreProjectOil, "pre-project oil", "pre-project oil", kPreProjectOil},
    {R::PreProjectOilByYear, "SECOIL record", "pre-project oil by year", kPreProjectOilByYear},
    {R::Escalation, "escalation record", "escalation", kEscalation},
    {R::PatternStarts, "pattern starts", "pattern starts", kPatternStarts},
    {R::OilPrice, "oil price record", "oil price", kOilPrice},
    {R::FixedCost, "fixed cost record", "fixed operating cost", kFixedCost},
    {R::VariableCost, "variable costs", "variable operating cost", kVariableCost},
    {R::DriverCost, "driver cost record", "electric driver cost", kDriverCost},
    {R::TangibleSchedule, "tangible schedule", "tangible capital schedule", kTangibleSchedule},
    {R::IntangibleSchedule, "intangible schedule", "intangible capital schedule", kIntangibleSchedule},
};

}  // namespace

// The span views a table with static storage, so callers may keep it, and references to its rows,
// without copying.
std::span<const RecordDecl> deck_records() { return kRecords; }

const RecordDecl& deck_record(DeckRecord id) {
  for (const RecordDecl& r : kRecords)
    if (r.id == id) return r;
  // An id without a row is a mistake in the program and not in the deck, hence an exception and
  // not the input error report that check_range uses.
  throw std::logic_error("undeclared deck record");
}

// The name is looked up within one record because names repeat between records: KPAT is declared
// in both capital schedules. The match is exact, including case, and an unknown record id throws
// from deck_record before any name is compared.
const FieldDecl& deck_field(DeckRecord id, std::string_view name) {
  for (const FieldDecl& f : deck_record(id).fields)
    if (name == f.name) return f;
  throw std::logic_error("undeclared deck field " + std::string(name));
}

std::string shortest_text(float v) {
  // Fixed notation is longest for tiny values, where the leading zeros count too: the smallest
  // positive float needs 47 characters, so 64 leave room for any finite value.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  // to_chars writes no terminating zero, so the end of the text has to come from r.ptr.
  return std::string(buf, r.ptr);
}

namespace {

// "2.5, 3 and 3.5": the defaults of the three entries of a triple.
std::string triple_defaults(const RecordDecl& record) {
  // The record must have at least three fields, as the indexes are not checked; the callers come
  // here only for TripleDefault fields, whose records have three.
  const auto& f = record.fields;
  return shortest_text(f[0].value) + ", " + shortest_text(f[1].value) + " and " + shortest_text(f[2].value);
}

}  // namespace

// Words the problem of a negative entry. The function does not see the value, so the caller must
// already know that it is below 0; an empty result means there is nothing to say for this field.
std::string below_zero_problem(const RecordDecl& record, const FieldDecl& field) {
  const std::string subject = field.label() + " below 0, ";
  // A note takes precedence over the check's own wording. SECBAS is a Clamp field, but its message
  // ends "the pre-project oil is taken as 0", which names the effect on the whole stream.
  if (field.note) return subject + field.note;
  switch (field.check) {
    case Check::Default:
      return subject + "replaced by the default " + shortest_text(field.value) +
             (field.rule ? std::string(" ") + field.rule : std::string());
    case Check::Clamp:
      return subject + "taken as 0";
    // A Derived row must have a rule, since joining a null pointer to a string is undefined; for
    // PINIT the text ends "replaced by DEPTH x 0.2165 + 14.7".
    case Check::Derived:
      return subject + "replaced by " + field.rule;
    case Check::TripleDefault:
      return field.rule ? subject + "the " + field.rule + " take the defaults " + triple_defaults(record)
                        : std::string();
    // Required, RequiredNonZero, Range and None end here with an empty text; a range violation is
    // worded by range_problem instead.
    default:
      return {};
  }
}

std::string range_problem(const FieldDecl& field) {
  // For a Range field the rule column holds a readable subject, not a rule: KPAT is reported as
  // "pattern year", while NPRJYR has none and goes by its own name.
  const std::string subject = field.rule ? field.rule : field.name;
  // kNoLowerBound is a marker and must not be printed as a limit, so such a field is described by
  // its upper bound only: "ISTATE must be at most 53".
  if (field.lo == kNoLowerBound) return subject + " must be at most " + std::to_string(field.hi);
  return subject + " must be " + std::to_string(field.lo) + " to " + std::to_string(field.hi);
}

// Describes a field's standing rule, where below_zero_problem words one bad entry. Notes are not
// used here, so SECBAS reads simply "taken as 0".
std::string rule_text(const RecordDecl& record, const FieldDecl& field) {
  switch (field.check) {
    case Check::Default:
      return "default " + shortest_text(field.value);
    case Check::Clamp:
      return "taken as 0";
    case Check::Required:
    case Check::RequiredNonZero:
      return std::string("missing: ") + shortest_text(field.value) + " put in its place";
    case Check::TripleDefault:
      // Each row shows its own default and then the whole group: FOPCL gives "default 18000 (of
      // 18000, 20000 and 22000)".
      return "default " + shortest_text(field.value) + " (of " + triple_defaults(record) + ")";
    case Check::Derived:
      // The pointer is converted to a string here, so this too depends on each Derived row having
      // a rule.
      return field.rule;
    // Range limits are given by range_problem and None has no rule, so both fall through to the
    // empty text. With no default label, a compiler that checks enum switches can point out a
    // Check added later without a case.
    case Check::Range:
    case Check::None:
      break;
  }
  return {};
}

}  // namespace pyrald
