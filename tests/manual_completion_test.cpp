// The manual page and the bash completion are written beside the program:
// they must name the options of the --help text and the inputs a sweep takes.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "cli/options.h"
#include "studies/sweepable_inputs.h"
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

}  // namespace
}  // namespace pyrald
