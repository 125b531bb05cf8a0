#include "tools/shot/ShotOptions.h"

#include <string_view>
#include <utility>

namespace shot {

const char ShotUsage[] =
    "usage: vantora-shot [--area window|client|desktop] [--format bmp|png|gif|jpg] [--folder DIR] [--beep]\n"
    "       vantora-shot --help | --version\n"
    "Takes one capture of the X display and saves it as the hotkey of vantora does; prints\n"
    "the path of the file written.\n"
    "  --area    window: the active window with its frame (default); client: without it;\n"
    "            desktop: the whole desktop\n"
    "  --format  bmp (default), png, gif or jpg\n"
    "  --folder  save into DIR as 1-.png, 2-.png, ...; without it the file goes to the\n"
    "            desktop folder, named after the window's title (1-Title.png)\n"
    "  --beep    ring the bell first, as the hotkey does\n";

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
constexpr std::pair<const char*, app::OutputFormat> Formats[] = {
    {"bmp", app::ofBMP}, {"png", app::ofPNG}, {"gif", app::ofGIF}, {"jpg", app::ofJPEG}};

}  // namespace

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
      options.format = Choice(option, *value, Formats, "bmp, png, gif or jpg");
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
