/*
 * Draws a case's three plot pages: the series are selected from the economic data once, then each
 * page goes to NEWPLOT in turn.
 */
#include "plot/plotit.h"

#include "plot/newplot.h"
#include "plot/plot_selection.h"

namespace pyrald {

void PLOTIT(Writer& w, int32_t LUPLT, const EconData& econ, int32_t NYEARS) {
  const PlotSelection sel = select_plot_pages(econ, NYEARS);
  for (const PlotPageSeries& p : sel.pages)
    NEWPLOT(w, kYears, LUPLT, sel.NPOINT, kPlotFrames, kPlotFrames, kPlotRows, p.XTITLE, p.YTITLE,
            p.MASK, sel.PTITLE, p.SYMBOL, p.PDATA);
}

}  // namespace pyrald
