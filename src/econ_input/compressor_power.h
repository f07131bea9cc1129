// Compressor horsepower and the electric energy it draws: a year of running
// at full power through a driver of 94 percent efficiency.
#pragma once

#include "records/oilfield_constants.h"
#include "records/extended_precision.h"

namespace pyrald {

// Energy of a year at HP horsepower, kWh.
inline float compressor_energy_kwh(float HP) {
  return (ext)HP * kDaysPerYear * kHoursPerDay / kMotorEfficiency * kKwPerHp;
}

// The horsepower that draws KWH in a year.
inline float compressor_horsepower(float KWH) {
  return (ext)KWH / kDaysPerYear / kHoursPerDay * kMotorEfficiency / kKwPerHp;
}

}  // namespace pyrald
