// Case controls, reservoir description and fluid properties of the current case.
// Fields keep the previous case's values between cases: a value that the deck
// leaves out keeps what the field held. Only NPTS and IERR are cleared per case.
#pragma once
#include <cstdint>

namespace pyrald {

struct CaseControl {
  int32_t NPTS = 0;   // entries of the pattern performance schedule
  int32_t IRES = 0;   // recovery prediction method
  int32_t IPAT = 0;   // pattern control
  int32_t IWRIT = 0;  // > 0 prints the recovery table
  int32_t IECON = 0;  // > 0 economic analysis; exactly 2 also plots
  int32_t IERR = 0;   // 0 complete; 1 after a required value was missing
  int32_t LUSCR = 0;  // unit of the case's scratch copy
  int32_t LUOUT = 0;  // report unit
  int32_t LUPLT = 0;  // plot file unit
  int32_t NBZ = 0;    // number of burn zones
};

struct ReservoirData {
  float DEPTH = 0;   // formation depth, ft
  float PINIT = 0;   // initial pressure, psia
  float TINIT = 0;   // initial temperature, deg F
  float HBURN = 0;   // read as net pay, then one burn zone's thickness, ft
  float PERM = 0;    // permeability, md
  float PORO = 0;    // porosity, fraction
  float VISDO = 0;   // dead oil viscosity, cp
  float BOI = 0;     // oil formation volume factor, RB/STB
  float BWI = 0;     // water formation volume factor, RB/STB
  float DEVARE = 0;  // total developed area, acres
  float WELLS = 0;   // number of producing wells
  float SOI = 0;     // initial oil saturation
  float SWI = 0;     // initial water saturation
  float SGI = 0;     // initial gas saturation (always 0 after the checks)
  float HBZMAX = 0;  // maximum thickness of one burn zone, ft
  float OOIPTZ = 0;  // oil in place of one burn zone over the area, MM STB
  float PVBZ = 0;    // pore volume of one burn zone, MM reservoir bbl
  float EVMAX = 0;   // maximum volume swept; <= 0 asks for the default
  float QAIRIN = 0;  // input air rate per pattern, MSCF/D; > 0 overrides
  float WAR = 0;     // water/air ratio, STB/MSCF; < 0 asks for the default
};

struct FluidProperties {
  float APIGRV = 0;  // oil gravity, deg API
  float RSOL = 0;    // solution gas-oil ratio, scf/STB
  float VIS100 = 0;  // dead-oil viscosity at 100 deg F, cp
  float VIS210 = 0;  // dead-oil viscosity at 210 deg F, cp
  float SGOIL = 0;   // oil specific gravity
  float SGWAT = 0;   // water specific gravity
  float SGGAS = 0;   // gas specific gravity
};

// Coefficients (a, b, c1, c2, c3, c4) of y(x) = a*x + b + c1/x + c2/x^2 + c3/x^3 + c4/x^4.
// Set 1: ln viscosity at 100 F from gravity; 2: at 210 F; 3, 4: factor A for
// 20 <= Rs < 100 and Rs >= 100; 5, 6: exponent B for the same bands.
inline constexpr float VCOEF[6][6] = {
    {-0.0006768249f, -3.895707f, 272.18036f, -3470.8057f, 36881.453f, -148843.08f},
    {-0.025195293f, -0.9645287f, 95.05901f, -398.3689f, -190.39537f, 4161.011f},
    {-0.001495773f, 0.944396f, 3.9846437f, -186.33887f, 3325.2007f, -18147.158f},
    {-0.000045539124f, 0.13421133f, 281.43747f, -53791.91f, 4985256.0f, -173099140.0f},
    {-0.00047518837f, 0.8840198f, 7.3856544f, -237.47246f, 3301.2935f, -15644.022f},
    {-0.000073467076f, 0.5419122f, 133.64923f, -26771.344f, 2799780.5f, -110374000.0f},
};

}  // namespace pyrald
