#include "app/shell/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "app/shell/SettingsFlags.hpp"

namespace brenvale {

namespace {

// The help's column of descriptions: room for the longest settings flag and its value.
constexpr std::size_t kHelpColumn = 40;

// CLI11 refuses `--name=` for an option that takes a value; it is the option, then "".
std::vector<std::string> with_empty_values(const CLI::App& cli,
                                           const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (const std::string& word : args) {
    const std::string name = word.substr(0, word.size() - 1);
    const CLI::Option* option =
        word.starts_with("--") && word.ends_with('=') ? cli.get_option_no_throw(name) : nullptr;
    if (option && option->get_expected_min() > 0) {
      words.push_back(name);
      words.emplace_back();
    } else {
      words.push_back(word);
    }
  }
  return words;
}

// "--width needs a value" from CLI11's "--width: 1 required TEXT missing"; other mismatches
// (too few values for an option of two) keep CLI11's words.
std::string mismatch_fault(const CLI::App& cli, const CLI::ArgumentMismatch& e) {
  std::string what = e.what();
  const std::string name = what.substr(0, what.find(':'));
  const CLI::Option* option = name.empty() ? nullptr : cli.get_option_no_throw(name);
  if (!option || option->get_expected_max() != 1 || what.find(" required ") == std::string::npos)
    return what;
  return (SettingsFlags::owns(*option) ? "settings: " : "") + name + " needs a value";
}

}  // namespace

CommandLine::Parse CommandLine::parse(CLI::App& cli, const std::vector<std::string>& args) {
  cli.allow_extras();
  cli.get_formatter()->column_width(kHelpColumn);
  std::vector<std::string> words = with_empty_values(cli, args);
  std::reverse(words.begin(), words.end());  // CLI11 takes the words last first
  try {
    cli.parse(words);
  } catch (const CLI::CallForHelp&) {
    return {Outcome::Help, {}};
  } catch (const CLI::ArgumentMismatch& e) {
    return {Outcome::Fault, mismatch_fault(cli, e)};
  } catch (const CLI::ParseError& e) {
    return {Outcome::Fault, e.what()};
  }
  if (!cli.remaining().empty()) return {Outcome::Fault, "unknown option " + cli.remaining()[0]};
  return {};
}

}  // namespace brenvale
