// The three cost-level factors that the economic input derives from the oil
// price basis and the state, and hands to the economic analysis.
#pragma once

namespace pyrald {

struct CostLevelFactors {
  float F1 = 0;  // overhead factor
  float F2 = 0;  // capital factor (F1 / F2 scales the project capital)
  float F3 = 0;  // operating-cost factor
};

}  // namespace pyrald
