// Reading a deck value record through its declaration.
#pragma once
#include <cstdint>

#include "io/units.h"
#include "records/deck_records.h"

namespace pyrald {

// One free-format read of the record's fields, in order, into rec. A year
// list takes NPRJYR entries. The record's pattern-year fields are not read
// here (their entry is known only once the year is read).
void read_record(InputUnit& in, DeckRecord id, CaseRecords& rec);

// A value out of its field's fatal range stops the run: the error report
// names the field's range and the value.
void check_range(InputUnit& in, const FieldDecl& field, int32_t value);

}  // namespace pyrald
