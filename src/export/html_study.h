// The sections of the study pages (export/html_study_page.h): for a sweep,
// per case a table per varied input with the figures of each run beside the
// base run's, and its spider and tornado charts; for a Monte Carlo run, per
// case the statistics of every outcome over the samples, and its S-curve and
// histogram of the mean discounted cash flow.
#pragma once
#include <string>
#include <vector>

#include "export/monte_carlo_export.h"
#include "export/sweep_results.h"
#include "io/output_files.h"

namespace pyrald {

// The sweep's page, written once every run is done.
void write_sweep_html(OutputFiles& files, const std::string& dir, const std::string& deck,
                      const SweepResults& results, FlowTiming timing);
std::string sweep_html_section(const SweepCase& c, FlowTiming timing);

// A Monte Carlo run's summary headings, a case's row and its section.
std::vector<std::string> monte_carlo_html_headings(FlowTiming timing);
std::string monte_carlo_html_row(const MonteCarloCase& c, const MonteCarloCaseSummary& s,
                                 const std::vector<MonteCarloOutcome>& outcomes);
std::string monte_carlo_html_section(const MonteCarloCase& c, const MonteCarloCaseSummary& s,
                                     const std::vector<MonteCarloOutcome>& outcomes);
// The line under the page's heading.
std::string monte_carlo_html_sub(long cases, long long samples);

}  // namespace pyrald
