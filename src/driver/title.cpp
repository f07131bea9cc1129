/*
 * Sends the fixed banner and then the title to unit st.cc.LUOUT, as two formatted writes.
 */
#include "driver/title.h"

namespace pyrald {

void TITLE(RunState& st, const char (&title)[80]) {
  st.write(st.cc.LUOUT,
           "(1H1/2X,42H******************************************/2X,42H*                                        */2X,42H*      QUORVEL                           */2X,42H*  PYRALD                                */2X,42H*        (PYRALD - RELEASE 1.4.0)        */2X,42H*           ( APRIL ,1985 )              */2X,42H******************************************/)");
  // 20A4 prints the 80 characters as twenty groups of four.
  st.write(st.cc.LUOUT, "(1X,20A4)", words(title));
}

}  // namespace pyrald
