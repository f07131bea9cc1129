// The deck's value records as data: each record with its fields in deck
// order and when a case holds it (by its economic controls), and for each
// field its name, type, meaning, unit and what the input checks do with a
// value of 0 or below 0, at which step of their order. The readers read a
// record through its declaration and only when the case holds it, the checks
// apply the declared defaults, clamps and required values in one loop and
// take their messages from it, and the deck check, the sweep and the
// annotated listing name fields by it.
//
// A new field: a line in its record's table, with the members its check
// uses; a value the checks replace or report also gets the check step at
// which the checks take it (the deck reference in the docs then changes).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/case_records.h"
#include "records/input_override.h"

namespace pyrald {

inline constexpr int32_t kNoLowerBound = INT32_MIN;

enum class FieldType {
  Integer,
  Real,
  FirstYear,    // entry 1 of a yearly table, named NAME(1)
  YearList,     // entries 1 to NPRJYR of a yearly table, in one read
  PatternYear,  // entry k of a pattern-year table, k given on the same record
};

// What the checks do with a value given as 0 (or left out) or below 0.
enum class Check {
  None,          // taken as given
  Default,       // 0 or less takes `value`
  Clamp,         // 0 or less is taken as 0
  Required,      // 0 or less is missing: reported, `value` substituted, the run of the case skipped
  RequiredNonZero,  // as Required, for exactly 0 only (a value below 0 passes)
  TripleDefault,    // MOST-LIKELY 0 or less: the three entries take their `value`s
  Derived,       // replaced by a value worked out from others (`derived` says how)
  Range,         // outside lo to hi stops the run
};

// The parts of the case records a field may live in, each where its holder
// keeps it: the checks of one subsystem see their own parts only (the others
// are null).
struct RecordParts {
  CaseControl* cc = nullptr;
  ReservoirData* res = nullptr;
  FluidProperties* fluid = nullptr;
  EconData* econ = nullptr;
  EconInputCarry* ecin = nullptr;
};

inline RecordParts parts_of(CaseRecords& rec) { return {&rec.cc, &rec.res, &rec.fluid, &rec.econ, &rec.ecin}; }

// One field of a deck record. Only name, type, at and meaning are always
// given; each check uses the members its comment names.
struct FieldDecl {
  const char* name;     // as the deck reference and the reports name it
  FieldType type;
  // The variable (FirstYear, YearList and PatternYear: entry 1 of the table).
  void* (*at)(const RecordParts&);
  const char* meaning;
  const char* unit = "";  // empty for a count, a code or a ratio without unit
  Check check = Check::None;
  float value = 0;      // Default and TripleDefault: the default; Required: the substitute
  const char* missing = nullptr;  // Required: the value's name in the messages ("FORMATION DEPTH")
  int32_t code = 0;               // Required: the error code the case ends with
  const char* default_note = nullptr;  // Default: what the default goes with ("with ACRS depreciation")
  const char* derived = nullptr;       // Derived: what replaces it
  const char* triple = nullptr;        // TripleDefault, on the MOST-LIKELY entry: what the three are
  const char* below_zero = nullptr;    // the deck check's words for a value below 0, in place of the rule's
  int32_t lo = 0, hi = 0;              // Range: the values allowed
  const char* range_name = nullptr;    // Range: the value's name in the message, when not its field name
  const char* given = nullptr;  // what the checks do to a value given above 0, when they change it
  const char* alias = nullptr;  // another name it answers to
  // Its place, from 1, in the order its checks (the reservoir checks or the
  // economic checks) take the fields they apply the declaration to; 0 for a
  // field they do not take. A required value, a default or a clamp is
  // applied at its place; a derived value is only noted there when below 0,
  // the checks work it out afterwards.
  int32_t check_step = 0;

  // The variable in the records, as the reads and the listings reach it.
  void* where(CaseRecords& rec) const { return at(parts_of(rec)); }

  // The name in the checks' messages: of a table, the checks look at entry 1 only.
  std::string label() const {
    return type == FieldType::FirstYear || type == FieldType::PatternYear ? std::string(name) + "(1)" : name;
  }
};

// When a case holds a record, by an integer of its economic controls (read
// before every record that depends on one).
struct Presence {
  enum class When {
    Always,
    NonZero,   // the control is not 0
    One,       // the control is 1
    NotOne,    // the control is anything but 1
    Positive,  // the control is above 0
    Count,     // as many records as the control says (none when it is 0 or less)
  };
  When when = When::Always;
  const char* control = nullptr;  // the name of a field of the economic controls
};

struct RecordDecl {
  DeckRecord id;
  const char* name;   // the read's name in error reports ("depth record")
  const char* title;  // the record's name in the deck reference ("depth")
  std::span<const FieldDecl> fields;
  Presence held = {};        // whether (or how many times) the case's deck holds it
  Presence checked_if = {};  // whether the checks take its fields at all
};

// Every value record of a case, in deck order.
std::span<const RecordDecl> deck_records();
const RecordDecl& deck_record(DeckRecord id);
// The field NAME of record id; a name not declared there is an internal error.
const FieldDecl& deck_field(DeckRecord id, std::string_view name);

// Where the field's variable (entry 1 of a table) lives in rec.
inline const void* address_of(const FieldDecl& field, const CaseRecords& rec) {
  return field.where(const_cast<CaseRecords&>(rec));  // the accessor only takes an address
}

// How many records of its kind the case's deck holds: 0 or 1, or for a
// record given a number of times, that number. The controls it depends on
// live in parts.econ or parts.ecin.
int32_t records_held(const RecordDecl& record, const RecordParts& parts);
// Whether the condition holds for the controls in parts.
bool holds(const Presence& presence, const RecordParts& parts);

// A field the checks apply its declaration to, with its record.
struct CheckedField {
  const RecordDecl* record;
  const FieldDecl* field;
};
// The fields of the reservoir records (economic false) or of the economic
// records (true) that their checks take, in the order they take them.
std::span<const CheckedField> checks_in_order(bool economic);

// The deck check's text for a value given below 0 that the checks replace
// ("CWTRT below 0, replaced by the default 0.125"); empty for a field whose
// checks do not replace it.
std::string below_zero_problem(const RecordDecl& record, const FieldDecl& field);
// A fatal range as the error report says it ("NPRJYR must be 1 to 50").
std::string range_problem(const FieldDecl& field);
// The rule as the annotated listing says it ("default 0.125", "taken as 0").
std::string rule_text(const RecordDecl& record, const FieldDecl& field);
// A real in the shortest text that reads back to it ("0.125", "26500").
std::string shortest_text(float v);

}  // namespace pyrald
