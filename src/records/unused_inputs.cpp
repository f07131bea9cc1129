/*
 * Finds the inputs of a case that have no effect by walking one constant table of rules. Each rule
 * pairs an input's label with a test on the values read, and unused_inputs returns the rules that
 * hold, in table order. A result holds just a pointer into the table, from which note() builds its
 * text when asked.
 */
#include "records/unused_inputs.h"

namespace pyrald {
namespace {

// A value the case does not hold counts as 0, so the tests below for above 0 or equal to 1 fail on
// it.
float read_or_zero(const ReadValues& v, std::string_view label) { return v.value(label).value_or(0.0f); }

// Pattern year 1 of a capital schedule given above 0 replaces the capital
// the well and surface costs would give it.
bool tangible_given(const ReadValues& v) { return read_or_zero(v, "TANPM(1)") > 0.0f; }
bool both_given(const ReadValues& v) { return tangible_given(v) && read_or_zero(v, "ITNPM(1)") > 0.0f; }
// The drilling cost per foot also prices the recompletion of a later burn zone.
bool drilling_unused(const ReadValues& v) { return tangible_given(v) && v.burn_zones <= 1; }
bool by_year(const ReadValues& v) { return read_or_zero(v, "ISECDF") == 1.0f; }
bool always(const ReadValues&) { return true; }

constexpr const char* kTangible = "the tangible capital schedule gives pattern year 1";
constexpr const char* kBoth = "the tangible and intangible capital schedules give pattern year 1";
constexpr const char* kByYear = "ISECDF is 1: the pre-project oil is given by year";

// Results point at these entries, so the table must outlive them; static storage sees to that. An
// entry without a fifth value has when_given false and is noted even when its input is 0.
const UnusedRule kRules[] = {
    {DeckRecord::Saturation, "SGI", "the initial gas saturation is always taken as 0", always, true},
    {DeckRecord::FacilityCosts, "CAPSUR", kTangible, tangible_given},
    {DeckRecord::FacilityCosts, "CAPWEL", "the tangible capital schedule gives pattern year 1 and the case has one "
                                          "burn zone", drilling_unused},
    {DeckRecord::WellsPerPattern, "WPP1", kBoth, both_given},
    {DeckRecord::WellsPerPattern, "WPP2", kBoth, both_given},
    {DeckRecord::WellsPerPattern, "WPP3", kBoth, both_given},
    {DeckRecord::WellsPerPattern, "WPP4", kBoth, both_given},
    {DeckRecord::PreProjectOil, "SECBAS", kByYear, by_year},
    {DeckRecord::PreProjectOil, "SECRT0", kByYear, by_year},
    {DeckRecord::PreProjectOil, "SECDCL", kByYear, by_year},
    {DeckRecord::OilPrice, "OILPL(1)", "the low price is always 0.8 x the most-likely price", always, true},
    {DeckRecord::OilPrice, "OILPH(1)", "the high price is always 1.2 x the most-likely price", always, true},
};

}  // namespace

std::span<const UnusedRule> unused_rules() { return kRules; }

std::string UnusedInput::note() const { return std::string(rule->field) + " has no effect: " + rule->reason; }

std::vector<UnusedInput> unused_inputs(const ReadValues& values, bool set_values) {
  std::vector<UnusedInput> out;
  for (const UnusedRule& r : kRules) {
    const std::optional<float> v = values.value(r.field);
    // An input the case does not hold is skipped even for a sweep. SGI at 0 is skipped by default
    // but listed with set_values; at 0.1 it is listed either way.
    if (!v || (r.when_given && !set_values && *v == 0.0f)) continue;
    // r must stay a reference: the address of a loop copy would dangle.
    if (r.applies(values)) out.push_back({&r});
  }
  return out;
}

}  // namespace pyrald
