#include "studies/sweepable_inputs.h"

#include <vector>

namespace pyrald {
namespace {

DeckInput input_of(std::string_view name, const RecordDecl& r, const FieldDecl& f) {
  using K = DeckInput::Kind;
  switch (f.type) {
    case FieldType::Integer:
      return {name, &f, K::Integer, r.id, 0};
    case FieldType::Real:
      return {name, &f, K::Real, r.id, 0};
    case FieldType::FirstYear:
      return {name, &f, K::RealArray, r.id, 1};  // the price and cost records give the first year only
    case FieldType::YearList:
    case FieldType::PatternYear:
      break;
  }
  return {name, &f, K::RealArray, r.id, kYears};
}

// Every declared field by its name and its alias, in deck order; the
// pattern year of the two capital schedules is one name.
std::vector<DeckInput> all_inputs() {
  std::vector<DeckInput> all;
  for (const RecordDecl& r : deck_records())
    for (const FieldDecl& f : r.fields) {
      if (std::string_view(f.name) == "KPAT" && r.id == DeckRecord::IntangibleSchedule) continue;
      all.push_back(input_of(f.name, r, f));
      if (f.alias) all.push_back(input_of(f.alias, r, f));
    }
  return all;
}

const std::vector<DeckInput>& inputs() {
  static const std::vector<DeckInput> all = all_inputs();
  return all;
}

}  // namespace

std::span<const DeckInput> deck_inputs() { return inputs(); }

const DeckInput* find_deck_input(std::string_view name) {
  for (const DeckInput& d : inputs())
    if (d.name == name) return &d;
  return nullptr;
}

float* deck_input_field(const DeckInput& input, int entry, CaseRecords& rec) {
  float* f = static_cast<float*>(input.field->where(rec));
  return input.kind == DeckInput::Kind::RealArray ? f + (entry - 1) : f;
}

}  // namespace pyrald
