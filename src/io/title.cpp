// The banner's layout text has copies in the cross-checks: tools/econ_pages.py
// (BANNER) and tools/econ_input_reference.f90 (banner); change them together.
#include "io/title.h"

namespace pyrald {

void TITLE(Writer& writer, int32_t unit, const char (&title)[80]) {
  writer.write(unit,
               "(1H1/2X,42H******************************************/2X,42H*                                        */2X,42H*      QUORVEL                           */2X,42H*  PYRALD                                */2X,42H*        (PYRALD - RELEASE 1.4.0)        */2X,42H*           ( APRIL ,1985 )              */2X,42H******************************************/)");
  writer.write(unit, "(1X,20A4)", words(title));
}

}  // namespace pyrald
