/*
 * Turns a record's declaration into a list of typed targets inside the case records for one
 * free-format read, and stops the run on an integer outside its declared range.
 */
#include "records/deck_record_read.h"

#include <string>

#include "io/fatal.h"
#include "io/reader.h"

namespace pyrald {

void read_record(InputUnit& in, DeckRecord id, CaseRecords& rec) {
  const RecordDecl& record = deck_record(id);
  TargetList targets;
  for (const FieldDecl& f : record.fields) {
    void* p = f.where(rec);
    switch (f.type) {
      case FieldType::Integer:
        targets.push_back({Target::Kind::Integer, p});
        break;
      case FieldType::Real:
      case FieldType::FirstYear:
        targets.push_back({Target::Kind::Real, p});
        break;
      case FieldType::YearList:
        // NPRJYR must already be read, as it sets how many consecutive floats from the field's
        // address join the list; at 0 none do.
        for (int32_t k = 0; k < rec.econ.s.NPRJYR; ++k)
          targets.push_back({Target::Kind::Real, static_cast<float*>(p) + k});
        break;
      case FieldType::PatternYear:
        break;
    }
  }
  read_free(in, record.name, targets.view());
}

void check_range(InputUnit& in, const FieldDecl& field, int32_t value) {
  // Both bounds are inclusive; with kNoLowerBound a value such as -5 passes.
  if (value <= field.hi && (field.lo == kNoLowerBound || value >= field.lo)) return;
  // The problem names the field, so the report leaves out the record's name:
  // the first line stays within 80 columns.
  fail(in.name(), in.reported_record(), range_problem(field), std::to_string(value), {});
}

}  // namespace pyrald
