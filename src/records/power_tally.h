// A diagnostic build (cmake -DPYRALD_POWER_TALLY=ON) counts the checked
// power's calls and fallbacks over a whole run and prints both to the error
// stream when the program ends. Ordinary builds have none of this.
#pragma once

namespace pyrald {

void power_tally_call();
void power_tally_fallback();

}  // namespace pyrald
