// The manual page and the bash completion are written beside the program:
// their lists of options are made from the table of options and must match
// it as committed; they must name the options of the --help text and the
// inputs a sweep takes.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli/option_texts.h"
#include "cli/options.h"
#include "studies/sweepable_inputs.h"
#include "support/golden_file.h"
#include "support/run_binary.h"

namespace pyrald {
namespace {

const std::filesystem::path kSource(PYRALD_SOURCE_DIR);

// Every option spelling in a text: --name or -x, standing alone.
std::set<std::string> option_names(const std::string& text) {
  static const std::regex option(R"((?:^|[\s\[,|(])(--[a-z][a-z-]*|-[a-z])(?=[\s,=\]|)]|$))");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

// The page's text with its roff escapes and fonts taken out.
std::string manual_text() {
  std::string page = testing::read_file(kSource / "man/pyrald.1");
  page = std::regex_replace(page, std::regex(R"(\\f[BIR])"), "");
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  return page;
}

// The committed lines between the markers are the made ones; with
// PYRALD_UPDATE_GOLDEN=1 they are first rewritten.
void expect_made_block(const std::filesystem::path& path, std::string_view begin, std::string_view end,
                       const std::string& made) {
  std::string text = testing::read_file(path);
  const std::size_t a = text.find(begin);
  ASSERT_NE(a, std::string::npos) << path << " has no line " << begin;
  const std::size_t from = a + begin.size();
  const std::size_t to = text.find(end, from);
  ASSERT_NE(to, std::string::npos) << path << " has no line " << end;
  if (testing::updating_golden_files()) {
    text.replace(from, to - from, made);
    testing::write_file(path, text);
    text = testing::read_file(path);
  }
  EXPECT_EQ(text.substr(from, text.find(end, from) - from), made)
      << path << ": run the tests with PYRALD_UPDATE_GOLDEN=1 to take over the table's options";
}

TEST(ManualPage, TheOptionListIsTheTables) {
  expect_made_block(kSource / "man/pyrald.1", kManualBlockBegin, kManualBlockEnd, manual_option_list());
}

TEST(BashCompletion, TheOptionBlockIsTheTables) {
  expect_made_block(kSource / "completion/pyrald.bash", kCompletionBlockBegin, kCompletionBlockEnd,
                    completion_option_block());
}

TEST(ManualPage, NamesEveryOptionOfTheHelpTextAndNoOther) {
  const std::set<std::string> help = option_names(usage_text());
  EXPECT_TRUE(help.contains("--force") && help.contains("-h") && help.contains("-q"));
  EXPECT_EQ(option_names(manual_text()), help);
  // The page's header names the release that --version prints.
  testing::TempDir dir;
  std::string version = testing::run_pyrald(dir.path(), {"--version"}).out;
  ASSERT_TRUE(version.ends_with("\n"));
  version.pop_back();
  EXPECT_NE(manual_text().find(".TH PYRALD 1 \"2026\" \"" + version + "\""), std::string::npos) << version;
}

TEST(ManualPage, StatusOneIsAFinishedRunWithWorkMissing) {
  std::string page = manual_text();
  for (char& c : page)
    if (c == '\n') c = ' ';
  EXPECT_NE(page.find(".B 1 The run finished, but part of its work is missing or not to be trusted"), std::string::npos);
}

TEST(ManualPage, EveryOptionOfTheHelpTextIsAccepted) {
  // An option the help names but the parser refuses would send users astray.
  for (const std::string& name : option_names(usage_text())) {
    RunOptions o;
    std::string error;
    std::vector<std::string> args{name};
    if (name == "--csv" || name == "--svg" || name == "--sweep" || name == "--vary" || name == "--jobs")
      args.push_back("1");
    parse_options(args, o, error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << name << ": " << error;
  }
}

// The word list of the completion script after 'local NAME="'.
std::set<std::string> completion_words(const std::string& script, const std::string& name) {
  std::smatch m;
  const std::regex list("local " + name + "=\"([^\"]*)\"");
  std::set<std::string> out;
  if (!std::regex_search(script, m, list)) return out;
  std::istringstream words(m[1].str());
  for (std::string w; words >> w;) out.insert(w);
  return out;
}

TEST(BashCompletion, OffersTheOptionsOfTheHelpTextAndTheSweepableNames) {
  const std::string script = testing::read_file(kSource / "completion/pyrald.bash");
  std::set<std::string> options = completion_words(script, "options");
  options.erase("--");
  EXPECT_EQ(options, option_names(usage_text()));

  std::set<std::string> sweepable;
  for (const DeckInput& d : deck_inputs()) {
    if (d.kind == DeckInput::Kind::Real) sweepable.insert(std::string(d.name));
    if (d.kind == DeckInput::Kind::RealArray) sweepable.insert(std::string(d.name) + "(");
  }
  EXPECT_EQ(completion_words(script, "names"), sweepable);
}

// The script as bash runs it: the words it offers after what was typed.
TEST(BashCompletion, CompletesOptionsAndTheirValues) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash";
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "results");
  const std::string script = (kSource / "completion/pyrald.bash").string();
  auto offered = [&](const std::string& words) {
    const std::string out = (dir.path() / "offered").string();
    const std::string command = "cd '" + dir.path().string() + "' && bash -c 'source \"" + script +
                                "\"; COMP_WORDS=(" + words + "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _pyrald; "
                                "printf \"%s \" \"${COMPREPLY[@]}\"' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return testing::read_file(out);
  };
  EXPECT_EQ(offered("pyrald --sa"), "--samples ");
  EXPECT_EQ(offered("pyrald --svg res"), "results ");
  EXPECT_EQ(offered("pyrald --vary PER"), "PERM= ");
  EXPECT_EQ(offered("pyrald --dist OILPM"), "OILPM( ");
  EXPECT_EQ(offered("pyrald --seed \"\""), " ");  // a number: nothing offered
}

}  // namespace
}  // namespace pyrald
