// The deck record declarations: their defaults against the worked figures of
// the checks, the checks doing what the declarations say, which records a
// case holds, and the deck record reference of docs/deck-reference.md against
// the declarations (with PYRALD_UPDATE_GOLDEN=1 the reference is rewritten
// from them first, as the golden files are).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "econ_input/econ_checks.h"
#include "io/check_log.h"
#include "records/deck_records.h"
#include "support/golden_file.h"

namespace pyrald {
namespace {

// One declared field and what its declaration must hold. The value is the substitute for a
// required field and the default for a defaulted one; entries with Clamp or None carry 0.
struct Expected {
  DeckRecord record;
  const char* name;
  Check check;
  float value;
};

using R = DeckRecord;
using C = Check;

// The checks' figures: the required values and their substitutes, and every
// default and clamp of the economic checks.
const Expected kExpected[] = {
    {R::Fluid, "APIGRV", C::RequiredNonZero, 100000}, {R::Depth, "DEPTH", C::Required, 100000},
    {R::Thickness, "HNET", C::Required, 100000},      {R::Thickness, "PERM", C::RequiredNonZero, 100000},
    {R::Thickness, "PORO", C::Required, 100000},      {R::Development, "DEVARE", C::Required, 100000},
    {R::Development, "WELLS", C::Required, 1},        {R::OilPrice, "OILPM", C::Default, 30},
    {R::VariableCost, "VOPCL", C::TripleDefault, 2.5f}, {R::VariableCost, "VOPCM", C::TripleDefault, 3},
    {R::VariableCost, "VOPCH", C::TripleDefault, 3.5f}, {R::DriverCost, "ELECL", C::TripleDefault, 0.05f},
    {R::DriverCost, "ELECM", C::TripleDefault, 0.07f},  {R::DriverCost, "ELECH", C::TripleDefault, 0.09f},
    {R::FixedCost, "FOPCL", C::TripleDefault, 18000},   {R::FixedCost, "FOPCM", C::TripleDefault, 20000},
    {R::FixedCost, "FOPCH", C::TripleDefault, 22000},   {R::Escalation, "ESCOIL", C::Clamp, 0},
    {R::Escalation, "ESCDRV", C::Clamp, 0},           {R::Escalation, "ESCOPC", C::Clamp, 0},
    {R::Escalation, "ESCWKO", C::Clamp, 0},           {R::Escalation, "ESCINT", C::Clamp, 0},
    {R::Escalation, "ESCTAN", C::Clamp, 0},           {R::FacilityCosts, "CAPWEL", C::Default, 100},
    {R::Rates, "FINFL", C::Clamp, 0},                 {R::WindfallTax, "STRTDT", C::Default, 1985},
    {R::FacilityCosts, "CAPCMP", C::Default, 1000},   {R::FacilityCosts, "CAPWGT", C::Default, 50},
    {R::FacilityCosts, "CAPWTR", C::Default, 75},     {R::FacilityCosts, "CAPPLT", C::Default, 500},
    {R::FacilityCosts, "CAPSUR", C::Default, 26500},  {R::OperatingCosts, "CWTRT", C::Default, 0.125f},
    {R::OperatingCosts, "CWDSP", C::Default, 0.1f},   {R::OperatingCosts, "CCMPML", C::Default, 0.03f},
    {R::OperatingCosts, "CTECH", C::Default, 0.04f},  {R::Rates, "DISCNT", C::Default, 0.1f},
    {R::Rates, "SEVRAT", C::Clamp, 0},                {R::Rates, "ROYRAT", C::Clamp, 0},
    {R::WorkingCapital, "OILUNC", C::Default, 0.001f}, {R::Rates, "FITRAT", C::Clamp, 0},
    {R::Rates, "ITCRAT", C::Clamp, 0},                {R::Rates, "SITRAT", C::Clamp, 0},
    {R::WorkingCapital, "WCAPMO", C::Clamp, 0},       {R::WindfallTax, "WPTPHO", C::Default, 1991},
    {R::WindfallTax, "WPTEND", C::Default, 1993},     {R::Rates, "DEPYRS", C::Default, 5},
    {R::Loan, "PCTBOR", C::Default, 20},              {R::Loan, "RATDBT", C::Default, 15},
    {R::Loan, "IRPAY1", C::Default, 1},               {R::Loan, "IRPAY2", C::Default, 5},
    {R::PreProjectOil, "SECDCL", C::Default, 15},     {R::WorkingCapital, "STRTUP", C::None, 0},
    {R::WindfallTax, "WPTRAT", C::None, 0},
};

// Compares the declarations with figures written out by hand and runs no check. The next test runs
// CHEKE and compares its results with the declarations, so the two together tie the checks to
// these figures.
TEST(DeckRecords, DefaultsAreTheWorkedFiguresOfTheChecks) {
  for (const Expected& x : kExpected) {
    // Puts the field's name into any failure message, as the two comparisons alone would not tell
    // which entry failed.
    SCOPED_TRACE(x.name);
    const FieldDecl& f = deck_field(x.record, x.name);
    EXPECT_EQ(f.check, x.check);
    EXPECT_EQ(f.value, x.value);
  }
}

// A case that gives no economic value: each declared default and clamp is
// what the checks leave in the field (SECDCL is then divided by 100).
TEST(DeckRecords, TheChecksApplyTheDeclaredDefaults) {
  CaseRecords rec;
  // ISTATE and NPRJYR have a range instead of a default, so they need values within it: at most
  // 53, and 1 to 50.
  rec.econ.s.ISTATE = 53;
  rec.econ.s.NPRJYR = 5;
  rec.econ.s.ISECDF = 1;  // the pre-project oil as given: SECDCL is left alone
  CHEKE(rec.econ, rec.er.c, rec.er.r, 1000, 25, 20);
  for (const RecordDecl& r : deck_records())
    for (const FieldDecl& f : r.fields) {
      // The other kinds of check declare no default or clamp to compare with: a range stops the
      // run, and a required value is reported missing.
      if (f.check != Check::Default && f.check != Check::Clamp && f.check != Check::TripleDefault) continue;
      // The comparison relies on the order of the DeckRecord enumerators: records before
      // EconControls are passed over. SECDCL is left out because ISECDF 1 above keeps the checks
      // from filling it in.
      if (r.id < DeckRecord::EconControls || std::string_view(f.name) == "SECDCL") continue;
      SCOPED_TRACE(f.name);
      const void* p = f.where(rec);
      // where() gives an untyped pointer, so the declared type decides how it is read; reading an
      // integer field as a float would give a meaningless number. For an array field this is the
      // first entry, so later years are not compared.
      const float v = f.type == FieldType::Integer ? static_cast<float>(*static_cast<const int32_t*>(p))
                                                   : *static_cast<const float*>(p);
      // A clamp leaves 0 in the field, a default or triple default the declared value.
      EXPECT_EQ(v, f.check == Check::Clamp ? 0.0f : f.value);
    }
}

// Builds the messages straight from the declarations, without running the checks. The cases cover
// each wording: a plain default, a clamp, a field with its own text, and a triple, where one value
// below 0 makes low, middle and high all take their defaults. Fields given by year are named with
// their entry, as in OILPM(1).
TEST(DeckRecords, MessagesOfValuesBelowZero) {
  struct Case {
    DeckRecord record;
    const char* name;
    const char* problem;
  };
  const Case cases[] = {
      {R::OperatingCosts, "CWTRT", "CWTRT below 0, replaced by the default 0.125"},
      {R::FacilityCosts, "CAPSUR", "CAPSUR below 0, replaced by the default 26500"},
      {R::Rates, "DEPYRS", "DEPYRS below 0, replaced by the default 5 with ACRS depreciation"},
      {R::Rates, "ROYRAT", "ROYRAT below 0, taken as 0"},
      {R::OperatingCosts, "WKOPAT", "WKOPAT below 0, replaced by a quarter of the conversion cost"},
      {R::PreProjectOil, "SECBAS", "SECBAS below 0, the pre-project oil is taken as 0"},
      {R::FixedCost, "FOPCM", "FOPCM(1) below 0, the fixed operating costs take the defaults 18000, 20000 and 22000"},
      {R::DriverCost, "ELECM", "ELECM(1) below 0, the electric driver costs take the defaults 0.05, 0.07 and 0.09"},
      {R::OilPrice, "OILPM", "OILPM(1) below 0, replaced by the default 30"},
      {R::Loan, "IRPAY2", "IRPAY2 below 0, replaced by the default 5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(below_zero_problem(deck_record(c.record), deck_field(c.record, c.name)), c.problem);
  // NPRJYR names both limits and ISTATE only the upper one, while KPAT is called the pattern year
  // instead of by its field name.
  EXPECT_EQ(range_problem(deck_field(R::EconControls, "NPRJYR")), "NPRJYR must be 1 to 50");
  EXPECT_EQ(range_problem(deck_field(R::EconControls, "ISTATE")), "ISTATE must be at most 53");
  EXPECT_EQ(range_problem(deck_field(R::TangibleSchedule, "KPAT")), "pattern year must be 1 to 50");
}

// Which records a case holds, from its economic controls: what the reads
// read, the checks check and the sweep counts as given.
TEST(DeckRecords, TheRecordsACaseHoldsFollowItsControls) {
  // The first five members are the controls put into the records, the next five the number of
  // records expected for each optional kind, and the last whether the pre-project oil record is to
  // be checked.
  struct Case {
    int32_t IBORRW, ISECDF, IPRCIN, NTANG, NINTG;
    int32_t loan, by_year, prices, tangible, intangible;
    bool decline_checked;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
      {-1, 1, 1, 3, 50, 1, 1, 1, 3, 50, false},
      {2, 2, -1, -4, 1, 1, 0, 0, 0, 1, true},
  };
  // Any IBORRW other than 0 brings one loan record, below 0 included. ISECDF brings the yearly oil
  // only at 1, not at 2. An IPRCIN of 1 brings the prices and costs, 0 and -1 do not. NTANG and
  // NINTG are counts of records, and a negative count holds none: -4 gives 0.
  for (const Case& c : cases) {
    // IBORRW differs in every case, so it is enough to tell them apart in a failure.
    SCOPED_TRACE(c.IBORRW);
    CaseRecords rec;
    rec.econ.s.IBORRW = c.IBORRW;
    rec.econ.s.ISECDF = c.ISECDF;
    rec.ecin.IPRCIN = c.IPRCIN;
    rec.ecin.NTANG = c.NTANG;
    rec.ecin.NINTG = c.NINTG;
    const RecordParts parts = parts_of(rec);
    for (const RecordDecl& r : deck_records()) {
      SCOPED_TRACE(r.name);
      // Records not named in the switch are held once whatever the controls say.
      int32_t want = 1;
      switch (r.id) {
        case R::Loan: want = c.loan; break;
        case R::PreProjectOilByYear: want = c.by_year; break;
        case R::OilPrice:
        case R::FixedCost:
        case R::VariableCost:
        case R::DriverCost: want = c.prices; break;
        case R::TangibleSchedule: want = c.tangible; break;
        case R::IntangibleSchedule: want = c.intangible; break;
        default: break;
      }
      EXPECT_EQ(records_held(r, parts), want);
      // Being held and being checked are separate: the pre-project oil record is held in all three
      // cases, but with ISECDF 1 it is not checked. Every other record has to be marked as checked
      // in every case.
      EXPECT_EQ(holds(r.checked_if, parts), r.id != R::PreProjectOil || c.decline_checked);
    }
  }
}

// Values below 0 given together (as by a repeat count) are noted in the
// order the checks have always taken them, which a deck check keeps for
// values at one place in the deck.
TEST(DeckRecords, TheChecksNoteValuesInTheirOwnOrder) {
  CaseRecords rec;
  rec.econ.s.ISTATE = 53;
  rec.econ.s.NPRJYR = 5;
  // The fields are set in another order than the one expected below, so the result shows the order
  // of the checks and not that of these lines.
  rec.econ.s.DISCNT = rec.econ.s.FINFL = -1;
  rec.econ.s.ESCOPC = rec.econ.s.ESCDRV = -1;
  rec.econ.s.SECBAS = rec.econ.s.SECRT0 = rec.econ.s.SECDCL = -1;
  CheckLog log;
  // The log is an optional last argument; the call in the defaults test above goes without it.
  CHEKE(rec.econ, rec.er.c, rec.er.r, 1000, 25, 20, &log);
  std::vector<std::string> noted;
  // Each message starts with the field's name, so the text up to the first space is enough:
  // "SECBAS below 0, ..." gives SECBAS.
  for (const CheckLog::Replaced& r : log.replaced) noted.push_back(r.problem.substr(0, r.problem.find(' ')));
  EXPECT_EQ(noted, (std::vector<std::string>{"ESCDRV", "ESCOPC", "FINFL", "DISCNT", "SECDCL", "SECRT0", "SECBAS"}));
  EXPECT_EQ(rec.econ.s.SECBAS, 0.0f);
  EXPECT_EQ(rec.econ.s.SECRT0, 0.0f);
  // The default of 15 is a percentage, which the checks then turn into a fraction: 15 / 100 =
  // 0.15.
  EXPECT_EQ(rec.econ.s.SECDCL, 0.15f);
}

// The deck record reference, as the declarations give it.
std::string record_reference() {
  std::ostringstream o;
  o << "| record | field | meaning | unit | 0 or below 0 |\n|---|---|---|---|---|\n";
  for (const RecordDecl& r : deck_records())
    for (const FieldDecl& f : r.fields) {
      std::string name = f.name;
      // The suffix shows which entries the deck gives: the first year only, one for each project
      // year, or the one at the pattern year. Other types keep the bare name.
      if (f.type == FieldType::FirstYear) name += "(1)";
      if (f.type == FieldType::YearList) name += "(1 to NPRJYR)";
      if (f.type == FieldType::PatternYear) name += "(KPAT)";
      // rule_text serves the fields with a default, a clamp or no check. For a range or a required
      // field one of the lines below replaces it; a field has a single check, so at most one of
      // them applies.
      std::string rule = rule_text(r, f);
      if (f.check == Check::Range) rule = range_problem(f) + ", else the run stops";
      if (f.check == Check::Required) rule = "required: 0 or less is missing, " + shortest_text(f.value) + " put in its place";
      if (f.check == Check::RequiredNonZero) rule = "required: 0 is missing, " + shortest_text(f.value) + " put in its place";
      o << "| " << r.title << " | `" << name << "` | " << f.meaning << " | " << f.unit << " | " << rule << " |\n";
    }
  return o.str();
}

// Compares the text between the two markers with the declarations, or rewrites it when golden
// files are being updated. The rest of the document is left as it is.
TEST(DeckRecords, TheDeckReferenceIsTheDeclarations) {
  const std::string path = PYRALD_SOURCE_DIR "/docs/deck-reference.md";
  std::string doc = testing::read_file(path);
  // The begin marker includes its line break and the end marker has none, so the text between is
  // whole lines. The reference ends in a line break too, which keeps the end marker on its own
  // line.
  const std::string begin = "<!-- deck record reference: begin -->\n";
  const std::string end = "<!-- deck record reference: end -->";
  const std::size_t a = doc.find(begin);
  const std::size_t b = doc.find(end);
  // These stop the test when a marker is missing, since the positions are used below to work out
  // where the text starts and how long it is.
  ASSERT_NE(a, std::string::npos) << path;
  ASSERT_NE(b, std::string::npos) << path;
  if (testing::updating_golden_files()) {
    doc.replace(a + begin.size(), b - a - begin.size(), record_reference());
    testing::write_file(path, doc);
    // Reading the file back is how a failed write shows up here.
    ASSERT_EQ(testing::read_file(path), doc) << "cannot write " << path;
    return;
  }
  EXPECT_EQ(doc.substr(a + begin.size(), b - a - begin.size()), record_reference())
      << "the text to put between the markers of " << path << " (or run the tests with PYRALD_UPDATE_GOLDEN=1):\n"
      << record_reference();
}

}  // namespace
}  // namespace pyrald
