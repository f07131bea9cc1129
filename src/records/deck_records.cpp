/*
 * Holds the deck's value records as constant tables and answers questions about them: which
 * records a case holds, which fields the checks take and in what order, and how a rule or a
 * problem reads in words. The field tables come first, kRecords ties them to record ids and to the
 * conditions under which a deck holds them, and the functions below work from kRecords or from a
 * declaration handed to them. No case value is stored here; a field's accessor turns the caller's
 * RecordParts into the address of the variable. Conditions go through holds, which finds its
 * control by name among the economic controls, so a control must have been read before a record
 * that depends on it is asked about. The check order is worked out from the declared steps on
 * first use, and a gap or a repeat in them is thrown as an internal error.
 */
#include "records/deck_records.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace pyrald {
namespace {

using T = FieldType;
using C = Check;

// Where a field lives: in which part of the records, and where in it.
#define AT(part, path) [](const RecordParts& p) -> void* { return &p.part->path; }

// AT makes a lambda without captures, which converts to the plain function pointer the at member
// wants: AT(cc, IRES) returns &p.cc->IRES. The result is a void pointer, so the declared type has
// to match the variable or a reader will cast it wrongly. Designated initializers must follow the
// member order of FieldDecl. IRES and IPAT are clamped but carry no step, so checks_in_order does
// not list them; order_of_checks demands a step for a clamp in the economic records only.
constexpr FieldDecl kControls[] = {
    {.name = "IRES", .type = T::Integer, .at = AT(cc, IRES), .meaning = "recovery prediction method",
     .check = C::Clamp},
    {.name = "IPAT", .type = T::Integer, .at = AT(cc, IPAT), .meaning = "pattern control",
     .check = C::Clamp},
    {.name = "IWRIT", .type = T::Integer, .at = AT(cc, IWRIT),
     .meaning = "print control: > 0 prints the recovery table"},
    {.name = "IECON", .type = T::Integer, .at = AT(cc, IECON),
     .meaning = "economic analysis control: > 0 runs it, 2 also plots"},
};
// DEPTH has a step because a missing depth is reported and substituted. PINIT and TINIT have none,
// so they stay out of the ordered list, and their rules build on the depth: by the declared
// formulas a DEPTH of 4000 gives 4000 x 0.2165 + 14.7 = 880.7 psia and 4000 x 0.011 + 70 = 114 deg
// F. In the reservoir records a required value's error code is its step plus 2, here 4 for step 2.
constexpr FieldDecl kDepth[] = {
    {.name = "DEPTH", .type = T::Real, .at = AT(res, DEPTH), .meaning = "formation depth", .unit = "ft",
     .check = C::Required, .value = 100000.0f, .missing = "FORMATION DEPTH", .code = 4, .check_step = 2},
    {.name = "PINIT", .type = T::Real, .at = AT(res, PINIT), .meaning = "initial pressure", .unit = "psia",
     .check = C::Derived, .derived = "DEPTH x 0.2165 + 14.7"},
    {.name = "TINIT", .type = T::Real, .at = AT(res, TINIT), .meaning = "initial temperature",
     .unit = "deg F", .check = C::Derived, .derived = "DEPTH x 0.011 + 70, at least 60",
     .given = "raised to 60"},
};
// HNET has no variable of its own: reading it fills res.HBURN, so once the checks have divided
// that value, the pay as the deck gave it can no longer be read there. PERM is missing only at
// exactly 0, and a negative permeability passes this check, while a negative HNET or PORO counts
// as missing.
constexpr FieldDecl kThickness[] = {
    // Read into the burn zone thickness, which the checks then divide among the burn zones.
    {.name = "HNET", .type = T::Real, .at = AT(res, HBURN), .meaning = "formation net thickness (pay)",
     .unit = "ft", .check = C::Required, .value = 100000.0f, .missing = "NET THICKNESS", .code = 5,
     .given = "divided among the burn zones", .alias = "HBURN", .check_step = 3},
    {.name = "PERM", .type = T::Real, .at = AT(res, PERM), .meaning = "formation permeability", .unit = "md",
     .check = C::RequiredNonZero, .value = 100000.0f, .missing = "PERMEABILITY", .code = 6, .check_step = 4},
    {.name = "PORO", .type = T::Real, .at = AT(res, PORO), .meaning = "formation porosity",
     .unit = "fraction", .check = C::Required, .value = 100000.0f, .missing = "POROSITY", .code = 7,
     .check_step = 5},
};
// SOI and SWI are each declared as the complement of the other, so one of them has to be given for
// the rule to yield a value: with SWI 0.3 and SOI left out, SOI becomes 1 - 0.3 = 0.7. None of the
// three has a check step, so the ordered loop does not see them.
constexpr FieldDecl kSaturation[] = {
    {.name = "SOI", .type = T::Real, .at = AT(res, SOI), .meaning = "initial oil saturation",
     .unit = "fraction", .check = C::Derived, .derived = "1 - SWI"},
    {.name = "SGI", .type = T::Real, .at = AT(res, SGI), .meaning = "initial gas saturation",
     .unit = "fraction", .check = C::Derived, .derived = "always 0"},
    {.name = "SWI", .type = T::Real, .at = AT(res, SWI), .meaning = "initial water saturation",
     .unit = "fraction", .check = C::Derived, .derived = "1 - SOI"},
};
// APIGRV is at step 1 although four records come before this one in the deck: steps set the order
// of the checks, not the order of reading. A gravity below 0 passes, since only exactly 0 counts
// as missing. The oil viscosity is derived from the gravity, so a substituted gravity carries
// through to it.
constexpr FieldDecl kFluid[] = {
    {.name = "APIGRV", .type = T::Real, .at = AT(fluid, APIGRV), .meaning = "oil gravity", .unit = "deg API",
     .check = C::RequiredNonZero, .value = 100000.0f, .missing = "OIL GRAVITY", .code = 3, .check_step = 1},
    {.name = "VISDO", .type = T::Real, .at = AT(res, VISDO), .meaning = "dead oil viscosity", .unit = "cp",
     .check = C::Derived, .derived = "from the gravity and temperature"},
    {.name = "BOI", .type = T::Real, .at = AT(res, BOI), .meaning = "oil formation volume factor",
     .unit = "RB/STB", .check = C::Derived, .derived = "from the temperature and pressure"},
    {.name = "BWI", .type = T::Real, .at = AT(res, BWI), .meaning = "water formation volume factor",
     .unit = "RB/STB", .check = C::Derived, .derived = "from the temperature and pressure"},
};
// QAIRIN, WAR and EVMAX have no check on purpose of meaning: their zero or negative values are
// requests. Clamping WAR, for example, would turn a -1 that asks for the sized ratio into a real
// ratio of 0. The substitute for WELLS is 1, unlike the 100000 of the other required fields.
constexpr FieldDecl kDevelopment[] = {
    {.name = "DEVARE", .type = T::Real, .at = AT(res, DEVARE), .meaning = "total developed area",
     .unit = "acres", .check = C::Required, .value = 100000.0f, .missing = "DEVELOPED AREA", .code = 8,
     .check_step = 6},
    {.name = "WELLS", .type = T::Real, .at = AT(res, WELLS), .meaning = "number of producing wells",
     .check = C::Required, .value = 1.0f, .missing = "NO. OF WELLS", .code = 9, .check_step = 7},
    {.name = "QAIRIN", .type = T::Real, .at = AT(res, QAIRIN),
     .meaning = "air injection rate per pattern; > 0 replaces the sized rate", .unit = "MSCF/D"},
    {.name = "WAR", .type = T::Real, .at = AT(res, WAR),
     .meaning = "water/air ratio; below 0 asks for the sized one", .unit = "STB/MSCF"},
    {.name = "EVMAX", .type = T::Real, .at = AT(res, EVMAX),
     .meaning = "maximum volume swept; 0 or less asks for the sized one", .unit = "fraction"},
    {.name = "HBZMAX", .type = T::Real, .at = AT(res, HBZMAX),
     .meaning = "maximum thickness of one burn zone", .unit = "ft", .check = C::Derived,
     .derived = "150 when 0 to 1"},
};

// Presence conditions name these fields and holds reads them as int32_t, so a control used there
// must stay an Integer, and renaming it means changing the conditions in kRecords too. The
// controls are split over econ and ecin, so a caller needs the part that holds the control it asks
// about. NTANG and NINTG have only an upper bound because 0 or less simply means no schedule
// records. NPRJYR is bounded by kYears since it sets how many entries a year list reads.
constexpr FieldDecl kEconControls[] = {
    {.name = "NPRJYR", .type = T::Integer, .at = AT(econ, s.NPRJYR), .meaning = "project years", .unit = "yr",
     .check = C::Range, .lo = 1, .hi = kYears},
    {.name = "ISTATE", .type = T::Integer, .at = AT(econ, s.ISTATE), .meaning = "state code (53 = none)",
     .check = C::Range, .lo = kNoLowerBound, .hi = 53,
     .given = "from the state text of the case before"},
    {.name = "IDIST", .type = T::Integer, .at = AT(econ, s.IDIST), .meaning = "district code"},
    {.name = "IPRTEC", .type = T::Integer, .at = AT(econ, s.IPRTEC),
     .meaning = "economic print option: > 0 prints the schedule reports"},
    {.name = "IFITOP", .type = T::Integer, .at = AT(econ, s.IFITOP), .meaning = "federal income tax option"},
    {.name = "IPRCIN", .type = T::Integer, .at = AT(ecin, IPRCIN),
     .meaning = "> 0: the price and cost records follow"},
    {.name = "NTANG", .type = T::Integer, .at = AT(ecin, NTANG),
     .meaning = "tangible capital schedule records", .check = C::Range, .lo = kNoLowerBound,
     .hi = kYears},
    {.name = "NINTG", .type = T::Integer, .at = AT(ecin, NINTG),
     .meaning = "intangible capital schedule records", .check = C::Range, .lo = kNoLowerBound,
     .hi = kYears},
    {.name = "IDISCM", .type = T::Integer, .at = AT(econ, s.IDISCM), .meaning = "discounting method"},
    {.name = "ISECDF", .type = T::Integer, .at = AT(econ, s.ISECDF),
     .meaning = "1: the pre-project oil by year follows"},
    {.name = "IBORRW", .type = T::Integer, .at = AT(econ, s.IBORRW),
     .meaning = "not 0: the loan record follows"},
};
// A default is declared as a float even for the Integer fields IRPAY1 and IRPAY2, so whoever
// applies it has to convert it to int32_t before storing it. Small whole numbers such as 1 and 5
// are exact in a float, so nothing is lost.
constexpr FieldDecl kLoan[] = {
    {.name = "PCTBOR", .type = T::Real, .at = AT(econ, s.PCTBOR), .meaning = "capital borrowed",
     .unit = "percent", .check = C::Default, .value = 20.0f, .check_step = 38},
    {.name = "RATDBT", .type = T::Real, .at = AT(econ, s.RATDBT), .meaning = "interest rate on debt",
     .unit = "percent", .check = C::Default, .value = 15.0f, .check_step = 39},
    {.name = "IRPAY1", .type = T::Integer, .at = AT(econ, s.IRPAY1),
     .meaning = "first year of principal repayment", .unit = "yr", .check = C::Default, .value = 1.0f,
     .check_step = 40},
    {.name = "IRPAY2", .type = T::Integer, .at = AT(econ, s.IRPAY2),
     .meaning = "last year of principal repayment", .unit = "yr", .check = C::Default, .value = 5.0f,
     .check_step = 41},
};
// The steps do not follow the deck order here: CAPWEL is taken at step 10, ahead of CAPCMP at 15,
// and CAPSUR at 19 follows CAPPLT at 18. Reordering the lines to match the steps would change
// which number on the deck record goes to which variable.
constexpr FieldDecl kFacilityCosts[] = {
    {.name = "CAPCMP", .type = T::Real, .at = AT(econ, s.CAPCMP), .meaning = "compressor capital",
     .unit = "$/HP", .check = C::Default, .value = 1000.0f, .check_step = 15},
    {.name = "CAPWGT", .type = T::Real, .at = AT(econ, s.CAPWGT), .meaning = "waste gas treatment capital",
     .unit = "$ per MSCF/D", .check = C::Default, .value = 50.0f, .check_step = 16},
    {.name = "CAPWTR", .type = T::Real, .at = AT(econ, s.CAPWTR),
     .meaning = "water treatment/recycle capital", .unit = "$ per BBL/D", .check = C::Default, .value = 75.0f,
     .check_step = 17},
    {.name = "CAPSUR", .type = T::Real, .at = AT(econ, s.CAPSUR), .meaning = "surface facilities capital",
     .unit = "$/acre", .check = C::Default, .value = 26500.0f, .check_step = 19},
    {.name = "CAPWEL", .type = T::Real, .at = AT(econ, s.CAPWEL),
     .meaning = "well drill/complete/equip capital", .unit = "$/ft", .check = C::Default, .value = 100.0f,
     .check_step = 10},
    {.name = "CAPPLT", .type = T::Real, .at = AT(econ, s.CAPPLT), .meaning = "central plant capital",
     .unit = "$ per STB/D", .check = C::Default, .value = 500.0f, .check_step = 18},
};
// WKOPAT is a derived value with a step, which order_of_checks does not demand but accepts; the
// step is what brings it into the ordered list, so that a value below 0 can be noted. By its rule
// a conversion cost of 40000 gives 10000 a year.
constexpr FieldDecl kOperatingCosts[] = {
    {.name = "WKOPAT", .type = T::Real, .at = AT(econ, s.WKOPAT), .meaning = "well workover cost per pattern",
     .unit = "$/yr", .check = C::Derived, .derived = "a quarter of the conversion cost", .check_step = 13},
    {.name = "CWTRT", .type = T::Real, .at = AT(econ, s.CWTRT), .meaning = "produced water treating cost",
     .unit = "$/bbl", .check = C::Default, .value = 0.125f, .check_step = 22},
    {.name = "CWDSP", .type = T::Real, .at = AT(econ, s.CWDSP), .meaning = "produced water disposal cost",
     .unit = "$/bbl", .check = C::Default, .value = 0.1f, .check_step = 23},
    {.name = "CCMPML", .type = T::Real, .at = AT(econ, s.CCMPML),
     .meaning = "compressor maintenance and labour", .unit = "$/MCF", .check = C::Default, .value = 0.03f,
     .check_step = 24},
    {.name = "CTECH", .type = T::Real, .at = AT(econ, s.CTECH), .meaning = "technician and instrument cost",
     .unit = "$/MCF", .check = C::Default, .value = 0.04f, .check_step = 25},
};
// A Default field cannot be set to 0 by the deck: an OILUNC of 0 counts as left out and becomes
// 0.001. WCAPMO is a clamp, so 0 months stays a valid choice. STRTUP has no check and is taken as
// given, even below 0.
constexpr FieldDecl kWorkingCapital[] = {
    {.name = "WCAPMO", .type = T::Real, .at = AT(econ, s.WCAPMO), .meaning = "working capital",
     .unit = "months", .check = C::Clamp, .check_step = 33},
    {.name = "STRTUP", .type = T::Real, .at = AT(econ, s.STRTUP), .meaning = "project startup costs",
     .unit = "$1000"},
    {.name = "OILUNC", .type = T::Real, .at = AT(econ, s.OILUNC), .meaning = "oil rate uncertainty",
     .unit = "fraction", .check = C::Default, .value = 0.001f, .check_step = 29},
};
// No checks and no steps: 0 is an ordinary count here, for instance for a pattern that needs no
// new injector.
constexpr FieldDecl kWellsPerPattern[] = {
    {.name = "WPP1", .type = T::Real, .at = AT(econ, s.WPP1), .meaning = "injectors drilled per pattern"},
    {.name = "WPP2", .type = T::Real, .at = AT(econ, s.WPP2), .meaning = "producers drilled per pattern"},
    {.name = "WPP3", .type = T::Real, .at = AT(econ, s.WPP3), .meaning = "producers upgraded per pattern"},
    {.name = "WPP4", .type = T::Real, .at = AT(econ, s.WPP4),
     .meaning = "producers converted to injectors per pattern"},
};
// The rates with a clamp accept 0 as a real choice, such as no royalty, while a DISCNT of 0
// becomes 0.1. For DEPYRS the sign also selects the method. Once the default of 5 is in place the
// value is above 0 either way, so the choice between straight line and ACRS has to be made from
// the value as given, not from the one after step 37.
constexpr FieldDecl kRates[] = {
    {.name = "DISCNT", .type = T::Real, .at = AT(econ, s.DISCNT), .meaning = "average discount rate",
     .unit = "fraction", .check = C::Default, .value = 0.1f, .check_step = 26},
    {.name = "FINFL", .type = T::Real, .at = AT(econ, s.FINFL), .meaning = "average inflation rate",
     .unit = "fraction", .check = C::Clamp, .check_step = 11},
    {.name = "ROYRAT", .type = T::Real, .at = AT(econ, s.ROYRAT), .meaning = "royalty rate",
     .unit = "fraction", .check = C::Clamp, .check_step = 28},
    {.name = "SEVRAT", .type = T::Real, .at = AT(econ, s.SEVRAT), .meaning = "severance tax rate",
     .unit = "fraction", .check = C::Clamp, .check_step = 27},
    {.name = "FITRAT", .type = T::Real, .at = AT(econ, s.FITRAT), .meaning = "federal income tax rate",
     .unit = "fraction", .check = C::Clamp, .check_step = 30},
    {.name = "ITCRAT", .type = T::Real, .at = AT(econ, s.ITCRAT), .meaning = "investment tax credit rate",
     .unit = "fraction", .check = C::Clamp, .check_step = 31},
    {.name = "DEPYRS", .type = T::Real, .at = AT(econ, s.DEPYRS),
     .meaning = "straight-line depreciation time; > 0 selects straight line", .unit = "yr", .check = C::Default,
     .value = 5.0f, .default_note = "with ACRS depreciation", .check_step = 37},
    {.name = "SITRAT", .type = T::Real, .at = AT(econ, s.SITRAT), .meaning = "state income tax rate",
     .unit = "fraction", .check = C::Clamp, .check_step = 32},
};
// WPTBAS depends on FINFL, which is taken at step 11, well before step 36. Its own step only notes
// a value below 0. WPTRAT is taken as given and has no step. Calendar years are Real fields, so a
// start date may carry a fraction of a year.
constexpr FieldDecl kWindfallTax[] = {
    {.name = "WPTRAT", .type = T::Real, .at = AT(econ, s.WPTRAT), .meaning = "windfall excise tax rate",
     .unit = "fraction"},
    {.name = "WPTPHO", .type = T::Real, .at = AT(econ, s.WPTPHO), .meaning = "windfall phase-out start",
     .unit = "calendar year", .check = C::Default, .value = 1991.0f, .check_step = 34},
    {.name = "WPTEND", .type = T::Real, .at = AT(econ, s.WPTEND), .meaning = "windfall phase-out end",
     .unit = "calendar year", .check = C::Default, .value = 1993.0f, .check_step = 35},
    {.name = "STRTDT", .type = T::Real, .at = AT(econ, s.STRTDT), .meaning = "project start date",
     .unit = "calendar year", .check = C::Default, .value = 1985.0f, .check_step = 12},
    {.name = "WPTBAS", .type = T::Real, .at = AT(econ, s.WPTBAS),
     .meaning = "base oil price of the windfall tax", .unit = "$/bbl", .check = C::Derived,
     .derived = "23.07 escalated at FINFL from 1983", .check_step = 36},
};
// Always read; checked only when the pre-project oil is not given by year.
constexpr FieldDecl kPreProjectOil[] = {
    {.name = "SECBAS", .type = T::Real, .at = AT(econ, s.SECBAS),
     .meaning = "pre-project oil of the base year", .unit = "MB/yr", .check = C::Clamp,
     .below_zero = "the pre-project oil is taken as 0", .check_step = 44},
    {.name = "SECRT0", .type = T::Real, .at = AT(econ, s.SECRT0),
     .meaning = "pre-project oil at project start", .unit = "MB/yr", .check = C::Derived,
     .derived = "SECBAS declined from 1979", .check_step = 43},
    {.name = "SECDCL", .type = T::Real, .at = AT(econ, s.SECDCL), .meaning = "decline of the pre-project oil",
     .unit = "percent", .check = C::Default, .value = 15.0f, .given = "taken from percent to a fraction",
     .check_step = 42},
};
// The accessor gives entry 1, and the read goes on from there for NPRJYR entries. This record is
// held when ISECDF is 1, exactly the case in which the checks skip the pre-project oil record, so
// the yearly oil comes either from the deck or from SECRT0 and its decline.
constexpr FieldDecl kPreProjectOilByYear[] = {
    {.name = "SECOIL", .type = T::YearList, .at = AT(econ, SECOIL[0]),
     .meaning = "pre-project oil of the project year", .unit = "MB", .check = C::Derived,
     .derived = "SECRT0 declined to mid-year"},
};
// An escalation of 0 means constant prices and must survive, hence clamps and not defaults. The
// deck order is oil, operating, driver, tangible, intangible, workover; the steps take them as oil
// 4, driver 5, operating 6, workover 7, intangible 8, tangible 9.
constexpr FieldDecl kEscalation[] = {
    {.name = "ESCOIL", .type = T::Real, .at = AT(econ, s.ESCOIL), .meaning = "oil price escalation",
     .unit = "fraction", .check = C::Clamp, .check_step = 4},
    {.name = "ESCOPC", .type = T::Real, .at = AT(econ, s.ESCOPC), .meaning = "operating cost escalation",
     .unit = "fraction", .check = C::Clamp, .check_step = 6},
    {.name = "ESCDRV", .type = T::Real, .at = AT(econ, s.ESCDRV),
     .meaning = "electric driver cost escalation", .unit = "fraction", .check = C::Clamp, .check_step = 5},
    {.name = "ESCTAN", .type = T::Real, .at = AT(econ, s.ESCTAN), .meaning = "tangible capital escalation",
     .unit = "fraction", .check = C::Clamp, .check_step = 9},
    {.name = "ESCINT", .type = T::Real, .at = AT(econ, s.ESCINT), .meaning = "intangible capital escalation",
     .unit = "fraction", .check = C::Clamp, .check_step = 8},
    {.name = "ESCWKO", .type = T::Real, .at = AT(econ, s.ESCWKO), .meaning = "workover cost escalation",
     .unit = "fraction", .check = C::Clamp, .check_step = 7},
};
// The number of entries read is NPRJYR, so that control must be read and within its range before
// this record is. Zeros are kept: they are years in which no pattern starts.
constexpr FieldDecl kPatternStarts[] = {
    {.name = "PATNEW", .type = T::YearList, .at = AT(econ, y.PATNEW[0]),
     .meaning = "patterns started in the project year", .unit = "patterns"},
};
// The deck's low and high oil prices are always replaced.
constexpr FieldDecl kOilPrice[] = {
    {.name = "OILPL", .type = T::FirstYear, .at = AT(econ, y.OILPL[0]), .meaning = "oil price, low",
     .unit = "$/bbl", .check = C::Derived, .derived = "0.8 x the most-likely price"},
    {.name = "OILPM", .type = T::FirstYear, .at = AT(econ, y.OILPM[0]),
     .meaning = "oil price, most likely (then by gravity and state)", .unit = "$/bbl", .check = C::Default,
     .value = 30.0f, .given = "adjusted for gravity and state", .check_step = 1},
    {.name = "OILPH", .type = T::FirstYear, .at = AT(econ, y.OILPH[0]), .meaning = "oil price, high",
     .unit = "$/bbl", .check = C::Derived, .derived = "1.2 x the most-likely price"},
};
// Only the most-likely entry carries triple and a step, so the group is handled once, at step 14.
// With FOPCL 15000 and FOPCM 0 the rule sets 18000, 20000 and 22000, and the given 15000 is lost.
// The order low, most likely, high must stay, because triple_defaults takes the entries by
// position.
constexpr FieldDecl kFixedCost[] = {
    {.name = "FOPCL", .type = T::FirstYear, .at = AT(econ, y.FOPCL[0]),
     .meaning = "fixed operating cost per pattern, low", .unit = "$/yr", .check = C::TripleDefault,
     .value = 18000.0f},
    {.name = "FOPCM", .type = T::FirstYear, .at = AT(econ, y.FOPCM[0]),
     .meaning = "fixed operating cost per pattern, most likely", .unit = "$/yr", .check = C::TripleDefault,
     .value = 20000.0f, .triple = "fixed operating costs", .check_step = 14},
    {.name = "FOPCH", .type = T::FirstYear, .at = AT(econ, y.FOPCH[0]),
     .meaning = "fixed operating cost per pattern, high", .unit = "$/yr", .check = C::TripleDefault,
     .value = 22000.0f},
};
// VOPCM alone decides whether the defaults apply. With VOPCM 4 and VOPCL 0 the declaration
// replaces nothing, and the low cost stays 0.
constexpr FieldDecl kVariableCost[] = {
    {.name = "VOPCL", .type = T::FirstYear, .at = AT(econ, y.VOPCL[0]),
     .meaning = "variable operating cost, low", .unit = "$/bbl", .check = C::TripleDefault, .value = 2.5f},
    {.name = "VOPCM", .type = T::FirstYear, .at = AT(econ, y.VOPCM[0]),
     .meaning = "variable operating cost, most likely", .unit = "$/bbl", .check = C::TripleDefault,
     .value = 3.0f, .triple = "variable operating costs", .check_step = 2},
    {.name = "VOPCH", .type = T::FirstYear, .at = AT(econ, y.VOPCH[0]),
     .meaning = "variable operating cost, high", .unit = "$/bbl", .check = C::TripleDefault, .value = 3.5f},
};
// A negative ELECM is reported as "ELECM(1) below 0, the electric driver costs take the defaults
// 0.05, 0.07 and 0.09", with the numbers taken from the three lines below.
constexpr FieldDecl kDriverCost[] = {
    {.name = "ELECL", .type = T::FirstYear, .at = AT(econ, y.ELECL[0]),
     .meaning = "electric driver cost, low", .unit = "$/kWh", .check = C::TripleDefault, .value = 0.05f},
    {.name = "ELECM", .type = T::FirstYear, .at = AT(econ, y.ELECM[0]),
     .meaning = "electric driver cost, most likely", .unit = "$/kWh", .check = C::TripleDefault, .value = 0.07f,
     .triple = "electric driver costs", .check_step = 3},
    {.name = "ELECH", .type = T::FirstYear, .at = AT(econ, y.ELECH[0]),
     .meaning = "electric driver cost, high", .unit = "$/kWh", .check = C::TripleDefault, .value = 0.09f},
};
// The pattern year says which entry the three values go to. Entry 1, when no
// record gives it, comes from the well costs.
constexpr FieldDecl kTangibleSchedule[] = {
    {.name = "KPAT", .type = T::Integer, .at = AT(ecin, KPAT), .meaning = "pattern year", .unit = "yr",
     .check = C::Range, .lo = 1, .hi = kYears, .range_name = "pattern year"},
    {.name = "TANPL", .type = T::PatternYear, .at = AT(econ, y.TANPL[0]),
     .meaning = "tangible capital per pattern, low", .unit = "$", .check = C::Derived,
     .derived = "0.8 x the surface and well costs"},
    {.name = "TANPM", .type = T::PatternYear, .at = AT(econ, y.TANPM[0]),
     .meaning = "tangible capital per pattern, most likely", .unit = "$", .check = C::Derived,
     .derived = "the surface and well costs",
     .below_zero = "the tangible capital of pattern year 1 comes from the surface and well costs",
     .check_step = 20},
    {.name = "TANPH", .type = T::PatternYear, .at = AT(econ, y.TANPH[0]),
     .meaning = "tangible capital per pattern, high", .unit = "$", .check = C::Derived,
     .derived = "1.2 x the surface and well costs"},
};
// KPAT is the same variable, ecin.KPAT, as in the tangible schedule, so each record of either kind
// overwrites the pattern year of the one before; it has to be used before the next record is read.
// The accessors give entry 1, so the values of pattern year k belong k - 1 entries further on. The
// range check on KPAT keeps that inside the table.
constexpr FieldDecl kIntangibleSchedule[] = {
    {.name = "KPAT", .type = T::Integer, .at = AT(ecin, KPAT), .meaning = "pattern year", .unit = "yr",
     .check = C::Range, .lo = 1, .hi = kYears, .range_name = "pattern year"},
    {.name = "ITNPL", .type = T::PatternYear, .at = AT(econ, y.ITNPL[0]),
     .meaning = "intangible capital per pattern, low", .unit = "$", .check = C::Derived,
     .derived = "0.8 x the well costs"},
    {.name = "ITNPM", .type = T::PatternYear, .at = AT(econ, y.ITNPM[0]),
     .meaning = "intangible capital per pattern, most likely", .unit = "$", .check = C::Derived,
     .derived = "the well costs", .below_zero = "the intangible capital of pattern year 1 comes from the well costs",
     .check_step = 21},
    {.name = "ITNPH", .type = T::PatternYear, .at = AT(econ, y.ITNPH[0]),
     .meaning = "intangible capital per pattern, high", .unit = "$", .check = C::Derived,
     .derived = "1.2 x the well costs"},
};

#undef AT

using R = DeckRecord;
using W = Presence::When;
// The order of the lines is the deck order, and EconControls must stay ahead of the records whose
// held or checked_if names one of its fields. The two conditions are separate: the pre-project oil
// is in the deck of every case, but its fields are checked only when ISECDF is not 1. A misspelt
// control is not caught when the program is built; deck_field throws when the condition is first
// evaluated.
const RecordDecl kRecords[] = {
    {.id = R::Controls, .name = "controls record", .title = "controls", .fields = kControls},
    {.id = R::Depth, .name = "depth record", .title = "depth", .fields = kDepth},
    {.id = R::Thickness, .name = "thickness record", .title = "thickness", .fields = kThickness},
    {.id = R::Saturation, .name = "saturation record", .title = "saturation", .fields = kSaturation},
    {.id = R::Fluid, .name = "fluid record", .title = "fluid", .fields = kFluid},
    {.id = R::Development, .name = "development record", .title = "development", .fields = kDevelopment},
    {.id = R::EconControls, .name = "economic controls", .title = "control", .fields = kEconControls},
    {.id = R::Loan, .name = "loan record", .title = "loan", .fields = kLoan,
     .held = {W::NonZero, "IBORRW"}},  // its defaults hold without it too
    {.id = R::FacilityCosts, .name = "facility costs", .title = "facility unit costs", .fields = kFacilityCosts},
    {.id = R::OperatingCosts, .name = "unit costs record", .title = "operating unit costs",
     .fields = kOperatingCosts},
    {.id = R::WorkingCapital, .name = "working capital", .title = "working capital", .fields = kWorkingCapital},
    {.id = R::WellsPerPattern, .name = "wells record", .title = "wells per pattern", .fields = kWellsPerPattern},
    {.id = R::Rates, .name = "rates record", .title = "rates", .fields = kRates},
    {.id = R::WindfallTax, .name = "windfall tax record", .title = "windfall tax and dates",
     .fields = kWindfallTax},
    {.id = R::PreProjectOil, .name = "pre-project oil", .title = "pre-project oil", .fields = kPreProjectOil,
     .checked_if = {W::NotOne, "ISECDF"}},
    {.id = R::PreProjectOilByYear, .name = "SECOIL record", .title = "pre-project oil by year",
     .fields = kPreProjectOilByYear, .held = {W::One, "ISECDF"}},
    {.id = R::Escalation, .name = "escalation record", .title = "escalation", .fields = kEscalation},
    {.id = R::PatternStarts, .name = "pattern starts", .title = "pattern starts", .fields = kPatternStarts},
    {.id = R::OilPrice, .name = "oil price record", .title = "oil price", .fields = kOilPrice,
     .held = {W::Positive, "IPRCIN"}},
    {.id = R::FixedCost, .name = "fixed cost record", .title = "fixed operating cost", .fields = kFixedCost,
     .held = {W::Positive, "IPRCIN"}},
    {.id = R::VariableCost, .name = "variable costs", .title = "variable operating cost",
     .fields = kVariableCost, .held = {W::Positive, "IPRCIN"}},
    {.id = R::DriverCost, .name = "driver cost record", .title = "electric driver cost", .fields = kDriverCost,
     .held = {W::Positive, "IPRCIN"}},
    {.id = R::TangibleSchedule, .name = "tangible schedule", .title = "tangible capital schedule",
     .fields = kTangibleSchedule, .held = {W::Count, "NTANG"}},
    {.id = R::IntangibleSchedule, .name = "intangible schedule", .title = "intangible capital schedule",
     .fields = kIntangibleSchedule, .held = {W::Count, "NINTG"}},
};

// The checks' order of one group of records, from the declared steps: each
// step once, from 1 with none left out, and every value the checks must
// replace or report at a step of its own.
std::vector<CheckedField> order_of_checks(bool economic) {
  // The entries point into kRecords and the field tables, which live as long as the program, so
  // the list can be kept and handed out freely.
  std::vector<CheckedField> order;
  for (const RecordDecl& r : kRecords) {
    // The two groups are numbered separately, each from 1: APIGRV is step 1 of the reservoir
    // checks and OILPM step 1 of the economic ones.
    if (is_economic_record(r.id) != economic) continue;
    for (const FieldDecl& f : r.fields) {
      // The low and high entries of a triple are exempt because the most-likely entry, the one
      // with triple set, stands for all three. Defaults and clamps outside the economic records
      // are exempt too, which is what lets IRES and IPAT go without a step.
      const bool needs_step = f.check == Check::Required || f.check == Check::RequiredNonZero ||
                              (economic && (f.check == Check::Default || f.check == Check::Clamp)) ||
                              (f.check == Check::TripleDefault && f.triple);
      // Without this test a new default with its step forgotten would silently drop out of the
      // ordered list, since the next line leaves out fields at step 0.
      if (needs_step && f.check_step <= 0) throw std::logic_error(std::string("no check step for ") + f.name);
      // Fields that need no step may still have one, as the derived WPTBAS does.
      if (f.check_step > 0) order.push_back({&r, &f});
    }
  }
  // std::sort may swap equal steps, which does no harm because the loop below rejects repeats.
  std::sort(order.begin(), order.end(), [](const CheckedField& a, const CheckedField& b) {
    return a.field->check_step < b.field->check_step;
  });
  // After sorting, position k must hold step k + 1, which catches gaps and repeats alike: steps 1,
  // 2, 2, 3 fail at k = 2, where 2 is found and 3 expected. A field put in the middle of the order
  // therefore means raising the step of those after it.
  for (std::size_t k = 0; k < order.size(); ++k)
    if (order[k].field->check_step != static_cast<int32_t>(k + 1))
      throw std::logic_error(std::string("check step out of sequence at ") + order[k].field->name);
  return order;
}

}  // namespace

// Both lists are built on the first call, whichever is asked for, so a wrong step in either group
// throws there. They are static, so the returned span stays valid and later calls cost nothing.
// The language makes the first initialization safe between threads.
std::span<const CheckedField> checks_in_order(bool economic) {
  static const std::vector<CheckedField> reservoir = order_of_checks(false);
  static const std::vector<CheckedField> economics = order_of_checks(true);
  return economic ? economics : reservoir;
}

bool holds(const Presence& presence, const RecordParts& parts) {
  // Returning here first means an unconditional record needs neither a control name nor filled-in
  // parts.
  if (presence.when == Presence::When::Always) return true;
  // The part that holds the control must not be null: ecin for IPRCIN, NTANG and NINTG, econ for
  // ISECDF and IBORRW. The cast relies on the control being declared Integer.
  const int32_t v = *static_cast<const int32_t*>(deck_field(DeckRecord::EconControls, presence.control).at(parts));
  switch (presence.when) {
    case Presence::When::NonZero: return v != 0;
    case Presence::When::One: return v == 1;
    case Presence::When::NotOne: return v != 1;
    // For a count, this only says whether there is at least one record; records_held gives the
    // number.
    case Presence::When::Positive:
    case Presence::When::Count: return v > 0;
    case Presence::When::Always: break;
  }
  return true;
}

// Asks holds first, so a count of 0 or less ends as 0 and callers can loop up to the result
// without a test of their own. With NTANG 3 the tangible schedule gives 3, with NTANG -1 it gives
// 0.
int32_t records_held(const RecordDecl& record, const RecordParts& parts) {
  if (!holds(record.held, parts)) return 0;
  if (record.held.when != Presence::When::Count) return 1;
  return *static_cast<const int32_t*>(deck_field(DeckRecord::EconControls, record.held.control).at(parts));
}

std::span<const RecordDecl> deck_records() { return kRecords; }

// Searches by id instead of indexing, so the enum's numbering need not match the order of
// kRecords.
const RecordDecl& deck_record(DeckRecord id) {
  for (const RecordDecl& r : kRecords)
    if (r.id == id) return r;
  throw std::logic_error("undeclared deck record");
}

// The comparison is of the text, through string_view, not of the pointers. The alias is not looked
// at: asking the thickness record for HBURN throws, HNET is the name to use. The record id is
// needed because a name may occur twice, as KPAT does in both schedules.
const FieldDecl& deck_field(DeckRecord id, std::string_view name) {
  for (const FieldDecl& f : deck_record(id).fields)
    if (name == f.name) return f;
  throw std::logic_error("undeclared deck field " + std::string(name));
}

std::string shortest_text(float v) {
  char buf[64];
  // Fixed format keeps exponents out, so 100000 does not come out as 1e+05. The shortest form of a
  // float in this format has fewer than 50 characters even at the ends of its range, so the buffer
  // is large enough. The text is not null-terminated; r.ptr marks its end.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

namespace {

// "2.5, 3 and 3.5": the defaults of the three entries of a triple.
std::string triple_defaults(const RecordDecl& record) {
  // Takes the first three fields by position, so it may only be called for a record that begins
  // with a low, most likely, high triple.
  const auto& f = record.fields;
  return shortest_text(f[0].value) + ", " + shortest_text(f[1].value) + " and " + shortest_text(f[2].value);
}

}  // namespace

std::string below_zero_problem(const RecordDecl& record, const FieldDecl& field) {
  const std::string subject = field.label() + " below 0, ";
  // The field's own words win over the rule's: SECBAS is a clamp but reads "SECBAS below 0, the
  // pre-project oil is taken as 0".
  if (field.below_zero) return subject + field.below_zero;
  switch (field.check) {
    case Check::Default:
      // The note follows the number, as in "DEPYRS below 0, replaced by the default 5 with ACRS
      // depreciation".
      return subject + "replaced by the default " + shortest_text(field.value) +
             (field.default_note ? std::string(" ") + field.default_note : std::string());
    case Check::Clamp:
      return subject + "taken as 0";
    case Check::Derived:
      // A field checked as Derived must have its derived text set, here and in rule_text, because
      // a null pointer cannot be made into a string.
      return subject + "replaced by " + field.derived;
    case Check::TripleDefault:
      // The low and high entries give an empty text, since a negative value there does not trigger
      // the defaults.
      return field.triple ? subject + "the " + field.triple + " take the defaults " + triple_defaults(record)
                        : std::string();
    // Required values end up here as well: they are reported as missing under their error code,
    // not as replaced.
    default:
      return {};
  }
}

std::string range_problem(const FieldDecl& field) {
  const std::string subject = field.range_name ? field.range_name : field.name;
  // kNoLowerBound is a marker and would print as a large negative number, so it is left out:
  // "ISTATE must be at most 53".
  if (field.lo == kNoLowerBound) return subject + " must be at most " + std::to_string(field.hi);
  return subject + " must be " + std::to_string(field.lo) + " to " + std::to_string(field.hi);
}

// Describes the rule itself, whatever value the case has. For VOPCL it gives "default 2.5 (of 2.5,
// 3 and 3.5)", so a reader sees that the three change together, and for WELLS "missing: 1 put in
// its place".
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
      return "default " + shortest_text(field.value) + " (of " + triple_defaults(record) + ")";
    case Check::Derived:
      return field.derived;
    // A range stops the run instead of replacing the value, so there is no replacement to
    // describe; range_problem words it.
    case Check::Range:
    case Check::None:
      break;
  }
  return {};
}

}  // namespace pyrald
