/*
 * Maps names of reservoir, fluid and economic deck values to their places in a RunState through
 * one constant table. A table entry holds the name, the kind of value, the deck record it comes
 * from, a function giving its address in a state, and an entry count for arrays. find_deck_input
 * looks up a name, and deck_input_field turns the entry found and a 1-based position into a float
 * pointer. Because the table keeps functions and not addresses, it serves whichever RunState is
 * passed in. Integer values are listed with a null function, so they can be found by name but have
 * no float to point to.
 */
#include "records/sweepable_inputs.h"

namespace pyrald {
namespace {

using K = DeckInput::Kind;
using R = DeckRecord;

// These macros expand to captureless lambdas, so the table holds no state and the RunState arrives
// with the call. RES(PORO) becomes a function returning &st.res.PORO; a name that is not a member
// of the struct fails to compile. The result is used as a float*, so an int32_t field cannot be
// reached this way.
#define RES(f) [](RunState& st) { return &st.res.f; }
// The deck's Fluid record is split between two structs: APIGRV lives in st.fluid, while VISDO, BOI
// and BWI are reached through RES.
#define FLUID(f) [](RunState& st) { return &st.fluid.f; }
// Scalars of the economic input. clear_case_state does not touch econ.s, so a value written here
// survives that call.
#define ECS(f) [](RunState& st) { return &st.econ.s.f; }
// Address of the first element of an array in econ.y; deck_input_field adds the offset of the
// wanted entry. clear_case_state resets econ.y, so a value written through this address before
// that call is lost.
#define ECY(f) [](RunState& st) { return &st.econ.y.f[0]; }
// For SECOIL, an array that sits directly in econ. It is outside econ.y and so is not reset by
// clear_case_state.
#define ECA(f) [](RunState& st) { return &st.econ.f[0]; }

// Every value of the reservoir, fluid and economic records, in deck order.
// The price and cost triples are read for the first year only; the capital
// schedules and the yearly records hold up to 50 years.
const DeckInput kDeckInputs[] = {
    {"IRES", K::Integer, R::Depth, nullptr, 0},
    {"IPAT", K::Integer, R::Depth, nullptr, 0},
    {"IWRIT", K::Integer, R::Depth, nullptr, 0},
    {"IECON", K::Integer, R::Depth, nullptr, 0},
    {"DEPTH", K::Real, R::Depth, RES(DEPTH), 0},
    {"PINIT", K::Real, R::Depth, RES(PINIT), 0},
    {"TINIT", K::Real, R::Depth, RES(TINIT), 0},
    // The net pay is read into the burn zone thickness, which the checks
    // then divide among the burn zones.
    {"HNET", K::Real, R::Thickness, RES(HBURN), 0},
    {"HBURN", K::Real, R::Thickness, RES(HBURN), 0},
    {"PERM", K::Real, R::Thickness, RES(PERM), 0},
    {"PORO", K::Real, R::Thickness, RES(PORO), 0},
    {"SOI", K::Real, R::Saturation, RES(SOI), 0},
    {"SGI", K::Real, R::Saturation, RES(SGI), 0},
    {"SWI", K::Real, R::Saturation, RES(SWI), 0},
    {"APIGRV", K::Real, R::Fluid, FLUID(APIGRV), 0},
    {"VISDO", K::Real, R::Fluid, RES(VISDO), 0},
    {"BOI", K::Real, R::Fluid, RES(BOI), 0},
    {"BWI", K::Real, R::Fluid, RES(BWI), 0},
    {"DEVARE", K::Real, R::Development, RES(DEVARE), 0},
    {"WELLS", K::Real, R::Development, RES(WELLS), 0},
    {"QAIRIN", K::Real, R::Development, RES(QAIRIN), 0},
    {"WAR", K::Real, R::Development, RES(WAR), 0},
    {"EVMAX", K::Real, R::Development, RES(EVMAX), 0},
    {"HBZMAX", K::Real, R::Development, RES(HBZMAX), 0},

    {"NPRJYR", K::Integer, R::Loan, nullptr, 0},
    {"ISTATE", K::Integer, R::Loan, nullptr, 0},
    {"IDIST", K::Integer, R::Loan, nullptr, 0},
    {"IPRTEC", K::Integer, R::Loan, nullptr, 0},
    {"IFITOP", K::Integer, R::Loan, nullptr, 0},
    {"IPRCIN", K::Integer, R::Loan, nullptr, 0},
    {"NTANG", K::Integer, R::Loan, nullptr, 0},
    {"NINTG", K::Integer, R::Loan, nullptr, 0},
    {"IDISCM", K::Integer, R::Loan, nullptr, 0},
    {"ISECDF", K::Integer, R::Loan, nullptr, 0},
    {"IBORRW", K::Integer, R::Loan, nullptr, 0},
    {"PCTBOR", K::Real, R::Loan, ECS(PCTBOR), 0},
    {"RATDBT", K::Real, R::Loan, ECS(RATDBT), 0},
    {"IRPAY1", K::Integer, R::Loan, nullptr, 0},
    {"IRPAY2", K::Integer, R::Loan, nullptr, 0},
    {"CAPCMP", K::Real, R::FacilityCosts, ECS(CAPCMP), 0},
    {"CAPWGT", K::Real, R::FacilityCosts, ECS(CAPWGT), 0},
    {"CAPWTR", K::Real, R::FacilityCosts, ECS(CAPWTR), 0},
    {"CAPSUR", K::Real, R::FacilityCosts, ECS(CAPSUR), 0},
    {"CAPWEL", K::Real, R::FacilityCosts, ECS(CAPWEL), 0},
    {"CAPPLT", K::Real, R::FacilityCosts, ECS(CAPPLT), 0},
    {"WKOPAT", K::Real, R::OperatingCosts, ECS(WKOPAT), 0},
    {"CWTRT", K::Real, R::OperatingCosts, ECS(CWTRT), 0},
    {"CWDSP", K::Real, R::OperatingCosts, ECS(CWDSP), 0},
    {"CCMPML", K::Real, R::OperatingCosts, ECS(CCMPML), 0},
    {"CTECH", K::Real, R::OperatingCosts, ECS(CTECH), 0},
    {"WCAPMO", K::Real, R::WorkingCapital, ECS(WCAPMO), 0},
    {"STRTUP", K::Real, R::WorkingCapital, ECS(STRTUP), 0},
    {"OILUNC", K::Real, R::WorkingCapital, ECS(OILUNC), 0},
    {"WPP1", K::Real, R::WellsPerPattern, ECS(WPP1), 0},
    {"WPP2", K::Real, R::WellsPerPattern, ECS(WPP2), 0},
    {"WPP3", K::Real, R::WellsPerPattern, ECS(WPP3), 0},
    {"WPP4", K::Real, R::WellsPerPattern, ECS(WPP4), 0},
    {"DISCNT", K::Real, R::Rates, ECS(DISCNT), 0},
    {"FINFL", K::Real, R::Rates, ECS(FINFL), 0},
    {"ROYRAT", K::Real, R::Rates, ECS(ROYRAT), 0},
    {"SEVRAT", K::Real, R::Rates, ECS(SEVRAT), 0},
    {"FITRAT", K::Real, R::Rates, ECS(FITRAT), 0},
    {"ITCRAT", K::Real, R::Rates, ECS(ITCRAT), 0},
    {"DEPYRS", K::Real, R::Rates, ECS(DEPYRS), 0},
    {"SITRAT", K::Real, R::Rates, ECS(SITRAT), 0},
    {"WPTRAT", K::Real, R::WindfallTax, ECS(WPTRAT), 0},
    {"WPTPHO", K::Real, R::WindfallTax, ECS(WPTPHO), 0},
    {"WPTEND", K::Real, R::WindfallTax, ECS(WPTEND), 0},
    {"STRTDT", K::Real, R::WindfallTax, ECS(STRTDT), 0},
    {"WPTBAS", K::Real, R::WindfallTax, ECS(WPTBAS), 0},
    {"SECBAS", K::Real, R::PreProjectOil, ECS(SECBAS), 0},
    {"SECRT0", K::Real, R::PreProjectOil, ECS(SECRT0), 0},
    {"SECDCL", K::Real, R::PreProjectOil, ECS(SECDCL), 0},
    {"SECOIL", K::RealArray, R::PreProjectOilByYear, ECA(SECOIL), kYears},
    {"ESCOIL", K::Real, R::Escalation, ECS(ESCOIL), 0},
    {"ESCOPC", K::Real, R::Escalation, ECS(ESCOPC), 0},
    {"ESCDRV", K::Real, R::Escalation, ECS(ESCDRV), 0},
    {"ESCTAN", K::Real, R::Escalation, ECS(ESCTAN), 0},
    {"ESCINT", K::Real, R::Escalation, ECS(ESCINT), 0},
    {"ESCWKO", K::Real, R::Escalation, ECS(ESCWKO), 0},
    {"PATNEW", K::RealArray, R::PatternStarts, ECY(PATNEW), kYears},
    {"OILPL", K::RealArray, R::PricesAndCosts, ECY(OILPL), 1},
    {"OILPM", K::RealArray, R::PricesAndCosts, ECY(OILPM), 1},
    {"OILPH", K::RealArray, R::PricesAndCosts, ECY(OILPH), 1},
    {"FOPCL", K::RealArray, R::PricesAndCosts, ECY(FOPCL), 1},
    {"FOPCM", K::RealArray, R::PricesAndCosts, ECY(FOPCM), 1},
    {"FOPCH", K::RealArray, R::PricesAndCosts, ECY(FOPCH), 1},
    {"VOPCL", K::RealArray, R::PricesAndCosts, ECY(VOPCL), 1},
    {"VOPCM", K::RealArray, R::PricesAndCosts, ECY(VOPCM), 1},
    {"VOPCH", K::RealArray, R::PricesAndCosts, ECY(VOPCH), 1},
    {"ELECL", K::RealArray, R::PricesAndCosts, ECY(ELECL), 1},
    {"ELECM", K::RealArray, R::PricesAndCosts, ECY(ELECM), 1},
    {"ELECH", K::RealArray, R::PricesAndCosts, ECY(ELECH), 1},
    {"TANPL", K::RealArray, R::TangibleSchedule, ECY(TANPL), kYears},
    {"TANPM", K::RealArray, R::TangibleSchedule, ECY(TANPM), kYears},
    {"TANPH", K::RealArray, R::TangibleSchedule, ECY(TANPH), kYears},
    {"ITNPL", K::RealArray, R::IntangibleSchedule, ECY(ITNPL), kYears},
    {"ITNPM", K::RealArray, R::IntangibleSchedule, ECY(ITNPM), kYears},
    {"ITNPH", K::RealArray, R::IntangibleSchedule, ECY(ITNPH), kYears},
};

#undef RES
#undef FLUID
#undef ECS
#undef ECY
#undef ECA

}  // namespace

// The span views the constant table itself, so it and pointers to its entries stay valid for the
// whole program.
std::span<const DeckInput> deck_inputs() { return kDeckInputs; }

// A linear search for an exact, case-sensitive match. The names in the table are unique, so the
// first match is the only one. HNET and HBURN are separate entries although both lead to
// res.HBURN.
const DeckInput* find_deck_input(std::string_view name) {
  for (const DeckInput& d : kDeckInputs)
    if (d.name == name) return &d;
  // An unknown name is reported as null, which the caller has to test before passing the entry on
  // to deck_input_field.
  return nullptr;
}

// The input must not be of kind Integer, since those entries have no accessor to call. For arrays,
// entry runs from 1 to the entry's count and is not checked here.
float* deck_input_field(const DeckInput& input, int entry, RunState& st) {
  float* f = input.field(st);
  // Entry 1 is the array's first element: PATNEW with entry 3 gives &st.econ.y.PATNEW[2]. For a
  // plain real the position is ignored.
  return input.kind == DeckInput::Kind::RealArray ? f + (entry - 1) : f;
}

}  // namespace pyrald
