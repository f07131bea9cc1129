// The options of a Monte Carlo run: --samples, --seed and every --dist.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "studies/monte_carlo.h"
#include "studies/monte_carlo_triples.h"
#include "studies/rank_correlation.h"
#include "studies/sweep_plan.h"
#include "run/whole_numbers.h"
#include "records/extended_precision.h"

namespace pyrald {
namespace {

// One row of the table parse_dist searches: the name as matched, the count of parameters it
// demands, and the form quoted back when the count or the values are wrong.
struct KindName {
  std::string_view name;
  Distribution::Kind kind;
  int parameters;
  std::string_view form;
};

// The names stand in lowercase because parse_dist lowers the typed KIND before comparing. A new
// kind needs its own case in parameter_problem too, or its parameters pass with only the finite
// check.
constexpr KindName kKinds[] = {
    {"triangular", Distribution::Kind::Triangular, 3, "triangular(lo,mode,hi)"},
    {"uniform", Distribution::Kind::Uniform, 2, "uniform(a,b)"},
    {"normal", Distribution::Kind::Normal, 2, "normal(mean,sd)"},
    {"lognormal", Distribution::Kind::Lognormal, 2, "lognormal(mean,sd)"},
    {"pert", Distribution::Kind::Pert, 3, "pert(lo,mode,hi)"},
};

// ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Empty when d's parameters make a distribution; otherwise what is wrong.
std::string parameter_problem(const Distribution& d) {
  using K = Distribution::Kind;
  // Tested first because a NaN makes each comparison below false and could pass as valid. A kind
  // of two parameters has p3 at 0, which passes.
  for (float p : {d.p1, d.p2, d.p3})
    if (!std::isfinite(p)) return "the parameters must be finite numbers";
  switch (d.kind) {
    case K::Triangular:
    case K::Pert:
      // Equal values are accepted, so triangular(5,5,5) passes; triangular(1,9,5) fails on the
      // mode, since 9 is above hi.
      if (d.p1 > d.p3) return "lo is above hi";
      if (d.p2 < d.p1 || d.p2 > d.p3) return "mode is not between lo and hi";
      return {};
    case K::Uniform:
      return d.p1 > d.p2 ? "a is above b" : std::string();
    // An sd of exactly 0 is accepted.
    case K::Normal:
      return d.p2 < 0.0f ? "sd is below 0" : std::string();
    case K::Lognormal:
      // Unlike for the normal, the mean matters here: lognormal(0,1) is refused, normal(0,1) is
      // not.
      if (d.p2 < 0.0f) return "sd is below 0";
      return d.p1 > 0.0f ? std::string() : "the mean of a lognormal must be above 0";
  }
  return {};
}

}  // namespace

// Reads one NAME=KIND(...) text. 'out' is emptied at once and its label, input and entry are set
// only when everything has passed, so after a false return it may hold a distribution without an
// input. Each failure leaves a message that starts with the option as given.
bool parse_dist(const std::string& text, DrawnInput& out, std::string& error) {
  out = {};
  const std::string prefix = "--dist " + printable(text) + ": ";
  // The first '=' ends the name; whatever follows belongs to the distribution.
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) {
    error = prefix + "expected NAME=KIND(...)";
    return false;
  }
  SweptInput name;
  if (!parse_input_name(text.substr(0, eq), name, error)) {
    error = prefix + error;
    return false;
  }
  const std::string form = text.substr(eq + 1);
  const std::size_t open = form.find('(');
  // The test for '(' comes first, so back() is reached only when the form holds at least that
  // character.
  if (open == std::string::npos || form.back() != ')') {
    error = prefix + "the distribution is KIND(...), KIND one of triangular, uniform, normal, lognormal, pert";
    return false;
  }
  const std::string kind = lower(form.substr(0, open));
  const KindName* k = nullptr;
  for (const KindName& n : kKinds)
    if (n.name == kind) k = &n;
  if (!k) {
    error = prefix + "'" + printable(form.substr(0, open)) + "' is not a distribution (triangular, uniform, normal, lognormal, pert)";
    return false;
  }
  std::vector<float> p;
  // The text between the first '(' and the closing ')': for "uniform(1,2)" the size is 12 and
  // 'open' is 7, so 12 - 7 - 2 = 3 characters, "1,2".
  const std::string args = form.substr(open + 1, form.size() - open - 2);
  // Each piece between commas goes to the number parser, an empty one too: "1," gives "1" and then
  // "". The loop ends at the piece that no comma follows.
  for (std::size_t at = 0;;) {
    const std::size_t comma = args.find(',', at);
    const std::string one = args.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    float v = 0;
    if (!parse_deck_number(one, v)) {
      error = prefix + "'" + printable(one) + "' is not a number";
      return false;
    }
    p.push_back(v);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  // Must come before p[0] and p[1] are read: each kind in the table takes at least two parameters,
  // so a matching count makes both indexes valid.
  if (static_cast<int>(p.size()) != k->parameters) {
    error = prefix + "expected " + std::string(k->form);
    return false;
  }
  out.dist.kind = k->kind;
  out.dist.p1 = p[0];
  out.dist.p2 = p[1];
  out.dist.p3 = p.size() > 2 ? p[2] : 0.0f;
  if (const std::string problem = parameter_problem(out.dist); !problem.empty()) {
    error = prefix + problem + " in " + std::string(k->form);
    return false;
  }
  out.label = name.label;
  out.input = name.input;
  out.entry = name.entry;
  return true;
}

// Starts from an empty plan and adds the --dist inputs in the order given, an order that later
// fixes their positions for correlations. The correlations are added afterwards by
// add_correlations, which looks names up in plan.inputs. On false the plan may be partly filled.
bool make_monte_carlo_plan(long long samples, uint64_t seed, const std::vector<std::string>& dists,
                           MonteCarloPlan& plan, std::string& error) {
  plan = {};
  if (samples < 1) {
    error = "--samples needs a whole number of at least 1";
    return false;
  }
  plan.samples = samples;
  plan.seed = seed;
  for (const std::string& t : dists) {
    DrawnInput d;
    if (!parse_dist(t, d, error)) return false;
    // Compares the labels that parse_input_name gave, not the typed texts.
    for (const DrawnInput& e : plan.inputs) {
      if (e.label == d.label) {
        error = "--dist " + printable(t) + ": " + d.label + " is given twice";
        return false;
      }
    }
    plan.inputs.push_back(std::move(d));
  }
  return true;
}

namespace {

// Where input 'name' of a --correlate pair stands among the drawn inputs:
// the default triples first (by their samples.csv column, drawn unless a
// --dist replaces them), then the --dist inputs. False with the message.
bool drawn_input_at(const std::string& name, const MonteCarloPlan& plan, const std::string& prefix, std::size_t& at,
                    std::string& error) {
  const auto triples = analysis_triples();
  const auto triple = std::find_if(triples.begin(), triples.end(),
                                   [&](const AnalysisTriple& t) { return t.name == lower(name); });
  if (triple != triples.end()) {
    // A triple that a --dist input replaces is refused here instead of being looked up further,
    // and the message points to the --dist that took its place.
    for (const DrawnInput& d : plan.inputs)
      if (replaces_triple(*triple, d.input->name)) {
        error = prefix + std::string(triple->name) + " is not drawn: --dist " + d.label + " replaces it";
        return false;
      }
    // Replaced triples still count in this numbering, so positions do not shift with the --dist
    // options given.
    at = static_cast<std::size_t>(triple - triples.begin());
    return true;
  }
  SweptInput input;
  if (!parse_input_name(name, input, error)) {
    error = prefix + error + " (nor a column of a drawn triple, such as oil_price_usd_bbl)";
    return false;
  }
  std::size_t k = 0;
  while (k < plan.inputs.size() && plan.inputs[k].label != input.label) ++k;
  if (k == plan.inputs.size()) {
    error = prefix + input.label + " is not a --dist input (a correlation is between drawn inputs)";
    return false;
  }
  // The --dist inputs are numbered after all the triples: with 4 triples, the second --dist input
  // (k = 1) stands at 5.
  at = triples.size() + k;
  return true;
}

// One --correlate NAME,NAME=RHO text added to plan.correlations.
bool add_correlation(const std::string& t, MonteCarloPlan& plan, std::string& error) {
  const std::string prefix = "--correlate " + printable(t) + ": ";
  // The last '=' and the first ',' cut the text: in "A,B=0.5" they are at 3 and 1, which gives the
  // names "A" and "B". A comma found only after the '=' is refused.
  const std::size_t eq = t.rfind('='), comma = t.find(',');
  if (eq == std::string::npos || comma == std::string::npos || comma > eq) {
    error = prefix + "expected NAME,NAME=RHO";
    return false;
  }
  std::size_t at[2] = {0, 0};
  const std::string names[2] = {t.substr(0, comma), t.substr(comma + 1, eq - comma - 1)};
  for (int i = 0; i < 2; ++i)
    if (!drawn_input_at(names[i], plan, prefix, at[i], error)) return false;
  // Positions are compared, not texts, so two spellings of one input are caught as well.
  if (at[0] == at[1]) {
    error = prefix + "an input is not correlated with itself";
    return false;
  }
  float rho = 0;
  // The finite test is needed beside the range, because a NaN is neither below -1 nor above 1.
  if (!parse_deck_number(t.substr(eq + 1), rho) || !std::isfinite(rho) || rho < -1.0f || rho > 1.0f) {
    error = prefix + "RHO must be a number from -1 to 1";
    return false;
  }
  // A,B and B,A are the same pair, so both orders are checked.
  for (const CorrelatedPair& p : plan.correlations)
    if ((p.a == at[0] && p.b == at[1]) || (p.a == at[1] && p.b == at[0])) {
      error = prefix + "the pair " + monte_carlo_input_names(plan)[at[0]] + "," +
              monte_carlo_input_names(plan)[at[1]] + " is given twice";
      return false;
    }
  plan.correlations.push_back({at[0], at[1], rho});
  return true;
}

// The correlated inputs and the target matrix of their normal scores; false
// with the message (naming the pair at which it shows, from 'given') when
// the correlations asked cannot hold all at once.
bool set_correlation_target(MonteCarloPlan& plan, const std::vector<std::string>& given, std::string& error) {
  // Walking the positions upwards lists each correlated input once and in rising order; the break
  // stops an input of several pairs from being listed again.
  plan.correlated.clear();
  for (std::size_t k = 0; k < analysis_triples().size() + plan.inputs.size(); ++k)
    for (const CorrelatedPair& p : plan.correlations)
      if (p.a == k || p.b == k) {
        plan.correlated.push_back(k);
        break;
      }
  const std::size_t n = plan.correlated.size();
  auto place = [&](std::size_t input) {
    return static_cast<std::size_t>(std::find(plan.correlated.begin(), plan.correlated.end(), input) -
                                    plan.correlated.begin());
  };
  // Starts as the identity, so a pair nobody asked for has target 0. Each pair is then written on
  // both sides of the diagonal to keep the matrix symmetric; a rank correlation of 0.5 becomes 2
  // sin(pi / 12), about 0.518.
  plan.target.assign(n * n, ext(0.0));
  for (std::size_t i = 0; i < n; ++i) plan.target[i * n + i] = ext(1.0);
  // The scores are normal: a rank correlation rho is theirs at 2 sin(pi rho / 6).
  for (const CorrelatedPair& p : plan.correlations)
    plan.target[place(p.a) * n + place(p.b)] = plan.target[place(p.b) * n + place(p.a)] =
        ext(2.0) * ext_sin(PYRALD_EXT_LITERAL(3.14159265358979323846264338327950288) * p.rho / ext(6.0));
  // The factorisation gets a copy, so plan.target stays the matrix itself.
  std::vector<ext> factor = plan.target;
  const std::size_t failed = cholesky(factor, n);
  if (failed == n) return true;
  // The last pair given that ties the input where it failed to one before it.
  std::size_t culprit = 0;
  // Pair k is taken to come from given[k], which holds when plan.correlations was empty before
  // these texts were added.
  for (std::size_t k = 0; k < plan.correlations.size(); ++k) {
    const std::size_t a = place(plan.correlations[k].a), b = place(plan.correlations[k].b);
    if (std::max(a, b) == failed) culprit = k;
  }
  error = "--correlate " + printable(given[culprit]) +
          ": the correlations asked are not positive definite (no inputs can have them all at once)";
  return false;
}

}  // namespace

// To be called once on a plan whose --dist inputs are complete. The target is built after the last
// pair, since whether the correlations can hold together depends on all of them.
bool add_correlations(const std::vector<std::string>& texts, MonteCarloPlan& plan, std::string& error) {
  for (const std::string& t : texts)
    if (!add_correlation(t, plan, error)) return false;
  return set_correlation_target(plan, texts, error);
}

}  // namespace pyrald
