#include "econ_input/econ_records.h"

#include <bit>
#include <cstdint>
#include <limits>

#include "io/reader.h"
#include "records/deck_record_read.h"

namespace pyrald {
namespace {

// One capital schedule record: the pattern year k, then the low, most-likely
// and high capital of that year. The year decides where the values go, so
// they are read into stand-ins first; a stand-in left alone (a null value)
// leaves the table entry as it was.
void read_schedule_record(InputUnit& in, DeckRecord id, CaseRecords& rec) {
  const RecordDecl& record = deck_record(id);
  const FieldDecl& year = record.fields[0];
  int32_t& k = *static_cast<int32_t*>(year.where(rec));
  const float untouched = std::numeric_limits<float>::quiet_NaN();  // never read from a deck
  float v[3] = {untouched, untouched, untouched};
  read_values(in, record.name, k, v);
  check_range(in, year, k);
  for (int j = 0; j < 3; ++j) {
    if (std::bit_cast<uint32_t>(v[j]) == std::bit_cast<uint32_t>(untouched)) continue;
    float& entry = static_cast<float*>(record.fields[1 + j].where(rec))[k - 1];
    entry = v[j];
    if (CheckLog* log = in.check_log()) log->moved(&v[j], &entry);
  }
}

// The record's fatal ranges, in the order of its fields.
void check_ranges(InputUnit& in, DeckRecord id, CaseRecords& rec) {
  for (const FieldDecl& f : deck_record(id).fields)
    if (f.check == Check::Range) check_range(in, f, *static_cast<int32_t*>(f.where(rec)));
}

}  // namespace

void read_econ_records(InputUnit& in, CaseRecords& rec, const InputOverride* ov) {
  read_record(in, DeckRecord::EconControls, rec);
  tell_read(ov, DeckRecord::EconControls);
  // The yearly tables hold 50 years and the state table 53 codes.
  check_ranges(in, DeckRecord::EconControls, rec);
  const RecordParts parts = parts_of(rec);
  for (const RecordDecl& r : deck_records()) {
    if (!is_economic_record(r.id) || r.id == DeckRecord::EconControls) continue;
    const int32_t held = records_held(r, parts);
    if (r.held.when == Presence::When::Count) {
      // The changes come after all the records of a schedule: they may name any year.
      for (int32_t n = 0; n < held; ++n) {
        read_schedule_record(in, r.id, rec);
        tell_read(ov, r.id);
      }
      apply_changes(ov, r.id);
      tell_read(ov, r.id, false);
      continue;
    }
    // A record the case lacks is still passed to the override at its place.
    if (held > 0) read_record(in, r.id, rec);
    apply_changes(ov, r.id);
    tell_read(ov, r.id, held > 0);
  }
}

}  // namespace pyrald
