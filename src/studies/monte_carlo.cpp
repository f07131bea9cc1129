#include "studies/monte_carlo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "studies/case_replay.h"
#include "run/case_loop.h"
#include "run/exit_status.h"
#include "studies/monte_carlo_triples.h"
#include "studies/rank_correlation.h"
#include "run/progress.h"
#include "run/run_failure.h"
#include "studies/worker_pool.h"
#include "export/case_columns.h"
#include "io/fatal.h"
#include "io/stop_signal.h"
#include "records/keyword_deck.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

constexpr float kNotDrawn = std::numeric_limits<float>::quiet_NaN();

// One case with economics as the base run met it.
struct CaseSetup : CaseStart {
  MonteCarloCase info;
  // --correlate: every sample's draw of each correlated input (in the
  // plan's order of them: a triple's uniform number, a --dist input's
  // value), drawn and put in order before any sample runs.
  std::vector<std::vector<ext>> correlated;
};

bool is_reservoir_record(DeckRecord r) {
  return r == DeckRecord::Depth || r == DeckRecord::Thickness || r == DeckRecord::Saturation ||
         r == DeckRecord::Fluid || r == DeckRecord::Development;
}

void run_base(const std::string& deck, std::vector<CaseSetup>& setups, DeckWarnings& warnings) {
  auto st = std::make_unique<RunState>();
  give_silent_units(*st);
  st->units.deck = open_deck_unit(deck);
  st->units.scratch = ScratchFile::create();
  CarriedRecords before = carried(*st);
  run_cases(*st, warnings, [&](const CaseIdentity& id, const RunState&) {
    if (id.economics) {
      CaseSetup setup;
      keep_case_start(setup, st->units.scratch, before);
      setup.info.number = id.number;
      setup.info.title = std::string(case_title(id));
      setup.info.base = outcome_of(id, *st);
      setup.info.base_dcf_sd = st->er.r.DCFSD;
      setups.push_back(std::move(setup));
    }
    before = carried(*st);
  });
  st->units.scratch.close();
  st->units.deck->close();
}

// Every record of a case right after its pattern part: where a sample whose
// draws are all economic starts over.
struct PatternSnapshot {
  const CaseSetup* setup = nullptr;
  CaseControl cc;
  ReservoirData res;
  FluidProperties fluid;
  float HNET = 0;
  PatternScalars pat;
  Schedule sched;
  EconData econ;
  EconResults er;
  EconInputCarry ecin;
  std::string econ_records;  // from the economic title on
  long econ_origin = 0;
  // Without --dist inputs, the economic input comes out the same in every
  // sample: the data as the analysis finds it, where such a sample starts.
  bool has_analysis = false;
  EconData econ_input;
  EconResults er_input;
  CostLevelFactors factors;
};

// One thread's records, reused from sample to sample.
class SampleJob {
 public:
  explicit SampleJob(const MonteCarloPlan& plan)
      : plan_(plan), st_(std::make_unique<RunState>()), snap_(std::make_unique<PatternSnapshot>()) {
    give_silent_units(*st_);
    const std::size_t triples = analysis_triples().size();
    for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
      const DrawnInput& d = plan.inputs[j];
      correlated_place_.push_back(place_of(plan, triples + j));
      ov_.changes.push_back({d.input->record, deck_input_field(*d.input, d.entry, *st_), 0.0f});
      streams_.push_back(stream_of(d.label));
      whole_case_ = whole_case_ || is_reservoir_record(d.input->record);
    }
    for (const AnalysisTriple& t : analysis_triples()) {
      bool replaced = false;
      for (const DrawnInput& d : plan.inputs) replaced = replaced || replaces_triple(t, d.input->name);
      triples_.push_back({&t, replaced, stream_of(t.name), place_of(plan, triples_.size())});
    }
  }

  // The sample's drawn inputs (triples first, then --dist) go to 'inputs'.
  SweepOutcome run(const CaseSetup& setup, long long sample, float* inputs) {
    RunState& st = *st_;
    DrawKey key{plan_.seed, static_cast<uint64_t>(setup.info.number), static_cast<uint64_t>(sample), 0};
    float* drawn = inputs + triples_.size();
    for (std::size_t j = 0; j < plan_.inputs.size(); ++j) {
      key.stream = streams_[j];
      const std::ptrdiff_t place = correlated_place_[j];
      drawn[j] = place >= 0 ? static_cast<float>(
                                  setup.correlated[static_cast<std::size_t>(place)][static_cast<std::size_t>(sample)])
                            : draw(plan_.inputs[j].dist, key);
      ov_.changes[j].value = drawn[j];
    }
    CaseIdentity id;
    id.number = setup.info.number;
    auto draw_triples = [&](RunState& s, const CostLevelFactors&) {
      const int n = year_count(s.econ.s.NYRS);
      for (std::size_t i = 0; i < triples_.size(); ++i) {
        const TripleDraw& t = triples_[i];
        if (t.replaced) {
          inputs[i] = kNotDrawn;
          continue;
        }
        key.stream = t.stream;
        const ext u =
            t.place >= 0 ? setup.correlated[static_cast<std::size_t>(t.place)][static_cast<std::size_t>(sample)]
                         : uniform01(key, 0);
        draw_triple(*t.triple, s.econ.y, n, u);
        inputs[i] = triple_figure(*t.triple, s.econ.y, n);
      }
    };
    if (whole_case_) {
      start_case(setup, setup.records, setup.first_record);
      restore(st, setup.before);
      st.input_override = &ov_;
      run_case_pattern(st, id);
    } else if (plan_.inputs.empty()) {
      const PatternSnapshot& s = load_snapshot(setup);
      if (s.has_analysis) {
        st.econ = s.econ_input;
        st.er = s.er_input;
        draw_triples(st, s.factors);
        analyse_case_economics(st, s.factors);
        id.economics = true;
        return outcome_of(id, st);
      }
    } else {
      load_snapshot(setup);
      st.input_override = &ov_;
    }
    if (st.cc.IECON > 0) run_case_analysis(st, id, draw_triples);
    st.input_override = nullptr;
    return outcome_of(id, st);
  }

 private:
  struct TripleDraw {
    const AnalysisTriple* triple;
    bool replaced;
    uint64_t stream;
    std::ptrdiff_t place;  // in plan.correlated; -1: drawn alone
  };

  static std::ptrdiff_t place_of(const MonteCarloPlan& plan, std::size_t input) {
    const auto at = std::find(plan.correlated.begin(), plan.correlated.end(), input);
    return at == plan.correlated.end() ? -1 : at - plan.correlated.begin();
  }

  void start_case(const CaseSetup& setup, const std::string& records, long origin) {
    st_->units.scratch.in = InputUnit::from_string(setup.deck_name, records);
    st_->units.scratch.in->set_origin(setup.deck_name, origin);
  }

  // The case's pattern part runs once per thread and case; each sample then
  // starts from a copy of its records.
  const PatternSnapshot& load_snapshot(const CaseSetup& setup) {
    RunState& st = *st_;
    PatternSnapshot& s = *snap_;
    if (s.setup != &setup) {
      start_case(setup, setup.records, setup.first_record);
      restore(st, setup.before);
      st.input_override = nullptr;
      CaseIdentity id;
      run_case_pattern(st, id);
      const long used = st.units.scratch.in->record_number();
      std::size_t at = 0;
      for (long r = 0; r < used && at != std::string::npos; ++r) {
        at = setup.records.find('\n', at);
        if (at != std::string::npos) ++at;
      }
      s.econ_records = at == std::string::npos ? std::string() : setup.records.substr(at);
      s.econ_origin = setup.first_record + used;
      s.cc = st.cc, s.res = st.res, s.fluid = st.fluid, s.HNET = st.HNET, s.pat = st.pat;
      s.sched = st.sched, s.econ = st.econ, s.er = st.er, s.ecin = st.ecin;
      s.has_analysis = false;
      if (plan_.inputs.empty() && st.cc.IECON > 0) {
        // The economic input once, kept as the analysis would find it.
        start_case(setup, s.econ_records, s.econ_origin);
        run_case_analysis(st, id, [&s](RunState& r, const CostLevelFactors& f) {
          s.econ_input = r.econ;
          s.er_input = r.er;
          s.factors = f;
          s.has_analysis = true;
        });
      }
      s.setup = &setup;
    }
    st.cc = s.cc, st.res = s.res, st.fluid = s.fluid, st.HNET = s.HNET, st.pat = s.pat;
    st.sched = s.sched, st.econ = s.econ, st.er = s.er, st.ecin = s.ecin;
    start_case(setup, s.econ_records, s.econ_origin);
    return s;
  }

  const MonteCarloPlan& plan_;
  std::unique_ptr<RunState> st_;
  std::unique_ptr<PatternSnapshot> snap_;
  InputOverride ov_;
  std::vector<uint64_t> streams_;
  std::vector<std::ptrdiff_t> correlated_place_;  // of each --dist input in plan.correlated; -1: drawn alone
  std::vector<TripleDraw> triples_;
  bool whole_case_ = false;
};

// A run of consecutive samples of one case, and what they gave.
struct Chunk {
  std::size_t setup = 0;
  long long begin = 0, end = 0;
  std::vector<float> inputs;  // (end - begin) rows of the input columns
  std::vector<SweepOutcome> outcomes;
};

constexpr long long kChunkSamples = 256;

unsigned job_count(int jobs) {
  unsigned n = jobs > 0 ? static_cast<unsigned>(jobs) : std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// Runs the chunks on 'jobs' threads, each chunk into its own place; the
// first failure (in chunk order) is thrown after every thread has stopped.
// A worker out of memory leaves its chunk and stops; the calling thread runs
// such chunks once the workers are done, and those no worker reached.
void run_chunks(std::vector<Chunk>& chunks, const std::vector<CaseSetup>& setups, const MonteCarloPlan& plan,
                std::size_t columns, std::vector<std::unique_ptr<SampleJob>>& jobs) {
  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::vector<std::pair<std::size_t, std::exception_ptr>> failures(jobs.size(), {kNone, nullptr});
  std::vector<std::size_t> left(jobs.size(), kNone);  // a chunk a worker had no memory for
  auto run_chunk = [&](std::size_t c, std::unique_ptr<SampleJob>& job) {
    return worker_failure([&] {
      Chunk& k = chunks[c];
      const std::size_t n = static_cast<std::size_t>(k.end - k.begin);
      k.inputs.assign(n * columns, 0.0f);
      k.outcomes.assign(n, {});
      if (!job) job = std::make_unique<SampleJob>(plan);
      for (std::size_t i = 0; i < n; ++i) {
        const long long sample = k.begin + static_cast<long long>(i);
        k.outcomes[i] = job->run(setups[k.setup], sample, &k.inputs[i * columns]);
        if (plan.after_sample) plan.after_sample(setups[k.setup].info.number, sample);
      }
    });
  };
  auto work_on = [&](std::size_t w, bool on_worker) {
    for (std::size_t c; !stop && stop_signal() == 0 && (c = next.fetch_add(1)) < chunks.size();) {
      if (std::exception_ptr error = run_chunk(c, jobs[w])) {
        if (on_worker && is_out_of_memory(error)) {
          jobs[w].reset();
          left[w] = c;
          return;
        }
        failures[w] = {c, error};
        stop = true;
        return;
      }
    }
  };
  // A thread the system cannot create (a process limit) leaves its share to
  // the others; with none, the calling thread runs every chunk.
  const std::size_t threads = std::min(jobs.size(), chunks.size());
  WorkerPool pool(threads > 1 ? static_cast<unsigned>(threads) : 0u, [&](std::size_t w) { work_on(w, true); });
  if (pool.empty()) work_on(0, false);
  pool.join();
  if (std::find_if(left.begin(), left.end(), [&](std::size_t c) { return c != kNone; }) != left.end()) {
    // The memory of every worker's records is free for the one thread left.
    for (std::size_t w = 1; w < jobs.size(); ++w) jobs[w].reset();
    for (std::size_t c : left) {
      if (c == kNone || stop || stop_signal() != 0) continue;
      if (std::exception_ptr error = run_chunk(c, jobs[0])) {
        failures[0] = {c, error};
        stop = true;
      }
    }
    work_on(0, false);
  }
  const auto first = std::min_element(failures.begin(), failures.end(),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
  if (first->second) std::rethrow_exception(first->second);
}

std::string samples_progress(long long done, long long total, std::chrono::steady_clock::duration elapsed) {
  const long long t = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  return std::to_string(done) + " of " + std::to_string(total) + " samples done, " + std::to_string(t / 60) +
         ":" + (t % 60 < 10 ? "0" : "") + std::to_string(t % 60);
}

// The samples of each case run: first to end - 1.
struct SampleSpan {
  long long first = 0, end = 0;
};

// The rows of one wave go to the sink on a thread of their own while the
// next wave is sampled; the sink sees one wave at a time, in order.
class WaveEmitter {
 public:
  WaveEmitter(const std::vector<CaseSetup>& setups, MonteCarloSink& sink, std::size_t columns, SampleSpan samples)
      : setups_(setups), sink_(sink), columns_(columns), samples_(samples) {}
  ~WaveEmitter() { wait(); }

  // Hands the wave on, on a thread of its own when one can be had.
  void start(std::vector<Chunk> wave) {
    wave_ = std::move(wave);
    try {
      const StopSignalsHeldOff held_off;  // the calling thread takes them
      thread_ = std::thread([this] { emit(); });
    } catch (const std::system_error&) {
      emit();  // no thread to be had: the rows go out before the next wave
    }
  }

  // Waits for the wave being handed on; throws what stopped it. Returns the
  // samples it held.
  long long finish() {
    wait();
    long long samples = 0;
    for (const Chunk& k : wave_) samples += k.end - k.begin;
    wave_.clear();
    if (error_) std::rethrow_exception(error_);
    return samples;
  }

  void wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  void emit() {
    try {
      for (const Chunk& k : wave_) {
        const MonteCarloCase& info = setups_[k.setup].info;
        if (k.begin == samples_.first) sink_.start_case(info);
        for (long long s = k.begin; s < k.end; ++s) {
          const std::size_t i = static_cast<std::size_t>(s - k.begin);
          sink_.sample(info, s, std::span<const float>(&k.inputs[i * columns_], columns_), k.outcomes[i]);
        }
        if (k.end >= samples_.end) sink_.end_case(info);
      }
    } catch (...) {
      error_ = std::current_exception();
    }
  }

  const std::vector<CaseSetup>& setups_;
  MonteCarloSink& sink_;
  std::size_t columns_;
  SampleSpan samples_;
  std::vector<Chunk> wave_;
  std::thread thread_;
  std::exception_ptr error_;
};

// The next wave: up to 'size' chunks of kChunkSamples, going on from case c
// at sample 'at' (both moved past the wave).
std::vector<Chunk> next_wave(std::size_t size, std::size_t cases, SampleSpan samples, std::size_t& c,
                             long long& at) {
  std::vector<Chunk> chunks;
  while (chunks.size() < size && c < cases) {
    Chunk k;
    k.setup = c;
    k.begin = at;
    k.end = std::min(samples.end, at + kChunkSamples);
    chunks.push_back(std::move(k));
    at = chunks.back().end;
    if (at >= samples.end) ++c, at = samples.first;
  }
  return chunks;
}

// Every sample's value of each correlated input of the case, drawn as an
// input drawn alone is (so that each keeps its values), then put in the order
// Iman-Conover gives; and the rank correlations they reach. Over all the
// samples of the case, whatever part of them this run does: every part
// computes the same order.
void correlate_case(CaseSetup& setup, const MonteCarloPlan& plan) {
  const std::size_t n = static_cast<std::size_t>(plan.samples), k = plan.correlated.size();
  const uint64_t number = static_cast<uint64_t>(setup.info.number);
  const std::vector<std::string> names = monte_carlo_input_names(plan);
  const std::size_t triples = analysis_triples().size();
  std::vector<std::vector<ext>> columns(k, std::vector<ext>(n));
  std::vector<std::vector<uint64_t>> keys(k, std::vector<uint64_t>(n));
  for (std::size_t i = 0; i < k; ++i) {
    // A triple's uniform number (its values rise with it) or a --dist input's value.
    const std::size_t input = plan.correlated[i];
    const DrawnInput* d = input >= triples ? &plan.inputs[input - triples] : nullptr;
    DrawKey key{plan.seed, number, 0, stream_of(names[input])};
    const uint64_t order_stream = stream_of("--correlate " + names[input]);
    for (std::size_t s = 0; s < n; ++s) {
      key.sample = s;
      columns[i][s] = d ? static_cast<ext>(draw(d->dist, key)) : uniform01(key, 0);
      keys[i][s] = splitmix64(splitmix64(splitmix64(splitmix64(plan.seed) ^ number) ^ s) ^ order_stream);
    }
  }
  iman_conover(columns, plan.target, keys);
  for (const CorrelatedPair& p : plan.correlations) {
    auto column = [&](std::size_t input) -> const std::vector<ext>& {
      return columns[static_cast<std::size_t>(
          std::find(plan.correlated.begin(), plan.correlated.end(), input) - plan.correlated.begin())];
    };
    setup.info.correlations.push_back({names[p.a], names[p.b], p.rho,
                                       static_cast<float>(spearman(column(p.a), column(p.b)))});
  }
  setup.correlated = std::move(columns);
}

}  // namespace

std::vector<std::string> monte_carlo_input_names(const MonteCarloPlan& plan) {
  std::vector<std::string> names;
  for (const AnalysisTriple& t : analysis_triples()) names.emplace_back(t.name);
  for (const DrawnInput& d : plan.inputs) names.push_back(d.label);
  return names;
}

long run_monte_carlo(const std::string& deck, const MonteCarloPlan& plan, MonteCarloSink& sink,
                     DeckWarnings& warnings) {
  std::vector<CaseSetup> setups;
  run_base(deck, setups, warnings);
  if (!plan.correlations.empty())
    for (CaseSetup& setup : setups) correlate_case(setup, plan);
  const std::vector<std::string> names = monte_carlo_input_names(plan);
  sink.start(names);
  SampleSpan samples;
  samples.first = std::max(0LL, plan.first_sample);
  samples.end = plan.end_sample < 0 ? plan.samples : std::min(plan.end_sample, plan.samples);
  const long long per_case = std::max(0LL, samples.end - samples.first);
  const long long total = per_case * static_cast<long long>(setups.size());

  const unsigned threads = job_count(plan.jobs);
  std::vector<std::unique_ptr<SampleJob>> jobs(threads);
  // A wave of chunks at a time: its rows are handed to the sink in order
  // before the next wave runs, so memory stays the same for any N.
  const std::size_t wave = static_cast<std::size_t>(threads) * 8;
  std::unique_ptr<ProgressLine> progress;
  if (plan.progress) progress = std::make_unique<ProgressLine>(stderr, 0);
  const auto started = std::chrono::steady_clock::now();
  long long done = 0;
  WaveEmitter emitter(setups, sink, names.size(), samples);
  std::size_t c = 0;
  long long at = samples.first;
  try {
    while (c < setups.size() && per_case > 0) {
      std::vector<Chunk> chunks = next_wave(wave, setups.size(), samples, c, at);
      run_chunks(chunks, setups, plan, names.size(), jobs);
      done += emitter.finish();
      // A stop signal keeps every row written so far; this wave's go.
      stop_if_signalled("during the Monte Carlo run, after " + std::to_string(done) + " of " +
                        std::to_string(total) + " samples");
      emitter.start(std::move(chunks));
      if (progress) {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (progress->due(elapsed)) progress->draw_text(samples_progress(done, total, elapsed), elapsed);
      }
    }
    done += emitter.finish();
  } catch (...) {
    emitter.wait();
    if (progress) progress->clear();
    throw;
  }
  if (progress) progress->clear();
  return per_case > 0 ? static_cast<long>(setups.size()) : 0;
}

}  // namespace pyrald
