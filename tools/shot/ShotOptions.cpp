/*
 * Parses vantora-shot's arguments into TShotOptions and turns them into a capture request. Each
 * error throws EShotUsage with a message formatted from the catalogue in the current language.
 * Accepted values are listed the way a sentence lists them, and the usage text is built the same
 * way from the output format table.
 */
#include "tools/shot/ShotOptions.h"

#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "app/gui_benri.h"
#include "text/Catalogue.h"

namespace shot {

namespace {

// %1: an option; %2: the values it takes; %3: the value given.
constexpr text::Text TakesText{"shot.takes"};
// %1: an option.
constexpr text::Text NeedsValueText{"shot.needsValue"};
constexpr text::Text TakesNoValueText{"shot.takesNoValue"};
constexpr text::Text NeedsFolderText{"shot.needsFolder"};
// %1: the argument.
constexpr text::Text UnknownArgumentText{"shot.unknownArgument"};
// %1: the formats' names joined by "|"; %2: the same as a sentence lists them.
constexpr text::Text UsageText{"shot.usage"};
// After the default format's name.
constexpr text::Text DefaultMark{"shot.default"};

// The value is matched exactly against the table's names; on a miss, --area full throws a message
// naming window, client and desktop through OrList.
template <class T, std::size_t N>
T Choice(const std::string& option, const std::string& value, const std::pair<const char*, T> (&choices)[N]) {
  for (const auto& [name, result] : choices)
    if (value == name) return result;
  std::vector<std::string> names;
  for (const auto& choice : choices) names.emplace_back(choice.first);
  throw EShotUsage(text::Format(TakesText, {option, text::OrList(names), value}));
}

constexpr std::pair<const char*, app::CaptureArea> Areas[] = {
    {"window", app::caActiveWindow}, {"client", app::caActiveClient}, {"desktop", app::caDesktop}};
// The format table's command-line names, "bmp, png, gif or jpg" (marked: the default
// mark after that one's name), or joined by "|".
std::string FormatNames(std::optional<app::OutputFormat> marked = std::nullopt) {
  std::vector<std::string> names;
  for (const output::TFormatRow& row : output::OutputFormats)
    names.push_back(std::string(row.name) + (marked == row.format ? DefaultMark.Str() : std::string()));
  return text::OrList(names);
}
std::string FormatChoices() {
  std::string names;
  for (const output::TFormatRow& row : output::OutputFormats) names += (names.empty() ? "" : "|") + std::string(row.name);
  return names;
}

}  // namespace

std::string ShotUsage() { return text::Format(UsageText, {FormatChoices(), FormatNames(TShotOptions().format)}) + "\n"; }

TShotOptions ParseShotOptions(std::span<const std::string> args) {
  TShotOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> value;
    // Only arguments that start with -- are split, at their first '=', so --folder=a=b gives the
    // value a=b, while -x=y stays whole and is refused as unknown.
    if (const std::size_t equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    const bool takesValue = option == "--area" || option == "--format" || option == "--folder";
    if (takesValue && !value) {
      // Without '=', the next argument is taken whatever it looks like, so --folder --beep sets
      // the folder to --beep.
      if (i + 1 == args.size()) throw EShotUsage(text::Format(NeedsValueText, {option}));
      value = args[++i];
    }
    // --beep=1 is refused here, not ignored.
    if (!takesValue && value) throw EShotUsage(text::Format(TakesNoValueText, {option}));

    if (option == "--area") {
      options.area = Choice(option, *value, Areas);
    } else if (option == "--format") {
      const std::optional<app::OutputFormat> format = output::FormatFromName(*value);
      if (!format) throw EShotUsage(text::Format(TakesText, {option, FormatNames(), *value}));
      options.format = *format;
    } else if (option == "--folder") {
      // --folder= and an empty next argument are both refused; a repeated option keeps its last
      // value.
      if (value->empty()) throw EShotUsage(NeedsFolderText.Str());
      options.folder = *value;
    } else if (option == "--beep") {
      options.beep = true;
    } else if (option == "--help") {
      // --help and --version only set the action, so later arguments are still parsed and can
      // still throw.
      options.action = TShotOptions::Action::Help;
    } else if (option == "--version") {
      options.action = TShotOptions::Action::Version;
    } else {
      throw EShotUsage(text::Format(UnknownArgumentText, {option}));
    }
  }
  return options;
}

app::TCaptureRequest CaptureRequestOf(const TShotOptions& options) {
  // Without a folder the request saves to the desktop with an empty folder; a given folder gets
  // its trailing delimiter.
  if (!options.folder) return {options.area, app::smDesktop, {}, options.format};
  return {options.area, app::smFolder, app::WithTrailingDelimiter(*options.folder), options.format};
}

}  // namespace shot
