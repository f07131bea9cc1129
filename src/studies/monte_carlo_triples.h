// The low / most-likely / high triples of the economic analysis, as a Monte
// Carlo sample draws them by default: the one place that knows how the
// triples are stored and which deck names give them, so that a change of
// their storage is one edit here.
#pragma once
#include <span>
#include <string_view>

#include "records/econ_data.h"
#include "records/extended_precision.h"

namespace pyrald {

struct AnalysisTriple {
  std::string_view name;    // the draw's stream name and samples.csv column
  Yearly EconYearly::*low;  // the yearly arrays the analysis reads (after the
  Yearly EconYearly::*mode; // economic input has built and escalated them)
  Yearly EconYearly::*high;
  // What samples.csv shows of a drawn series: its first year, or its total
  // over the project years divided by 'scale'.
  bool total;
  float scale;
  // The deck inputs (by the first letters of their names) whose own --dist
  // replaces this triple's default draw.
  std::string_view deck_prefix[3];
};

// Every triple whose spread the report's uncertainty formula uses (the gas
// price is left out: the analysis has no gas volume).
std::span<const AnalysisTriple> analysis_triples();

// Whether a --dist on the deck input 'name' replaces t's default draw.
bool replaces_triple(const AnalysisTriple& t, std::string_view name);

// Sets each of the first n years of t to its draw at quantile u: the
// triangular quantile over (min(low, high), mode clamped to that range,
// max(low, high)) of that year, written to all three entries. One quantile
// for all years: the years move together, as the report's formula has them.
void draw_triple(const AnalysisTriple& t, EconYearly& y, int n, ext u);

// What samples.csv shows of t's series (first year, or total / scale).
float triple_figure(const AnalysisTriple& t, const EconYearly& y, int n);

}  // namespace pyrald
