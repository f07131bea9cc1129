// The deck's value records as data: each record with its fields in deck
// order, and for each field its name, type, meaning, unit and what the input
// checks do with a value of 0 or below 0. The readers read a record through
// its declaration, the checks take their defaults and their messages from
// it, and the deck check, the sweep and the annotated listing name fields by
// it.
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
  Derived,       // replaced by a value worked out from others (`rule` says how)
  Range,         // outside lo to hi stops the run
};

struct FieldDecl {
  const char* name;     // as the deck reference and the reports name it
  FieldType type;
  const char* meaning;
  const char* unit;     // empty for a count, a code or a ratio without unit
  Check check = Check::None;
  float value = 0;      // the default, or the substitute of a required value
  const char* rule = nullptr;  // Derived: what replaces it; Required: the missing value's name;
                               // TripleDefault (MOST-LIKELY entry): what the three are
  const char* note = nullptr;  // the deck check's words for a value below 0, where not derived
  int32_t code = 0;     // Required: the error code the case ends with
  int32_t lo = 0, hi = 0;  // Range (Range: `rule`, when given, names the value in the message)
  const char* alias = nullptr;  // another name it answers to
  // The variable (FirstYear, YearList and PatternYear: entry 1 of the table).
  void* (*where)(CaseRecords&) = nullptr;
  const char* given = nullptr;  // what the checks do to a value given above 0, when they change it

  // The name in the checks' messages: of a table, the checks look at entry 1 only.
  std::string label() const {
    return type == FieldType::FirstYear || type == FieldType::PatternYear ? std::string(name) + "(1)" : name;
  }
};

struct RecordDecl {
  DeckRecord id;
  const char* name;   // the read's name in error reports ("depth record")
  const char* title;  // the record's name in the deck reference ("depth")
  std::span<const FieldDecl> fields;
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
