/*
 * Runs a Monte Carlo study for an embedding program, either whole, into a directory, or as one
 * shard whose bytes go to the caller's string. The plan is made first, and a plan that does not
 * read is refused before any output is set up. The run then goes through embedded_call, which
 * turns exceptions into the outcome. Deck warnings gather in an object outside the body, so they
 * survive a failure.
 */
#include "embed/embedded_monte_carlo.h"

#include "embed/embedded_failure.h"
#include "embed/embedded_merge.h"
#include "run/run_facts.h"
#include "studies/monte_carlo.h"
#include "studies/monte_carlo_files.h"
#include "studies/monte_carlo_shards.h"
#include "studies/study_identity.h"
#include "export/monte_carlo_export.h"
#include "io/output_files.h"

namespace pyrald {

EmbeddedOutcome monte_carlo_embedded(const MonteCarloRequest& request, const std::string& dir, std::string* part,
                                     bool force) {
  MonteCarloPlan plan;
  std::string error;
  // Correlations are added only to a plan that was made; either step leaves its message in error.
  if (!make_monte_carlo_plan(request.samples, request.seed, request.dists, plan, error) ||
      !add_correlations(request.correlations, plan, error))
    return refused(error);
  plan.jobs = request.jobs;
  EmbeddedOutcome out;
  DeckWarnings warnings;
  OutputFiles outputs;
  outputs.replace(force);
  embedded_call(
      out, outputs,
      [&] {
        outputs.protect(request.deck);
        if (part) {
          const SweepTaskRange range = shard_range(static_cast<std::size_t>(plan.samples), request.shard);
          // Only the range of samples narrows to the shard; plan.samples keeps the size of the
          // whole study.
          plan.first_sample = static_cast<long long>(range.first);
          plan.end_sample = static_cast<long long>(range.end);
          MonteCarloPartSink sink(
              request.shard, range, plan.samples,
              monte_carlo_identity(deck_digest_of_file(request.deck), plan.samples, request.seed, request.dists,
                                   request.correlations));
          run_monte_carlo(request.deck, plan, sink, warnings);
          *part = sink.text();
          // Leaving here means that a part run checks no directory and adds no manifest, and dir
          // goes unused.
          return;
        }
        check_monte_carlo_directory(outputs, dir);
        RunOptions asked;
        asked.monte_carlo_dir = dir;
        asked.samples = static_cast<std::uint64_t>(request.samples);
        asked.seed = request.seed;
        asked.dists = request.dists;
        asked.correlations = request.correlations;
        asked.jobs = request.jobs;
        asked.force = force;
        outputs.add_manifest(dir);
        outputs.manifest_facts() = run_facts(asked, request.deck);
        MonteCarloFiles files(outputs, dir);
        outputs.begin_run();
        const long cases = run_monte_carlo(request.deck, plan, files, warnings);
        // The tables must be closed before finish, which gives the exports their final names.
        files.close();
        outputs.finish();
        out.message = monte_carlo_done_line(cases, plan.samples, files.samples_written(), files.negative_dcf(), dir);
      },
      // The warnings stand before a fatal error only.
      [&](bool fatal) {
        // A stop request counts as fatal here too; an internal error or lack of memory does not.
        if (fatal) out.warnings = warnings.text(request.deck);
      });
  // Does nothing after a failure, so the warnings set above stay as they are.
  end_with_warnings(out, warnings, request.deck);
  return out;
}

EmbeddedOutcome merge_monte_carlo_embedded(const std::vector<std::pair<std::string, std::string>>& parts,
                                           const std::string& dir, bool force) {
  return merge_parts_embedded(*monte_carlo_merge(), parts, dir, force);
}

}  // namespace pyrald
