#include "tools/shot/ShotOptions.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace shot {

namespace {

template <class T, std::size_t N>
T Choice(const std::string& option, const std::string& value, const std::pair<const char*, T> (&choices)[N],
         const char* spelled) {
  for (const auto& [name, result] : choices)
    if (value == name) return result;
  throw EShotUsage("vantora-shot: " + option + " takes " + spelled + ", not \"" + value + "\"");
}

constexpr std::pair<const char*, app::CaptureArea> Areas[] = {
    {"window", app::caActiveWindow}, {"client", app::caActiveClient}, {"desktop", app::caDesktop}};
// The format table's command-line names, "bmp, png, gif or jpg" (marked: " (default)"
// after that one's name), or joined by "|".
std::string FormatNames(std::optional<app::OutputFormat> marked = std::nullopt) {
  std::string names;
  const std::size_t count = std::size(output::OutputFormats);
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) names += i + 1 == count ? " or " : ", ";
    names += output::OutputFormats[i].name;
    if (marked == output::OutputFormats[i].format) names += " (default)";
  }
  return names;
}
std::string FormatChoices() {
  std::string names;
  for (const output::TFormatRow& row : output::OutputFormats) names += (names.empty() ? "" : "|") + std::string(row.name);
  return names;
}

}  // namespace

std::string ShotUsage() {
  return "usage: vantora-shot [--area window|client|desktop] [--format " + FormatChoices() +
         "] [--folder DIR] [--beep]\n"
         "       vantora-shot --help | --version\n"
         "Takes one capture of the desktop (the X display, or a Wayland compositor's own road)\n"
         "and saves it as the hotkey of vantora does; prints the path of the file written.\n"
         "  --area    window: the active window with its frame (default); client: without it;\n"
         "            desktop: the whole desktop\n"
         "  --format  " + FormatNames(TShotOptions().format) + "\n"
         "  --folder  save into DIR as 1-.png, 2-.png, ...; without it the file goes to the\n"
         "            desktop folder, named after the window's title (1-Title.png)\n"
         "  --beep    ring the bell first, as the hotkey does\n";
}

TShotOptions ParseShotOptions(std::span<const std::string> args) {
  TShotOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string option = args[i];
    std::optional<std::string> value;
    if (const std::size_t equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    const bool takesValue = option == "--area" || option == "--format" || option == "--folder";
    if (takesValue && !value) {
      if (i + 1 == args.size()) throw EShotUsage("vantora-shot: " + option + " needs a value (see --help)");
      value = args[++i];
    }
    if (!takesValue && value) throw EShotUsage("vantora-shot: " + option + " takes no value");

    if (option == "--area") {
      options.area = Choice(option, *value, Areas, "window, client or desktop");
    } else if (option == "--format") {
      const std::optional<app::OutputFormat> format = output::FormatFromName(*value);
      if (!format) throw EShotUsage("vantora-shot: --format takes " + FormatNames() + ", not \"" + *value + "\"");
      options.format = *format;
    } else if (option == "--folder") {
      if (value->empty()) throw EShotUsage("vantora-shot: --folder needs a folder");
      options.folder = *value;
    } else if (option == "--beep") {
      options.beep = true;
    } else if (option == "--help") {
      options.action = TShotOptions::Action::Help;
    } else if (option == "--version") {
      options.action = TShotOptions::Action::Version;
    } else {
      throw EShotUsage("vantora-shot: unknown argument \"" + option + "\" (see --help)");
    }
  }
  return options;
}

}  // namespace shot
