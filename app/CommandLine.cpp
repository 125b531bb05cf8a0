/*
 * Parses both programs' arguments against one option table, whose takers field hides each option
 * from the program that does not take it. ParseCommandLine finds each argument's row, takes its
 * value either attached or from the next argument, and stores it in a TCommandLine field.
 * CheckTogether then rejects settings that conflict and derives -o's format. Every user-facing
 * error is an EUsage, which ReadCommandLine writes to err with exit status 2. The help and error
 * texts list formats from the same output table that the parsing uses.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "app/HotkeyKey.h"
#include "text/Catalogue.h"

namespace app {
namespace {

// %1: an option; %2: the values it takes; %3: the value given.
constexpr text::Text TakesText{"cli.takes"};
// %1: an option.
constexpr text::Text NeedsValueText{"cli.needsValue"};
// %1: an option, as for NeedsValueText.
constexpr text::Text TakesNoValueText{"cli.takesNoValue"};
// No arguments: raised for an empty --folder value.
constexpr text::Text NeedsFolderText{"cli.needsFolder"};
// No arguments: raised for an empty -o value.
constexpr text::Text NeedsFileText{"cli.needsFile"};
// %1: the argument.
constexpr text::Text UnknownArgumentText{"cli.unknownArgument"};
// No arguments: --folder given together with --save desktop.
constexpr text::Text FolderWithDesktopText{"cli.folderWithDesktop"};
// No arguments: -o given together with --save or --folder.
constexpr text::Text OutputWithSaveText{"cli.outputWithSave"};
// %1: the file; %2: the extensions that name a format.
constexpr text::Text UnknownExtensionText{"cli.unknownExtension"};
// %1: the value given.
constexpr text::Text DelayText{"cli.delay"};
// %1: the value given to --hotkey.
constexpr text::Text HotkeyText{"cli.hotkey"};
// %1: the formats' names joined by "|"; %2: the same as a sentence lists them.
constexpr text::Text WindowUsageText{"cli.usage.window"};
// Formatted with the same %1 and %2 as WindowUsageText.
constexpr text::Text ShotUsageText{"cli.usage.shot"};
// After the default format's name.
constexpr text::Text DefaultMark{"cli.default"};

// The longest wait --delay takes: a day.
constexpr double MaxDelaySeconds = 24 * 60 * 60;

// One id per row of Options; ParseCommandLine's switch has a case for each.
enum TOptionId { opArea, opFormat, opSave, opFolder, opHotkey, opStart, opOutput, opDelay, opBeep, opHelp, opVersion };

// Which programs take an option.
enum TTakers { forWindow = 1, forShot = 2, forBoth = 3 };

struct TOptionRow {
  TOptionId id;
  std::string_view longName;  // without "--"
  char shortName;             // 0: none
  bool takesValue;
  TTakers takers;
};

// The first row that matches wins, but no two rows can match one argument: the short letters are
// all distinct, and long names must match whole, up to any "=".
constexpr TOptionRow Options[] = {
    {opArea, "area", 'a', true, forBoth},      {opFormat, "format", 'f', true, forBoth},
    {opSave, "save", 0, true, forBoth},        {opFolder, "folder", 0, true, forBoth},
    {opHotkey, "hotkey", 0, true, forWindow},  {opStart, "start", 0, false, forWindow},
    {opOutput, "output", 'o', true, forShot},  {opDelay, "delay", 'd', true, forShot},
    {opBeep, "beep", 0, false, forShot},       {opHelp, "help", 'h', false, forBoth},
    {opVersion, "version", 'V', false, forBoth},
};

// A bit test: forBoth (3) holds both bits. A row without the program's bit is skipped, so the
// other program reports that option as an unknown argument.
bool Takes(TProgram program, const TOptionRow& row) {
  return (row.takers & (program == TProgram::Window ? forWindow : forShot)) != 0;
}

// The option row an argument names ("--area", "--area=x", "-a", "-ax"), with the value
// written into the argument itself, if any.
struct TNamedOption {
  const TOptionRow* row = nullptr;
  std::optional<std::string> attached;
};

TNamedOption NameOption(TProgram program, const std::string& arg) {
  for (const TOptionRow& row : Options) {
    if (!Takes(program, row)) continue;
    // A long form: the name runs up to the first "=", so "--area=x=y" gives "x=y" and "--area="
    // gives an empty value. A long argument that names another row never reaches the short check
    // below.
    if (arg.starts_with("--") && arg.size() > 2) {
      const std::string_view rest = std::string_view(arg).substr(2);
      const std::size_t equals = rest.find('=');
      if (rest.substr(0, equals) != row.longName) continue;
      if (equals == std::string_view::npos) return {&row, std::nullopt};
      return {&row, std::string(rest.substr(equals + 1))};
    }
    // A short form: the letter after "-", with any further bytes as the value, so "-awindow" is -a
    // with "window".
    if (row.shortName != 0 && arg.size() >= 2 && arg[0] == '-' && arg[1] == row.shortName) {
      if (arg.size() == 2) return {&row, std::nullopt};
      return {&row, arg.substr(2)};
    }
  }
  // No row this program takes matches; the null row is reported by the caller as an unknown
  // argument.
  return {};
}

// How an option is named in a message: as the user wrote it, without a value.
std::string Spelling(const std::string& arg, const TOptionRow& row) {
  // "--area=x" gives "--area" and "-ax" gives "-a".
  if (arg.starts_with("--")) return "--" + std::string(row.longName);
  return std::string("-") + row.shortName;
}

template <class T, std::size_t N>
T Choice(const std::string& option, const std::string& value, const std::pair<const char*, T> (&choices)[N]) {
  // An exact, case-sensitive match against the table's names; on a miss, the message lists every
  // name through text::OrList along with the value given.
  for (const auto& [name, result] : choices)
    if (value == name) return result;
  std::vector<std::string> names;
  for (const auto& choice : choices) names.emplace_back(choice.first);
  throw EUsage(text::Format(TakesText, {option, text::OrList(names), value}));
}

constexpr std::pair<const char*, CaptureArea> Areas[] = {
    {"window", caActiveWindow}, {"client", caActiveClient}, {"desktop", caDesktop}};
constexpr std::pair<const char*, SaveMethod> SaveMethods[] = {{"desktop", smDesktop}, {"folder", smFolder}};

// The format table's command-line names, "bmp, png, gif or jpg" (the default marked),
// or joined by "|".
std::string FormatNames(std::optional<OutputFormat> marked = std::nullopt) {
  std::vector<std::string> names;
  for (const output::TFormatRow& row : output::OutputFormats)
    names.push_back(std::string(row.name) + (marked == row.format ? DefaultMark.Str() : std::string()));
  return text::OrList(names);
}
// Joined by "|" for the usage text's %1: rows named bmp and png give "bmp|png".
std::string FormatChoices() {
  std::string names;
  for (const output::TFormatRow& row : output::OutputFormats) {
    if (!names.empty()) names += '|';
    names += row.name;
  }
  return names;
}
std::string FormatExtensions() {
  std::vector<std::string> extensions;
  for (const output::TFormatRow& row : output::OutputFormats) {
    extensions.emplace_back(row.extension);
    // A row's alias is listed with a "." in front, next to its extension, for the message about an
    // -o name whose extension names no format.
    if (!row.alias.empty()) extensions.push_back("." + std::string(row.alias));
  }
  return text::OrList(extensions);
}

double DelaySeconds(const std::string& value) {
  double seconds = -1;
  const char* end = value.data() + value.size();
  // The fixed format only: "1.5" and "2" pass, and "1e3" stops at "e" and fails the stop check. A
  // leading "+" fails to parse, "inf" and "nan" fail isfinite, "-1" is below 0, and "86401" is
  // over the day; "86400" passes.
  const auto [stop, error] = std::from_chars(value.data(), end, seconds, std::chars_format::fixed);
  if (error != std::errc() || stop != end || !std::isfinite(seconds) || seconds < 0 || seconds > MaxDelaySeconds)
    throw EUsage(text::Format(DelayText, {value}));
  return seconds;
}

// The settings that cannot stand together, and the format -o's name gives.
void CheckTogether(TCommandLine& line) {
  // An explicit --save desktop conflicts with --folder, while --folder alone switches save to
  // smFolder.
  if (line.folder && line.save == smDesktop) throw EUsage(FolderWithDesktopText.Str());
  if (line.folder) line.save = smFolder;
  if (!line.output) return;
  // Because --folder has already set save above, -o with --folder is refused here even without
  // --save.
  if (line.save || line.folder) throw EUsage(OutputWithSaveText.Str());
  // An explicit --format wins, and standard output has no name to read a format from, so the
  // format stays as given, possibly unset.
  if (line.format || line.WritesToStandardOutput()) return;
  // Otherwise -o's file name gives the format; a name FormatFromPath does not recognise is an
  // error listing every accepted extension.
  line.format = output::FormatFromPath(*line.output);
  if (!line.format) throw EUsage(text::Format(UnknownExtensionText, {*line.output, FormatExtensions()}));
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII A to Z fold; every other byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The bytes of the first UTF-8 character of text (at least one byte).
std::size_t FirstCharacterBytes(std::string_view text) {
  // The caller passes non-empty text. The lead byte gives the length: below 0x80 one byte, from
  // 0xC0 two, from 0xE0 three, from 0xF0 four, and a stray continuation byte counts as one.
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t bytes = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // Clamped so that a sequence cut short at the end is not counted past the text.
  return std::min(bytes, text.size());
}

}  // namespace

std::string_view ProgramName(TProgram program) { return program == TProgram::Window ? "vantora" : "vantora-shot"; }

std::string ProgramMessage(TProgram program, std::string_view text) {
  return std::string(ProgramName(program)) + ": " + std::string(text);
}

std::optional<THotkeyControls> ParseHotkeyCombination(std::string_view text) {
  THotkeyControls combination;
  // Aliases point at the same member, so "Ctrl+Control+P" just sets ctrl, and repeated modifiers
  // are accepted.
  const std::pair<const char*, bool THotkeyControls::*> modifiers[] = {
      {"ctrl", &THotkeyControls::ctrl}, {"control", &THotkeyControls::ctrl},
      {"shift", &THotkeyControls::shift}, {"alt", &THotkeyControls::alt},
      {"win", &THotkeyControls::win},   {"super", &THotkeyControls::win}};
  for (;;) {
    const std::size_t plus = text.find('+');
    // The last part is the key: one character, even a "+" ("Ctrl++").
    if (plus == std::string_view::npos || plus == 0) break;
    bool named = false;
    for (const auto& [name, flag] : modifiers) {
      if (!EqualIgnoringAsciiCase(text.substr(0, plus), name)) continue;
      combination.*flag = true;
      named = true;
    }
    // A part before the key that names no modifier rejects the whole text, e.g. "Hyper+P".
    if (!named) return std::nullopt;
    text.remove_prefix(plus + 1);
  }
  // "Ctrl+Shift+p" leaves "p", one character, which is accepted. "Ctrl+" leaves "" and "Ctrl+ab"
  // two characters, and both give nullopt. The empty check also keeps HotkeyVirtualKey's default W
  // from applying here.
  if (text.empty() || FirstCharacterBytes(text) != text.size() || !HotkeyVirtualKey(text)) return std::nullopt;
  combination.key = std::string(text);
  return combination;
}

TCommandLine ParseCommandLine(TProgram program, std::span<const std::string> args) {
  TCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto [row, attached] = NameOption(program, arg);
    if (row == nullptr) throw EUsage(text::Format(UnknownArgumentText, {arg}));
    const std::string option = Spelling(arg, *row);
    std::optional<std::string> value = attached;
    if (row->takesValue && !value) {
      if (i + 1 == args.size()) throw EUsage(text::Format(NeedsValueText, {option}));
      // The next argument is taken as the value even when it starts with "-", so "--folder -x"
      // sets the folder to "-x".
      value = args[++i];
    }
    if (!row->takesValue && value) {
      // "-hx" is not -h with a value but an argument of its own.
      if (!arg.starts_with("--")) throw EUsage(text::Format(UnknownArgumentText, {arg}));
      throw EUsage(text::Format(TakesNoValueText, {option}));
    }

    switch (row->id) {
      // Every case that reads *value belongs to a row with takesValue, and the steps above have
      // given such a row a value.
      case opArea: line.area = Choice(option, *value, Areas); break;
      case opSave: line.save = Choice(option, *value, SaveMethods); break;
      case opFormat:
        line.format = output::FormatFromName(*value);
        if (!line.format) throw EUsage(text::Format(TakesText, {option, FormatNames(), *value}));
        break;
      case opFolder:
        // An empty value, as from "--folder=", is refused.
        if (value->empty()) throw EUsage(NeedsFolderText.Str());
        line.folder = *value;
        break;
      case opHotkey:
        line.hotkey = ParseHotkeyCombination(*value);
        if (!line.hotkey) throw EUsage(text::Format(HotkeyText, {*value}));
        break;
      case opStart: line.start = true; break;
      case opOutput:
        if (value->empty()) throw EUsage(NeedsFileText.Str());
        line.output = *value;
        break;
      case opDelay: line.delaySeconds = DelaySeconds(*value); break;
      case opBeep: line.beep = true; break;
      // Later arguments overwrite earlier ones, so a --version after --help leaves Version as the
      // action.
      case opHelp: line.action = TCommandLine::Action::Help; break;
      case opVersion: line.action = TCommandLine::Action::Version; break;
    }
  }
  // Runs once after every argument is read, so conflicts are found in any order.
  CheckTogether(line);
  return line;
}

std::string VersionLine(std::string_view programName) {
  return std::string(programName) + " " + VANTORA_VERSION + "\n";
}

std::string Usage(TProgram program) {
  const text::Text& usage = program == TProgram::Window ? WindowUsageText : ShotUsageText;
  // Only the text differs between the programs; both get the "|"-joined names and the list with
  // ofBMP marked as the default.
  return text::Format(usage, {FormatChoices(), FormatNames(ofBMP)}) + "\n";
}

}  // namespace app

namespace app {

// line is assigned only when parsing succeeds. The result is 2 after a usage error, 0 after help
// or version, and nullopt otherwise.
std::optional<int> ReadCommandLine(TProgram program, std::span<const std::string> args, TCommandLine& line,
                                   const TTextStreams& streams) {
  try {
    line = ParseCommandLine(program, args);
  } catch (const EUsage& e) {
    streams.err(ProgramMessage(program, e.what()) + "\n");
    return 2;
  }
  if (line.action == TCommandLine::Action::Help) {
    streams.out(Usage(program));
    return 0;
  }
  if (line.action == TCommandLine::Action::Version) {
    streams.out(VersionLine(ProgramName(program)));
    return 0;
  }
  return std::nullopt;
}

// Only the settings present are applied, each through its own setter; absent ones leave the view
// unchanged.
void ShowCommandLineSettings(IMainWindowView& view, const TCommandLine& line) {
  if (line.hotkey) view.SetHotkeyControls(*line.hotkey);
  if (line.area) view.SetRadioArea(*line.area);
  if (line.save) view.SetRadioSave(*line.save);
  if (line.folder) view.SetEdtDir(*line.folder);
  if (line.format) view.SetRadioFormat(*line.format);
}

}  // namespace app
