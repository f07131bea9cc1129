/*
 * Ties each uncertain input of the yearly economics to its three arrays through member pointers,
 * so that one loop can draw any of them. draw_triple collapses a triple to the drawn value in all
 * three arrays, and triple_figure then reads the middle one. The draw has to come first: before
 * it, the middle array still holds the most likely values.
 */
#include "studies/monte_carlo_triples.h"

#include <algorithm>

#include "studies/monte_carlo_draws.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

using Y = EconYearly;

const AnalysisTriple kTriples[] = {
    // Project oil: low and high are (1 -+ OILUNC) times the mean, BBL a year.
    {"oil_volume_mbbl", &Y::POILL, &Y::POILM, &Y::POILH, true, 1000.0f, {}},
    // The oil price: low and high are always 0.8 and 1.2 times the most likely.
    {"oil_price_usd_bbl", &Y::OILPL, &Y::OILPM, &Y::OILPH, false, 1.0f, {"OILPL", "OILPM", "OILPH"}},
    {"fixed_cost_mmusd", &Y::FOPCL, &Y::FOPCM, &Y::FOPCH, true, 1e6f, {"FOPCL", "FOPCM", "FOPCH"}},
    {"variable_cost_usd_bbl", &Y::VOPCL, &Y::VOPCM, &Y::VOPCH, false, 1.0f, {"VOPCL", "VOPCM", "VOPCH"}},
    {"driver_cost_usd_kwh", &Y::ELECL, &Y::ELECM, &Y::ELECH, false, 1.0f, {"ELECL", "ELECM", "ELECH"}},
    {"tangible_capital_mmusd", &Y::TANJL, &Y::TANJM, &Y::TANJH, true, 1e6f, {"TANPL", "TANPM", "TANPH"}},
    {"intangible_capital_mmusd", &Y::ITNJL, &Y::ITNJM, &Y::ITNJH, true, 1e6f, {"ITNPL", "ITNPM", "ITNPH"}},
};

}  // namespace

std::span<const AnalysisTriple> analysis_triples() { return kTriples; }

// Empty entries are skipped, so the oil volume, which lists no deck input, keeps its default draw
// whatever the name.
bool replaces_triple(const AnalysisTriple& t, std::string_view name) {
  for (std::string_view p : t.deck_prefix)
    if (!p.empty() && name == p) return true;
  return false;
}

void draw_triple(const AnalysisTriple& t, EconYearly& y, int n, ext u) {
  float* L = y.*t.low;
  float* M = y.*t.mode;
  float* H = y.*t.high;
  for (int k = 0; k < n; ++k) {
    // std::clamp needs lo <= hi, and a triple may be stored in falling order. With low 12, high 8
    // and mode 15 the draw is over 8 to 12 with its mode at 12.
    const float lo = std::min(L[k], H[k]), hi = std::max(L[k], H[k]);
    const float mode = std::clamp(M[k], lo, hi);
    const float v = triangular_quantile(u, lo, mode, hi);
    // The spread is overwritten, so another draw needs the yearly arrays restored first.
    L[k] = M[k] = H[k] = v;
  }
}

// Three years of 50,000 BBL with scale 1000 give 150. A total over no years is 0, but a first-year
// figure reads M[0] whatever n is.
float triple_figure(const AnalysisTriple& t, const EconYearly& y, int n) {
  const float* M = y.*t.mode;
  if (!t.total) return M[0];
  ext sum = 0;
  for (int k = 0; k < n; ++k) sum += M[k];
  return sum / t.scale;
}

}  // namespace pyrald
