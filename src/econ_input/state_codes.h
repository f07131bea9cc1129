// The state codes of the economic input and their 4-character texts.
#pragma once
#include <cstdint>

namespace pyrald {

inline constexpr int32_t kNoStateCode = 53;  // "NONE": no state applies

// CODE > 0: TEXT becomes the text of CODE (1 to 53). CODE <= 0: CODE becomes 0,
// or the code whose text (of codes 1 to 52) equals TEXT in all four characters.
// Codes above 53 must be refused before (the table has 53 entries).
void STCDE(char (&TEXT)[4], int32_t& CODE);

}  // namespace pyrald
