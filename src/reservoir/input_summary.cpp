/*
 * Prints the case controls and reservoir data to the report unit, in blocks with fixed layouts. It
 * changes nothing and checks nothing, so INPUT calls it after CHEKR, when defaults and substitutes
 * are in place.
 */
#include "reservoir/input_summary.h"

namespace pyrald {

void OUT1(Writer& w, const CaseControl& cc, const ReservoirData& res, const FluidProperties& fluid,
          float HNET) {
  const int out = cc.LUOUT;

  w.write(out, "(//2X,13HCASE CONTROLS/2X,13(1H-))");
  w.write(out,
           "(3X,37HRECOVERY PREDICTION METHOD ..........,I8,8H  IRES  /"
           "3X,37HPATTERN CONTROL .....................,I8,8H  IPAT  /"
           "3X,37HPRINT CONTROL .......................,I8,8H  IWRIT /"
           "3X,37HECONOMIC ANALYSIS CONTROL ...........,I8,8H  IECON )",
           cc.IRES, cc.IPAT, cc.IWRIT, cc.IECON);
  w.write(out, "(/2X,21HFORMATION PROPERITIES/2X,21(1H-))");
  w.write(out,
           "(3X,37HFORMATION DEPTH .....................,F10.1,6H  FEET/"
           "3X,37HINITIAL PRESSURE ....................,F10.1,6H  PSIA/"
           "3X,37HINITIAL TEMPERATURE .................,F10.1,10H  DEG.F   )",
           res.DEPTH, res.PINIT, res.TINIT);
  // HNET is the whole pay and HBURN one zone's share: 320 ft in three zones prints as 320.0 and
  // 106.7.
  w.write(out,
           "(3X,37HFORMATION NET THICKNESS (PAY) .......,F10.1,10H  FEET    /"
           "3X,37HBURN ZONE THICKNESS (PAY) ...........,F10.1,10H  FEET    /"
           "3X,37HFORMATION PERMEABILITY ..............,F10.1,6H  MD  /"
           "3X,37HFORMATION POROSITY ..................,F10.4,10H  FRACTION)",
           HNET, res.HBURN, res.PERM, res.PORO);
  w.write(out, "(/2X,18HINITIAL CONDITIONS/2X,18(1H-))");
  // SGI prints as zero after CHEKR, whatever the deck gave.
  w.write(out,
           "(3X,37HINITIAL OIL SATURATION ..............,F10.4,10H  FRACTION/"
           "3X,37HINITIAL GAS SATURATION ..............,F10.4,10H  FRACTION/"
           "3X,37HINITIAL WATER SATURATION ............,F10.4,10H  FRACTION/"
           "3X,37HOIL GRAVITY .........................,F10.2,10H  DEG.API /"
           "3X,37HDEAD OIL VISCOSITY ..................,F10.2,6H  CP  /"
           "3X,37HOIL FORMATION VOLUME FACTOR .........,F10.4,10H  RB/STB  /"
           "3X,37HWATER FORMATION VOLUME FACTOR .......,F10.4,10H  RB/STB  /)",
           res.SOI, res.SGI, res.SWI, fluid.APIGRV, res.VISDO, res.BOI, res.BWI);
  // PVBZ and OOIPTZ are already in millions of barrels. NBZ is an integer and is converted to suit
  // its F10.1 field, so three zones print as 3.0.
  w.write(out,
           "(3X,37HTOTAL DEVELOPED AREA ................,F10.2,10H  ACRES   /"
           "3X,37HNO. OF PRODUCING WELLS ..............,F10.2,10H  WELLSP  /"
           "3X,37HTOTAL INITIAL OIL IN PLACE/BURN ZONE.,F10.1,10H  MM.STB  /"
           "3X,37HINITIAL PORE VOLUME/BURN ZONE .......,F10.1,10H  MM.RES.B/"
           "3X,37HNO. BURN ZONES ......................,F10.1)",
           res.DEVARE, res.WELLS, res.OOIPTZ, res.PVBZ, static_cast<float>(cc.NBZ));
}

}  // namespace pyrald
