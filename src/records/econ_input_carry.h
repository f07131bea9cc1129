// Working values of the economic input that a case finds as the previous
// case left them: a null value on the economic control record or in a
// capital schedule record keeps them, and the state text is what an unknown
// state code is looked up by.
#pragma once
#include <cstdint>

namespace pyrald {

struct EconInputCarry {
  int32_t IPRCIN = 0;  // > 0: the price and cost records follow
  int32_t NTANG = 0;   // number of tangible capital schedule records
  int32_t NINTG = 0;   // number of intangible capital schedule records
  int32_t KPAT = 0;    // pattern year of the last capital schedule record read
  char STTEXT[4] = {' ', ' ', ' ', ' '};  // state text of the last translation
};

}  // namespace pyrald
