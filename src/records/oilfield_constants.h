// Conversion factors of oil-field units, used by the reservoir, combustion
// and economic formulas. Single-precision values, as every real constant in
// the formulas.
#pragma once
#include "records/extended_precision.h"

namespace pyrald {

inline constexpr float kSqFtPerAcre = 43560.0f;    // square feet in one acre
inline constexpr float kBblPerAcreFt = 7758.0f;    // barrels in one acre-foot
inline constexpr float kCuFtPerBbl = 5.614f;       // cubic feet in one barrel
inline constexpr float kDaysPerYear = 365.0f;      // days in a year of rates
inline constexpr float kDaysPerMeanYear = 365.25f; // days in a year of the schedule
inline constexpr float kHoursPerDay = 24.0f;
inline constexpr float kKwPerHp = 0.746f;          // kilowatts in one horsepower
inline constexpr float kMotorEfficiency = 0.94f;   // electric driver efficiency

}  // namespace pyrald
