/*
 * Reads the controls and then five reservoir records from the case's scratch unit, has CHEKR check
 * and complete them, and prints the summary. The calls given input_override sit between these
 * steps, so their order matters. IERR carries the outcome and must be 0 on entry, as neither INPUT
 * nor CHEKR clears it.
 */
#include "reservoir/reservoir_input.h"

#include <string>

#include "records/run_state.h"
#include "io/fatal.h"
#include "io/reader.h"
#include "records/deck_record_read.h"
#include "reservoir/checks.h"
#include "reservoir/input_summary.h"

namespace pyrald {

namespace {

// The plot file is opened once per run, by the first case that asks for plots;
// later plotting cases write to the same file.
void open_plot_file_if_first(RunState& st) {
  if (st.units.plot || st.cc.IECON != 2) return;
  std::string name;
  if (st.plot_path_arg) {
    name = *st.plot_path_arg;
  } else {
    st.write(kConsoleOut, "(A)", "PLEASE ENTER THE NAME FOR THE PLOT OUTPUT FILE");
    if (!read_name(st.units.in(kConsoleIn), name))
      fail("console input", 0, "end of input at the plot file prompt");
  }
  st.units.plot = OutputUnit::create_new(st.units.files, name, false, "plot file");
  st.PLTNAM = name;
}

}  // namespace

void INPUT(RunState& st) {
  CaseControl& cc = st.cc;
  ReservoirData& res = st.res;
  FluidProperties& fluid = st.fluid;
  InputUnit& in = st.units.in(cc.LUSCR);

  read_record(in, DeckRecord::Controls, st);
  tell_read(st.input_override, DeckRecord::Controls);
  for (const FieldDecl& f : deck_record(DeckRecord::Controls).fields) {
    // The cast holds only while all fields of the Controls record are 32-bit integers.
    int32_t& v = *static_cast<int32_t*>(f.where(st));
    if (f.check == Check::Clamp && v <= 0) v = 0;
  }

  // Tests IECON, so it has to follow the reading of the controls.
  open_plot_file_if_first(st);

  for (DeckRecord id : {DeckRecord::Depth, DeckRecord::Thickness, DeckRecord::Saturation, DeckRecord::Fluid,
                        DeckRecord::Development}) {
    read_record(in, id, st);
    after_read(st.input_override, id);
  }

  CHEKR(st.writer, cc, res, fluid, st.HNET, in.check_log());
  after_checks(st.input_override, false);
  tell_checked(st.input_override, false);
  OUT1(st.writer, cc, res, fluid, st.HNET);

  if (cc.IERR <= 0) return;
  // The code is printed before IERR is reduced to 1. CHEKR keeps the last code it notes, so 3
  // followed by 5 prints 5.
  st.write(cc.LUOUT,
           "(1H0,46H   ***** REQUIRED INPUT PARAMETER(S) NOT FOUND,"
           "/41H   ***** PREDICTION RUN TERMINATED, IERR=,I8)",
           cc.IERR);
  cc.IERR = 1;
}

}  // namespace pyrald
