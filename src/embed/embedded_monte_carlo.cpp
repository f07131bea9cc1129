#include "embed/embedded_monte_carlo.h"

#include <new>
#include <stdexcept>

#include "run/case_loop.h"
#include "embed/embedded_failure.h"
#include "run/exit_status.h"
#include "studies/monte_carlo.h"
#include "studies/monte_carlo_shards.h"
#include "studies/sweep_shards.h"
#include "studies/monte_carlo_files.h"
#include "export/monte_carlo_export.h"
#include "io/output_files.h"

namespace pyrald {

EmbeddedOutcome monte_carlo_embedded(const MonteCarloRequest& request, const std::string& dir, std::string* part,
                                     bool force) {
  EmbeddedOutcome out;
  MonteCarloPlan plan;
  std::string error;
  if (!make_monte_carlo_plan(request.samples, request.seed, request.dists, plan, error)) {
    out.status = kExitFatal;
    out.error = "pyrald: " + error + "\n";
    return out;
  }
  plan.jobs = request.jobs;
  DeckWarnings warnings;
  OutputFiles outputs;
  outputs.replace(force);
  // The warnings stand before a fatal error only.
  embedded_reporting(
      out,
      [&] {
        outputs.protect(request.deck);
        if (part) {
          const SweepTaskRange range = shard_range(static_cast<std::size_t>(plan.samples), request.shard);
          plan.first_sample = static_cast<long long>(range.first);
          plan.end_sample = static_cast<long long>(range.end);
          MonteCarloPartSink sink(request.shard, range, plan.samples);
          run_monte_carlo(request.deck, plan, sink, warnings);
          *part = sink.text();
          return;
        }
        check_monte_carlo_directory(outputs, dir);
        MonteCarloFiles files(outputs, dir);
        outputs.begin_run();
        const long cases = run_monte_carlo(request.deck, plan, files, warnings);
        files.close();
        outputs.finish();
        out.message = monte_carlo_done_line(cases, plan.samples, files.samples_written(), files.negative_dcf(), dir);
      },
      [&](bool fatal) {
        if (fatal) out.warnings = warnings.text(request.deck);
      });
  if (out.status != kExitNormal) {
    end_outputs_after_failure(outputs, out);
    return out;
  }
  out.warnings = warnings.text(request.deck);
  out.status = warnings.any() ? kExitWarning : kExitNormal;
  return out;
}

EmbeddedOutcome merge_monte_carlo_embedded(const std::vector<std::pair<std::string, std::string>>& parts,
                                           const std::string& dir, bool force) {
  EmbeddedOutcome out;
  OutputFiles outputs;
  outputs.replace(force);
  embedded_reporting(
      out,
      [&] {
        check_monte_carlo_parts(parts);
        check_monte_carlo_directory(outputs, dir);
        MonteCarloFiles files(outputs, dir);
        outputs.begin_run();
        const MergedMonteCarlo merged = replay_monte_carlo_parts(parts, files);
        files.close();
        outputs.finish();
        out.message =
            monte_carlo_done_line(merged.cases, merged.samples, files.samples_written(), files.negative_dcf(), dir);
      },
      [](bool) {});
  if (out.status != kExitNormal) end_outputs_after_failure(outputs, out);
  return out;
}

}  // namespace pyrald
