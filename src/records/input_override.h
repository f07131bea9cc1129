// A change of deck input values made as the values are read: what a
// sensitivity sweep runs a case with. The input readers call after_read
// right after each record's read (before any check or default), so that the
// case goes on as if its deck had held the value.
#pragma once
#include <functional>
#include <optional>
#include <vector>

namespace pyrald {

// The value records of a case, in deck order (each one read of the deck).
enum class DeckRecord {
  Controls,
  Depth,
  Thickness,
  Saturation,
  Fluid,
  Development,
  EconControls,
  Loan,
  FacilityCosts,
  OperatingCosts,
  WorkingCapital,
  WellsPerPattern,
  Rates,
  WindfallTax,
  PreProjectOil,
  PreProjectOilByYear,
  Escalation,
  PatternStarts,
  OilPrice,
  FixedCost,
  VariableCost,
  DriverCost,
  TangibleSchedule,
  IntangibleSchedule,
};

struct InputOverride {
  struct Change {
    DeckRecord record;
    float* field;                // the field (or array entry) of the run's records
    std::optional<float> value;  // replaces what was read; none: left as read
    float* as_read = nullptr;    // when set, receives the field's value as read
    // When set, receives the value the case goes on with once the checks
    // have put in their defaults: *used_from (the field itself when null).
    float* used = nullptr;
    const float* used_from = nullptr;
  };
  std::vector<Change> changes;
  // Told of each record read, after its changes (a capital schedule: of each
  // of its records, before the changes), of a record the case does not have
  // at the place it would have had it (present false; a capital schedule:
  // after its records), and of the end of the reservoir and of the economic
  // checks (true: economic). For an annotated listing.
  std::function<void(DeckRecord, bool present)> on_read;
  std::function<void(bool economic)> on_checked;
};

// Applies the changes that belong to the record just read. A record that the
// case does not read (a loan record without borrowing, the price records
// when none follow) is still passed at its place in the deck order, so that
// its values are set as if the record had been there.
inline void apply_changes(const InputOverride* ov, DeckRecord record) {
  if (!ov) return;
  for (const InputOverride::Change& c : ov->changes) {
    if (c.record != record) continue;
    if (c.as_read) *c.as_read = *c.field;
    if (c.value) *c.field = *c.value;
  }
}

inline void tell_read(const InputOverride* ov, DeckRecord record, bool present = true) {
  if (ov && ov->on_read) ov->on_read(record, present);
}

// A record read: its changes, then the listener.
inline void after_read(const InputOverride* ov, DeckRecord record) {
  apply_changes(ov, record);
  tell_read(ov, record);
}

// Whether a record is one of the economic records (read by the economic
// input) rather than the reservoir records.
inline bool is_economic_record(DeckRecord r) { return r >= DeckRecord::EconControls; }

// Called once the checks of the reservoir records (economic = false) or of
// the economic records (true) have replaced what they replace.
inline void after_checks(const InputOverride* ov, bool economic) {
  if (!ov) return;
  for (const InputOverride::Change& c : ov->changes)
    if (c.used && is_economic_record(c.record) == economic) *c.used = c.used_from ? *c.used_from : *c.field;
}

// The values are as the case goes on with them: after the reservoir checks,
// after the economic checks and the data report that prints them.
inline void tell_checked(const InputOverride* ov, bool economic) {
  if (ov && ov->on_checked) ov->on_checked(economic);
}

}  // namespace pyrald
