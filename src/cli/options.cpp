#include "cli/options.h"

#include <string>
#include <string_view>

#include "studies/sweep_shards.h"

namespace pyrald {
namespace {

constexpr const char* kUsage =
    "usage: pyrald [OPTIONS]                      (asks for the file names)\n"
    "       pyrald [OPTIONS] [--jobs N] DECK REPORT [PLOT]\n"
    "       pyrald --check DECK\n"
    "       pyrald --explain [--csv DIR] DECK\n"
    "       pyrald --sweep DIR --vary NAME=FROM:TO:N [--vary ...] [--jobs N]\n"
    "              [--shard I/N] DECK\n"
    "       pyrald --monte-carlo DIR --samples N [--seed S] [--dist NAME=KIND(...)]...\n"
    "              [--jobs N] [--shard I/N] DECK\n"
    "       pyrald --merge DIR PART_DIR...\n"
    "Runs every case of the input deck DECK and writes the report to REPORT, a\n"
    "file that must not exist yet (see --force). Plots, when a case asks for\n"
    "them, go to PLOT (asked for at that point when not given).\n"
    "Exit status: 0 the whole deck was run; 1 the run ended before the end of\n"
    "the deck and deck records were not run (a warning on stderr says which\n"
    "and why); 2 an error stopped the run (reported on stderr); 3 an internal\n"
    "error of the program; 128 + N stopped by signal N (SIGINT, SIGTERM,\n"
    "SIGHUP), every complete record written.\n"
    "\n"
    "Options (a value also as --csv=DIR):\n"
    "  --csv DIR   also write the results as CSV tables (pattern.csv,\n"
    "              project.csv, cashflow.csv, summary.csv) into DIR, which is\n"
    "              created when missing; CSV files already there are refused\n"
    "              (unless --force).\n"
    "                pyrald --csv results deck.dat report.txt\n"
    "  --svg DIR   also draw charts as SVG files in DIR (N: the case's place in\n"
    "              the deck): case<N>-performance.svg for every case, and for\n"
    "              every economic case (IECON 1 or 2) the plot pages\n"
    "              case<N>-production.svg, -cumulative.svg, -injection.svg, the\n"
    "              cash flows case<N>-cashflow.svg and the NPV profile\n"
    "              case<N>-npv.svg. DIR is created when missing; such SVG files\n"
    "              already there are refused (unless --force).\n"
    "                pyrald --svg plots deck.dat report.txt plot.txt\n"
    "  --html DIR  also write DIR/index.html, one self-contained page (no\n"
    "              script, no network) with the deck, a table of the cases and\n"
    "              per case its key figures, charts and yearly cash flows; it\n"
    "              prints with a page per case. DIR is created when missing;\n"
    "              an index.html already there is refused (unless --force).\n"
    "                pyrald --html report-html deck.dat report.txt\n"
    "  --force     replace this run's existing outputs (report, plot file, CSV,\n"
    "              SVG, HTML and sweep files), never the deck; each new file gets\n"
    "              its name when the run ends, so an old one survives a refused\n"
    "              run.\n"
    "                pyrald --force deck.dat report.txt\n"
    "  --quiet, -q no progress line (shown only when the error stream is a\n"
    "              terminal and the run takes longer than a second).\n"
    "                pyrald --quiet deck.dat report.txt\n"
    "  --check     with DECK alone: read the deck as a run would, write no\n"
    "              report, and list every problem found with its record;\n"
    "              status 0 when there is none, 2 otherwise.\n"
    "                pyrald --check deck.dat\n"
    "  --explain   with DECK alone: every value record of every case, each\n"
    "              field with its meaning and unit, its value as read and as\n"
    "              used after the checks, and the rule that replaced it; with\n"
    "              --csv DIR also DIR/inputs.csv. Status as --check.\n"
    "                pyrald --explain deck.dat\n"
    "  --sweep DIR with DECK alone and one or more --vary NAME=FROM:TO:N: runs\n"
    "              every case of the deck again for each of N values evenly\n"
    "              spaced from FROM to TO of the input NAME (a real value of the\n"
    "              reservoir, fluid or economic records by its deck name, or an\n"
    "              entry NAME(k) of an input array), one input at a time, as if\n"
    "              the deck had held the value; no report is written. With\n"
    "              NAME=-20%:+20%:N the values go from 0.8 to 1.2 times the value\n"
    "              each case used (its default when the deck leaves it at 0).\n"
    "              Writes DIR/sweep.csv (the base run of each case and every\n"
    "              varied run: recovery, economic life, cash flows, rate of\n"
    "              return, payout, investment efficiency) and, per economic\n"
    "              case, DIR/case<N>-spider.svg and DIR/case<N>-tornado.svg.\n"
    "                pyrald --sweep sens --vary PERM=250:750:9 \\\n"
    "                       --vary 'OILPM(1)=-20%:+20%:9' deck.dat\n"
    "  --monte-carlo DIR  with DECK alone and --samples N: runs every case with\n"
    "              economics N times, each time with every low / most-likely /\n"
    "              high triple of the analysis drawn from the triangular\n"
    "              distribution over its three values, and with each --dist\n"
    "              NAME=KIND(...) input drawn from its own distribution\n"
    "              (triangular(lo,mode,hi), uniform(a,b), normal(mean,sd),\n"
    "              lognormal(mean,sd), pert(lo,mode,hi)); --seed S (default 0)\n"
    "              chooses the numbers. No report is written. Writes\n"
    "              DIR/samples.csv, DIR/summary.csv (mean, deviation, P90, P50,\n"
    "              P10) and, per case, DIR/case<N>-dcf-scurve.svg and\n"
    "              DIR/case<N>-dcf-histogram.svg.\n"
    "                pyrald --monte-carlo mc --samples 10000 --seed 7 \\\n"
    "                       --dist 'PERM=triangular(200,400,700)' deck.dat\n"
    "  --jobs N    N runs at a time: with --sweep or --monte-carlo the varied\n"
    "              runs or samples, in a plain run the cases (computed and\n"
    "              formatted on N threads, written in deck order); default: one\n"
    "              per core (a plain run with --csv, --svg or --html: 1). The\n"
    "              files and messages are the same for any N.\n"
    "                pyrald --sweep sens --vary PORO=0.2:0.4:5 --jobs 4 deck.dat\n"
    "  --shard I/N with --sweep or --monte-carlo: only the I-th of N equal parts\n"
    "              of the runs (of every case's samples), 1 <= I <= N, written as\n"
    "              DIR/sweep-part-I-of-N.csv (DIR/monte-carlo-part-I-of-N.csv),\n"
    "              for a job array or GNU parallel on many machines.\n"
    "                pyrald --sweep parts --vary PERM=250:750:9 --shard 2/4 deck.dat\n"
    "  --merge DIR with one or more PART_DIRs: joins the part files found in\n"
    "              them into DIR, exactly the files of the study done in one go.\n"
    "                pyrald --merge sens parts\n"
    "  --help, -h  this text.       --version   the release.\n"
    "  --          ends the options: pyrald -- -deck.dat report.txt\n";

// An option that takes a value: "--name VALUE" or "--name=VALUE".
bool take_value(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                std::string& into, std::string& error) {
  const std::string& a = args[i];
  std::string value;
  if (a == name) {
    if (i + 1 >= args.size()) {
      error = "option " + std::string(name) + " needs a value";
      return false;
    }
    value = args[++i];
  } else {
    value = a.substr(name.size() + 1);  // after "name="
  }
  if (!into.empty()) {
    error = "option " + std::string(name) + " given twice";
    return false;
  }
  if (value.empty()) {
    error = "option " + std::string(name) + " needs a value";
    return false;
  }
  into = value;
  return true;
}

// A whole number of jobs, 1 or more (at most a million, which no machine has).
bool parse_jobs(const std::string& v, int& jobs) {
  if (v.empty() || v.size() > 7 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  jobs = std::stoi(v);
  return jobs >= 1;
}

bool is_option(const std::string& a, std::string_view name) {
  return a == name || (a.size() > name.size() && a.compare(0, name.size(), name) == 0 &&
                       a[name.size()] == '=');
}

}  // namespace

const char* usage_text() { return kUsage; }

bool parse_options(const std::vector<std::string>& args, RunOptions& opts, std::string& error) {
  opts = {};
  bool options_ended = false;
  bool jobs_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options_ended || a.empty() || a[0] != '-' || a == "-") {
      opts.files.push_back(a);
    } else if (a == "--") {
      options_ended = true;
    } else if (a == "--help" || a == "-h") {
      opts.help = true;
    } else if (a == "--version") {
      opts.version = true;
    } else if (a == "--check") {
      opts.check = true;
    } else if (a == "--explain") {
      opts.explain = true;
    } else if (a == "--quiet" || a == "-q") {
      opts.quiet = true;
    } else if (a == "--force") {
      opts.force = true;
    } else if (is_option(a, "--csv")) {
      if (!take_value(args, i, "--csv", opts.csv_dir, error)) return false;
    } else if (is_option(a, "--svg")) {
      if (!take_value(args, i, "--svg", opts.svg_dir, error)) return false;
    } else if (is_option(a, "--html")) {
      if (!take_value(args, i, "--html", opts.html_dir, error)) return false;
    } else if (is_option(a, "--sweep")) {
      if (!take_value(args, i, "--sweep", opts.sweep_dir, error)) return false;
    } else if (is_option(a, "--vary")) {
      std::string v;
      if (!take_value(args, i, "--vary", v, error)) return false;
      opts.vary.push_back(v);
    } else if (is_option(a, "--monte-carlo")) {
      if (!take_value(args, i, "--monte-carlo", opts.monte_carlo_dir, error)) return false;
    } else if (is_option(a, "--samples")) {
      if (!take_value(args, i, "--samples", opts.samples, error)) return false;
    } else if (is_option(a, "--seed")) {
      if (!take_value(args, i, "--seed", opts.seed, error)) return false;
    } else if (is_option(a, "--dist")) {
      std::string v;
      if (!take_value(args, i, "--dist", v, error)) return false;
      opts.dists.push_back(v);
    } else if (is_option(a, "--jobs")) {
      std::string v;
      if (!take_value(args, i, "--jobs", v, error)) return false;
      if (jobs_given) {
        error = "option --jobs given twice";
        return false;
      }
      jobs_given = true;
      if (!parse_jobs(v, opts.jobs)) {
        error = "option --jobs needs a whole number of at least 1, not '" + v + "'";
        return false;
      }
    } else if (is_option(a, "--shard")) {
      std::string v;
      if (!take_value(args, i, "--shard", v, error)) return false;
      if (opts.shard_count > 0) {
        error = "option --shard given twice";
        return false;
      }
      if (!parse_shard(v, opts.shard_index, opts.shard_count)) {
        error = "option --shard needs I/N, whole numbers with 1 <= I <= N, not '" + v + "'";
        return false;
      }
    } else if (is_option(a, "--merge")) {
      if (!take_value(args, i, "--merge", opts.merge_dir, error)) return false;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (opts.help || opts.version) return true;
  const std::size_t n = opts.files.size();
  const bool sweep = !opts.sweep_dir.empty();
  const bool monte_carlo = !opts.monte_carlo_dir.empty();
  const char* refused = nullptr;
  const bool merge = !opts.merge_dir.empty();
  if (merge && (sweep || monte_carlo || opts.check || !opts.csv_dir.empty() || !opts.svg_dir.empty() ||
                !opts.vary.empty() || !opts.samples.empty() || !opts.dists.empty() || jobs_given ||
                opts.shard_count > 0))
    refused = "--merge DIR PART_DIR... goes with no option but --force and --quiet";
  else if (merge && n == 0) refused = "--merge DIR needs the directories of the parts after it";
  else if (!sweep && !monte_carlo && opts.shard_count > 0)
    refused = "--shard goes with --sweep DIR or --monte-carlo DIR";
  if (refused || merge) {
    if (refused) error = refused;
    return !refused;
  }
  if (monte_carlo) {
    if (sweep) refused = "--monte-carlo and --sweep do not go together";
    else if (!opts.vary.empty()) refused = "--vary goes with --sweep DIR";
    else if (opts.check) refused = "--monte-carlo and --check do not go together";
    else if (opts.samples.empty()) refused = "--monte-carlo needs --samples N";
    else if (n != 1) refused = "--monte-carlo takes the deck alone";
    else if (!opts.csv_dir.empty()) refused = "--monte-carlo writes no report: --csv does not go with it";
    else if (!opts.svg_dir.empty()) refused = "--monte-carlo writes no report: --svg does not go with it";
    if (refused) error = refused;
    return !refused;
  }
  if (!opts.samples.empty() || !opts.seed.empty() || !opts.dists.empty())
    refused = "--samples, --seed and --dist go with --monte-carlo DIR";
  else if (!sweep && !opts.vary.empty()) refused = "--vary goes with --sweep DIR";
  else if (opts.check && jobs_given) refused = "--check reads one case at a time: --jobs does not go with it";
  else if (sweep && opts.check) refused = "--sweep and --check do not go together";
  else if (sweep && opts.explain) refused = "--sweep and --explain do not go together";
  else if (opts.check && opts.explain) refused = "--check and --explain do not go together";
  else if (sweep && opts.vary.empty()) refused = "--sweep needs at least one --vary NAME=FROM:TO:N";
  else if (sweep && n == 0) refused = "--sweep needs the deck to run: pyrald --sweep DIR --vary NAME=FROM:TO:N DECK";
  else if (sweep && n != 1) refused = "--sweep takes the deck alone";
  else if (sweep && !opts.csv_dir.empty()) refused = "--sweep writes no report: --csv does not go with it";
  else if (sweep && !opts.svg_dir.empty()) refused = "--sweep writes no report: --svg does not go with it";
  else if (sweep && !opts.html_dir.empty()) refused = "--sweep writes no report: --html does not go with it";
  else if (opts.check && opts.force) refused = "--check writes no files: --force does not go with it";
  if (refused) {
    error = refused;
    return false;
  }
  if (sweep) return true;
  if (opts.explain) {
    if (n != 1) error = "--explain takes the deck alone";
    else if (!opts.svg_dir.empty()) error = "--explain writes no plots: --svg does not go with it";
    return error.empty();
  }
  if (opts.check) {
    if (n == 0) error = "--check needs the deck to check: pyrald --check DECK";
    else if (n != 1) error = "--check takes the deck alone, no report or plot file";
    else if (!opts.csv_dir.empty()) error = "--check writes no files: --csv does not go with it";
    else if (!opts.svg_dir.empty()) error = "--check writes no files: --svg does not go with it";
    else if (!opts.html_dir.empty()) error = "--check writes no files: --html does not go with it";
    return error.empty();
  }
  if (!(n == 0 || n == 2 || n == 3)) {
    error = "wrong number of arguments";
    return false;
  }
  return true;
}

}  // namespace pyrald
