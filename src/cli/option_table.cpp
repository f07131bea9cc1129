/*
 * Describes the command line as two constant tables: one row per option, with its value kind,
 * limits, modes and help, and one row per mode, with the number of files it takes and the messages
 * for a wrong use. Nothing here parses an argument or runs a mode; callers read the rows, whole
 * through a span or singly by enum value. The single lookups index straight into the arrays, so a
 * row's place must equal its enum value, and compile-time checks stop the build when it does not.
 * The tables refer to each other: options list the modes they go with, and a mode can name an
 * option it needs.
 */
#include "cli/option_table.h"

#include <cstdint>
#include <iterator>

namespace pyrald {
namespace {

using enum Mode;
// The two modes that run a deck many times. The rows of --html, --xlsx, --jobs and --timing join
// this set to Plain or more, and --shard uses it alone, so a mode added here is at once accepted
// by all five. The using-declaration above makes a bare Sweep mean Mode::Sweep; the option of the
// same name has to be written OptionId::Sweep.
constexpr ModeSet kStudies = in(Sweep, MonteCarlo);

// Rows stand in OptionId order. Designated initializers must follow the order of OptionEntry's
// members, and a member left out takes its default: --help and --version name no modes, and
// run_program answers them before any mode starts. The limits of --samples, --jobs and --seed are
// repeated in kWholeNumbers of study_bindings.cpp; the upper ones share constants, but the lower
// ones (1, 1 and 0) are written in both places and must change together. Adjacent pieces of a help
// text are joined with nothing between them, so a piece that ends between two words carries its
// own space.
constexpr OptionEntry kOptions[] = {
    {.id = OptionId::Csv, .name = "--csv", .kind = ValueKind::Text, .placeholder = "DIR",
     .modes = in(Plain, Explain), .adds = Adds::Files, .completion = Completion::Directory,
     .help = "also write the results as CSV tables (pattern.csv, project.csv, cashflow.csv, summary.csv) into DIR, "
             "which is created when missing; CSV files already there are refused (unless --force). With --explain: "
             "DIR/inputs.csv.",
     .example = "pyrald --csv results deck.dat report.txt"},
    {.id = OptionId::Svg, .name = "--svg", .kind = ValueKind::Text, .placeholder = "DIR", .modes = in(Plain),
     .adds = Adds::Files, .completion = Completion::Directory,
     .help = "also draw charts as SVG files in DIR (N: the case's place in the deck): case<N>-performance.svg for "
             "every case, and for every economic case (IECON 1 or 2) the plot pages case<N>-production.svg, "
             "-cumulative.svg, -injection.svg, the cash flows case<N>-cashflow.svg and the NPV profile "
             "case<N>-npv.svg. DIR is created when missing; such SVG files already there are refused (unless "
             "--force).",
     .example = "pyrald --svg plots deck.dat report.txt plot.txt"},
    {.id = OptionId::Html, .name = "--html", .kind = ValueKind::Text, .placeholder = "DIR",
     .modes = in(Plain) | kStudies, .adds = Adds::Files, .completion = Completion::Directory,
     .help = "also write DIR/index.html, one self-contained page (no script, no network): results first (a table "
             "of every case with NPV10, IRR, payout, profitability index and the report's figures, and the "
             "comparison of every economic case with the base case, see --base), then per case its key figures, "
             "charts and yearly cash flows, the deck last, folded. With --sweep or --monte-carlo: the study's "
             "tables and charts per case. It prints with a page per case, no heading alone at a page's foot and "
             "each table's header on every page. DIR is created when missing; an index.html already there is "
             "refused (unless --force). Not with --shard.",
     .example = "pyrald --html report-html deck.dat report.txt"},
    {.id = OptionId::Xlsx, .name = "--xlsx", .kind = ValueKind::Text, .placeholder = "FILE",
     .modes = in(Plain) | kStudies, .adds = Adds::Files,
     .help = "also write the results as one Excel workbook FILE: a Summary sheet (summary.csv's columns, a row per "
             "case), an Inputs sheet (the --explain table), per economic case a sheet 'Case N cash flow' "
             "(cashflow.csv's rows) with charts of the yearly and cumulative after-tax cash flow; with --sweep a "
             "Sweep sheet (sweep.csv) and with --monte-carlo a Monte Carlo sheet (summary.csv of the samples), each "
             "with charts. A FILE already there is refused (unless --force). The deck must be a regular file.",
     .example = "pyrald --xlsx results.xlsx deck.dat report.txt"},
    {.id = OptionId::Force, .name = "--force", .kind = ValueKind::None,
     .modes = in(Plain, Explain, Sweep, MonteCarlo, Merge, ToKeywords, ToCards), .adds = Adds::Files,
     .help = "replace this run's existing outputs (report, plot file, CSV, SVG, HTML, workbook, sweep and Monte Carlo "
             "files), never a directory, a block device or the deck; character devices and FIFOs are written in "
             "place without --force. Each new file gets its name when the run ends, so an old one survives a "
             "refused run.",
     .example = "pyrald --force deck.dat report.txt"},
    {.id = OptionId::Quiet, .name = "--quiet", .alias = "-q", .kind = ValueKind::None, .modes = kEveryMode,
     .help = "no progress line (shown only when the error stream is a terminal and the run takes longer than a "
             "second).",
     .example = "pyrald --quiet deck.dat report.txt"},
    {.id = OptionId::Check, .name = "--check", .kind = ValueKind::None, .modes = in(Check), .picks_mode = true,
     .help = "with DECK alone: read the deck as a run would, write no report, and list every problem found with "
             "its record; status 0 when there is none, 2 otherwise.",
     .example = "pyrald --check deck.dat"},
    {.id = OptionId::Explain, .name = "--explain", .kind = ValueKind::None, .modes = in(Explain),
     .picks_mode = true,
     .help = "with DECK alone: every value record of every case, each field with its meaning and unit, its value "
             "as read and as used after the checks, and the rule that replaced it; with --csv DIR also "
             "DIR/inputs.csv. Status as --check.",
     .example = "pyrald --explain deck.dat"},
    {.id = OptionId::Sweep, .name = "--sweep", .kind = ValueKind::Text, .placeholder = "DIR", .modes = in(Sweep),
     .picks_mode = true, .completion = Completion::Directory,
     .help = "with DECK alone and one or more --vary: runs every case of the deck again for each of N values "
             "evenly spaced from FROM to TO of the input NAME, one input at a time, as if the deck had held the "
             "value; no report is written. Writes DIR/sweep.csv (the base run of each case and every varied run: "
             "recovery, economic life, cash flows, rate of return, payout, investment efficiency) and, per "
             "economic case, DIR/case<N>-spider.svg and DIR/case<N>-tornado.svg.",
     .example = "pyrald --sweep sens --vary PERM=250:750:9 --vary 'OILPM(1)=-20%:+20%:9' deck.dat"},
    {.id = OptionId::Vary, .name = "--vary", .kind = ValueKind::Repeated, .placeholder = "NAME=FROM:TO:N",
     .modes = in(Sweep), .completion = Completion::InputName,
     .help = "an input of a sweep: a real value of the reservoir, fluid or economic records by its deck name "
             "(PERM, DISCNT, ...), or an entry NAME(k) of an input array (OILPM(1), PATNEW(3), ...). With "
             "NAME=-20%:+20%:N the values go from 0.8 to 1.2 times the value each case used (its default when "
             "the deck leaves it at 0).",
     .example = ""},
    {.id = OptionId::MonteCarlo, .name = "--monte-carlo", .kind = ValueKind::Text, .placeholder = "DIR",
     .modes = in(MonteCarlo), .picks_mode = true, .completion = Completion::Directory,
     .help = "with DECK alone and --samples N: runs every case with economics N times, each time with every low / "
             "most-likely / high triple of the analysis drawn from the triangular distribution over its three "
             "values, and with each --dist input drawn from its own distribution. No report is written. Writes "
             "DIR/samples.csv, DIR/summary.csv (mean, deviation, P90, P50, P10) and, per case, "
             "DIR/case<N>-dcf-scurve.svg and DIR/case<N>-dcf-histogram.svg.",
     .example = "pyrald --monte-carlo mc --samples 10000 --seed 7 --dist 'PERM=triangular(200,400,700)' deck.dat"},
    {.id = OptionId::Samples, .name = "--samples", .kind = ValueKind::Whole, .placeholder = "N", .min = 1,
     .max = kMaxSamples, .modes = in(MonteCarlo),
     .help = "the samples of each case of a Monte Carlo run.", .example = ""},
    {.id = OptionId::Seed, .name = "--seed", .kind = ValueKind::Whole, .placeholder = "S", .min = 0,
     .max = kMaxSeed, .modes = in(MonteCarlo),
     .help = "chooses the random numbers of a Monte Carlo run (default 0); the same seed gives the same files for "
             "any number of jobs.",
     .example = ""},
    {.id = OptionId::Dist, .name = "--dist", .kind = ValueKind::Repeated, .placeholder = "NAME=KIND(...)",
     .modes = in(MonteCarlo), .completion = Completion::InputName,
     .help = "a distribution for one input of a Monte Carlo run (the names of --vary): triangular(lo,mode,hi), "
             "uniform(a,b), normal(mean,sd), lognormal(mean,sd) or pert(lo,mode,hi).",
     .example = ""},
    {.id = OptionId::Correlate, .name = "--correlate", .kind = ValueKind::Repeated, .placeholder = "NAME,NAME=RHO",
     .modes = in(MonteCarlo),
     .help = "a rank correlation RHO (-1 to 1) between two drawn inputs of a Monte Carlo run (a --dist input by its "
             "name, a default triple by its samples.csv column, oil_price_usd_bbl, ...), by the Iman-Conover "
             "method: each input keeps its own distribution. The correlations together must be positive "
             "definite; those reached are written to DIR/correlations.csv.",
     .example = "pyrald --monte-carlo mc --samples 20000 --dist 'PORO=uniform(0.2,0.3)' --dist "
                "'PERM=lognormal(400,150)' --correlate PORO,PERM=0.6 deck.dat"},
    {.id = OptionId::Jobs, .name = "--jobs", .kind = ValueKind::Whole, .placeholder = "N", .min = 1,
     .max = kMaxJobs, .modes = in(Plain) | kStudies, .adds = Adds::Threads, .completion = Completion::Jobs,
     .help = "N runs at a time: with --sweep or --monte-carlo the varied runs or samples, in a plain run the cases "
             "(computed and formatted on N threads with their --csv, --svg and --html exports, written in deck "
             "order); default: one per core; an upper bound under a memory limit (RLIMIT_AS), which starts no more "
             "threads than it holds. The files and messages are the same for any N.",
     .example = "pyrald --sweep sens --vary PORO=0.2:0.4:5 --jobs 4 deck.dat"},
    {.id = OptionId::Shard, .name = "--shard", .kind = ValueKind::Shard, .placeholder = "I/N", .max = kMaxShards,
     .modes = kStudies,
     .help = "with --sweep or --monte-carlo: only the I-th of N equal parts of the runs (of every case's samples), "
             "written as DIR/sweep-part-I-of-N.csv (DIR/monte-carlo-part-I-of-N.csv), for a job array or GNU "
             "parallel on many machines.",
     .example = "pyrald --sweep parts --vary PERM=250:750:9 --shard 2/4 deck.dat"},
    {.id = OptionId::Merge, .name = "--merge", .kind = ValueKind::Text, .placeholder = "DIR", .modes = in(Merge),
     .picks_mode = true, .completion = Completion::Directory,
     .help = "with one or more PART_DIRs after it: joins the part files found in them into DIR, exactly the files "
             "of the study done in one go. The parts must be regular files.",
     .example = "pyrald --merge sens parts"},
    {.id = OptionId::Timing, .name = "--timing", .kind = ValueKind::Text, .placeholder = "end|mid",
     .modes = in(Plain, Merge) | kStudies,
     .help = "when in its year a cash flow counts for the standard decision measures (NPV, IRR, profitability "
             "index, discounted payout) of the CSV tables, the HTML page, sweep.csv and the Monte Carlo files: at "
             "the end of the year (end, the default) or in its middle (mid). With --merge it chooses for the "
             "merged files (the parts hold both). The report's own figures keep their rules.",
     .example = "pyrald --csv results --timing mid deck.dat report.txt"},
    {.id = OptionId::NpvRates, .name = "--npv-rates", .kind = ValueKind::Text, .placeholder = "LIST",
     .modes = in(Plain),
     .help = "the nominal annual rates, percent, comma-separated, of the NPV columns of summary.csv (default "
             "0,5,8,10,12,15,20,25; 10, the headline, is added when missing): each from 0 to 1000, none twice, at "
             "most 20.",
     .example = "pyrald --csv results --npv-rates 8,10,12,15,20 deck.dat report.txt"},
    {.id = OptionId::Base, .name = "--base", .kind = ValueKind::Whole, .placeholder = "N", .min = 1,
     .max = kMaxBaseCase, .modes = in(Plain),
     .help = "with --html: the case (its place in the deck, from 1) that the page compares every other economic "
             "case with: the differences of the summary's figures and the after-tax cash flows side by side "
             "(default: the first economic case). When case N is no economic case of the deck the run goes on, "
             "the page has no comparison and a warning makes the status 1.",
     .example = "pyrald --html page --base 2 deck.dat report.txt"},
    {.id = OptionId::Units, .name = "--units", .kind = ValueKind::Text, .placeholder = "oilfield|si",
     .modes = in(Plain),
     .help = "the units of the CSV tables, the SVG charts, the HTML page and the workbook: oilfield (the default, "
             "the report's units) or si (m, m3, m3/d, kPa, deg C, m2, kW, $/m3; mD and dollars stay), the column names "
             "and axis titles carrying the unit (oil_rate_m3_d). The report and the plot file keep their units.",
     .example = "pyrald --csv results --units si deck.dat report.txt"},
    {.id = OptionId::ToKeywords, .name = "--to-keywords", .kind = ValueKind::None, .modes = in(ToKeywords),
     .picks_mode = true,
     .help = "with DECK [OUT]: writes the keyword form (TOML) of the deck to OUT or standard output, a table per "
             "case and per record, each value by its deck name with its meaning and unit as a comment. A deck "
             "whose name ends in .toml runs, checks, explains, sweeps and samples as the card deck it converts to.",
     .example = "pyrald --to-keywords deck.dat deck.toml"},
    {.id = OptionId::ToCards, .name = "--to-cards", .kind = ValueKind::None, .modes = in(ToCards),
     .picks_mode = true,
     .help = "with DECK.toml [OUT]: writes the card form of a keyword deck to OUT or standard output; a card deck "
             "converted to keywords and back gives the same cards.",
     .example = "pyrald --to-cards deck.toml deck.dat"},
    {.id = OptionId::Help, .name = "--help", .alias = "-h", .kind = ValueKind::None, .help = "prints the usage text.",
     .example = ""},
    {.id = OptionId::Version, .name = "--version", .kind = ValueKind::None, .help = "prints the release.",
     .example = ""},
};

// Rows stand in Mode order. The file counts match what driver.cpp indexes: start_of_run either
// prompts for both names or, given any, reads args[0] and args[1], and args[2] only when present,
// hence 2 to 3 for Plain. run_other_mode reads files[0] without a test for a check, an explanation
// or a conversion, hence a minimum of 1, and files[1] only when there are two, hence the maximum
// of 2 for conversions. Merge takes any number of directories from 1 up. The option text of a mode
// other than Plain repeats the name of its picks_mode row above, so a rename touches both tables.
constexpr ModeEntry kModes[] = {
    {.mode = Plain, .option = "", .files_may_be_asked = true, .min_files = 2, .max_files = 3,
     .no_files = "wrong number of arguments", .wrong_files = "wrong number of arguments"},
    {.mode = Check, .option = "--check", .files_may_be_asked = false, .min_files = 1, .max_files = 1,
     .no_files = "--check needs the deck to check: pyrald --check DECK",
     .wrong_files = "--check takes the deck alone, no report or plot file", .writes_nothing = "writes no files",
     .one_at_a_time = "reads one case at a time"},
    {.mode = Explain, .option = "--explain", .files_may_be_asked = false, .min_files = 1, .max_files = 1,
     .no_files = "--explain takes the deck alone", .wrong_files = "--explain takes the deck alone",
     .writes_nothing = "writes no report", .one_at_a_time = "reads one case at a time"},
    {.mode = Sweep, .option = "--sweep", .files_may_be_asked = false, .min_files = 1, .max_files = 1,
     .no_files = "--sweep needs the deck to run: pyrald --sweep DIR --vary NAME=FROM:TO:N DECK",
     .wrong_files = "--sweep takes the deck alone", .needs_option = true, .needed = OptionId::Vary,
     .needed_missing = "--sweep needs at least one --vary NAME=FROM:TO:N", .writes_nothing = "writes no report"},
    {.mode = MonteCarlo, .option = "--monte-carlo", .files_may_be_asked = false, .min_files = 1, .max_files = 1,
     .no_files = "--monte-carlo takes the deck alone", .wrong_files = "--monte-carlo takes the deck alone",
     .needs_option = true, .needed = OptionId::Samples, .needed_missing = "--monte-carlo needs --samples N",
     .writes_nothing = "writes no report"},
    {.mode = Merge, .option = "--merge", .files_may_be_asked = false, .min_files = 1, .max_files = SIZE_MAX,
     .no_files = "--merge DIR needs the directories of the parts after it",
     .wrong_files = "--merge DIR needs the directories of the parts after it", .only_its_own = "--merge DIR PART_DIR..."},
    {.mode = ToKeywords, .option = "--to-keywords", .files_may_be_asked = false, .min_files = 1, .max_files = 2,
     .no_files = "--to-keywords needs the deck to convert: pyrald --to-keywords DECK [OUT]",
     .wrong_files = "--to-keywords takes the deck and at most the file to write", .writes_nothing = "writes no report",
     .one_at_a_time = "converts the deck whole"},
    {.mode = ToCards, .option = "--to-cards", .files_may_be_asked = false, .min_files = 1, .max_files = 2,
     .no_files = "--to-cards needs the keyword deck to convert: pyrald --to-cards DECK.toml [OUT]",
     .wrong_files = "--to-cards takes the deck and at most the file to write", .writes_nothing = "writes no report",
     .one_at_a_time = "converts the deck whole"},
};

// Catches a Mode added without its row here, even at the end of the table. It also bounds the
// first loop below, which counts to kModeCount and not to the table's own size: with fewer rows
// that loop would read past the array.
static_assert(std::size(kModes) == kModeCount);
// The lambda is called on the spot, in a constant expression, so both loops run while compiling
// and cost nothing at run time. One row out of place makes it return false, and the build stops
// with the message below. That is what lets option_entry and mode_entry index directly instead of
// searching for a matching id.
static_assert([] {
  // Compares each row's own mode with the one its index stands for. Sweep is row 3, after Plain,
  // Check and Explain; were its row swapped with MonteCarlo's, row 3 would hold MonteCarlo while
  // static_cast<Mode>(3) is Sweep, and the check would fail. A new mode therefore goes in at the
  // same place in the enum and in the table.
  for (std::size_t m = 0; m < kModeCount; ++m)
    if (kModes[m].mode != static_cast<Mode>(m)) return false;
  // The same check for the options, bounded by the number of rows in the table. It matters because
  // a misplaced row would be found under another option's id. With --samples (row 11) and --seed
  // (row 12) swapped, looking up OptionId::Samples would give the limits 0 to kMaxSeed instead of
  // 1 to kMaxSamples, so a count of 0 would look valid.
  for (std::size_t i = 0; i < std::size(kOptions); ++i)
    if (kOptions[i].id != static_cast<OptionId>(i)) return false;
  // Reached only when no row of either table is out of place.
  return true;
}(), "the tables are indexed by Mode and OptionId");

}  // namespace

// A view of the static table, not a copy: it owns nothing, stays valid for the whole run and
// cannot be written through. Rows come in OptionId order, so an index into the span, cast to
// OptionId, is that row's id. A clash between two options is not in the rows: --xlsx and --shard
// both allow the studies, and run_program refuses the pair itself.
std::span<const OptionEntry> option_table() { return kOptions; }
// The same kind of view for the modes, with Plain first and kModeCount rows in all. When reading a
// row, look at needs_option before needed: only Sweep and MonteCarlo set the pair, and in the
// other rows needed holds just its default.
std::span<const ModeEntry> mode_table() { return kModes; }
// Finds the row by position, without a search or a range check, so id must be one of the
// enumerators that has a row. OptionId::Vary, for example, has the value 9 and gives the tenth
// row, --vary. The reference is to the static table and stays valid for the whole run.
const OptionEntry& option_entry(OptionId id) { return kOptions[static_cast<std::size_t>(id)]; }
// Works as option_entry does, on the mode table. The two chain:
// mode_entry(Mode::MonteCarlo).needed is OptionId::Samples, and option_entry of that gives the
// --samples row with its limits and placeholder.
const ModeEntry& mode_entry(Mode mode) { return kModes[static_cast<std::size_t>(mode)]; }

}  // namespace pyrald
