/*
 * Translates between state codes and their texts through one table, the sign of CODE choosing the
 * direction. Code c sits at index c - 1, so 1 is "  AL" and 53 is "NONE"; reordering the table
 * would renumber the states.
 */
#include "econ_input/state_codes.h"

#include <cstring>

namespace pyrald {
namespace {

constexpr const char* kStateText[kNoStateCode] = {
    "  AL", "  AZ", "  AR", "  CA", "  CO", "  CT", "  DE", "  DC", "  FL", "  GA", "  ID",
    "  IL", "  IN", "  IA", "  KS", "  KY", "  LA", "  ME", "  MD", "  MA", "  MI", "  MN",
    "  MS", "  MO", "  MT", "  NE", "  NV", "  NH", "  NJ", "  NM", "  NY", "  NC", "  ND",
    "  OH", "  OK", "  OR", "  PA", "  RI", "  SC", "  SD", "  TN", "  TX", "  UT", "  VT",
    "  VA", "  WA", "  WV", "  WI", "  WY", "  AK", "  HI", "  PO", "NONE"};

}  // namespace

void STCDE(char (&TEXT)[4], int32_t& CODE) {
  if (CODE > 0) {
    // A code above 53 leaves TEXT as it was. Four characters are copied without a terminator, as
    // TEXT has no room for one.
    if (CODE <= kNoStateCode) std::memcpy(TEXT, kStateText[CODE - 1], 4);
    return;
  }
  // Cleared before the search, so an unknown text ends as 0.
  CODE = 0;
  // "NONE" is not searched: a text never selects the no-state code.
  for (int32_t c = 1; c < kNoStateCode; ++c)
    if (std::memcmp(TEXT, kStateText[c - 1], 4) == 0) {
      CODE = c;
      return;
    }
}

}  // namespace pyrald
