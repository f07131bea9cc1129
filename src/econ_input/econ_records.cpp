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

// Reads a record the case has; a record it lacks is still passed to the
// override at its place.
void read_if(bool present, InputUnit& in, DeckRecord id, CaseRecords& rec, const InputOverride* ov) {
  if (present) read_record(in, id, rec);
  apply_changes(ov, id);
  tell_read(ov, id, present);
}

}  // namespace

void read_econ_records(InputUnit& in, CaseRecords& rec, const InputOverride* ov) {
  const EconScalars& s = rec.econ.s;
  const EconInputCarry& w = rec.ecin;
  using R = DeckRecord;
  read_record(in, R::EconControls, rec);
  tell_read(ov, R::EconControls);
  // The yearly tables hold 50 years and the state table 53 codes.
  check_ranges(in, R::EconControls, rec);
  read_if(s.IBORRW != 0, in, R::Loan, rec, ov);
  for (R id : {R::FacilityCosts, R::OperatingCosts, R::WorkingCapital, R::WellsPerPattern, R::Rates,
               R::WindfallTax, R::PreProjectOil})
    read_if(true, in, id, rec, ov);
  read_if(s.ISECDF == 1, in, R::PreProjectOilByYear, rec, ov);
  read_if(true, in, R::Escalation, rec, ov);
  read_if(true, in, R::PatternStarts, rec, ov);
  for (R id : {R::OilPrice, R::FixedCost, R::VariableCost, R::DriverCost}) read_if(w.IPRCIN > 0, in, id, rec, ov);
  // The changes come after all the records of a schedule: they may name any year.
  for (int32_t n = 0; n < w.NTANG; ++n) {
    read_schedule_record(in, R::TangibleSchedule, rec);
    tell_read(ov, R::TangibleSchedule);
  }
  apply_changes(ov, R::TangibleSchedule);
  tell_read(ov, R::TangibleSchedule, false);
  for (int32_t n = 0; n < w.NINTG; ++n) {
    read_schedule_record(in, R::IntangibleSchedule, rec);
    tell_read(ov, R::IntangibleSchedule);
  }
  apply_changes(ov, R::IntangibleSchedule);
  tell_read(ov, R::IntangibleSchedule, false);
}

}  // namespace pyrald
