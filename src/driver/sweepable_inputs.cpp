#include "driver/sweepable_inputs.h"

#include <vector>

namespace pyrald {
namespace {

DeckInput input_of(const RecordDecl& r, const FieldDecl& f) {
  using K = DeckInput::Kind;
  switch (f.type) {
    case FieldType::Integer:
      return {&f, K::Integer, r.id, 0};
    case FieldType::Real:
      return {&f, K::Real, r.id, 0};
    case FieldType::FirstYear:
      return {&f, K::RealArray, r.id, 1};  // the price and cost records give the first year only
    case FieldType::YearList:
    case FieldType::PatternYear:
      break;
  }
  return {&f, K::RealArray, r.id, kYears};
}

// Every declared field by its name and its alias. The pattern year of the
// two capital schedules is one name.
std::vector<std::pair<std::string_view, DeckInput>> all_inputs() {
  std::vector<std::pair<std::string_view, DeckInput>> all;
  for (const RecordDecl& r : deck_records())
    for (const FieldDecl& f : r.fields) {
      all.emplace_back(f.name, input_of(r, f));
      if (f.alias) all.emplace_back(f.alias, input_of(r, f));
    }
  return all;
}

}  // namespace

const DeckInput* find_deck_input(std::string_view name) {
  static const std::vector<std::pair<std::string_view, DeckInput>> inputs = all_inputs();
  for (const auto& [n, d] : inputs)
    if (n == name) return &d;
  return nullptr;
}

float* deck_input_field(const DeckInput& input, int entry, CaseRecords& rec) {
  float* f = static_cast<float*>(input.field->where(rec));
  return input.kind == DeckInput::Kind::RealArray ? f + (entry - 1) : f;
}

}  // namespace pyrald
