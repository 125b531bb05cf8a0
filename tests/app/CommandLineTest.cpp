// The programs' command lines: what each takes, what it refuses with which line, and the
// window's controls set from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/FakePorts.h"
#include "text/Catalogue.h"

namespace {

using app::TCommandLine;
using app::TProgram;

// A thin wrapper so the cases read as program plus arguments.
TCommandLine Parse(TProgram program, const std::vector<std::string>& args) {
  return app::ParseCommandLine(program, args);
}

// Returns the message of the EUsage that ParseCommandLine throws, or "(accepted)" when the
// arguments parse.
std::string UsageError(TProgram program, const std::vector<std::string>& args) {
  try {
    app::ParseCommandLine(program, args);
  } catch (const app::EUsage& e) {
    return e.what();
  }
  return "(accepted)";
}

// An empty command line leaves every optional setting unset, both flags off and the delay at 0,
// for both programs.
TEST(CommandLine, NothingGivenKeepsEveryDefault) {
  for (TProgram program : {TProgram::Window, TProgram::Shot}) {
    const TCommandLine line = Parse(program, {});
    EXPECT_EQ(line.action, TCommandLine::Action::Run);
    EXPECT_FALSE(line.area || line.format || line.save || line.folder || line.hotkey || line.output);
    EXPECT_FALSE(line.start || line.beep);
    EXPECT_EQ(line.delaySeconds, 0);
  }
}

TEST(CommandLine, LongShortAndAttachedSpellingsReadAlike) {
  struct Case {
    TProgram program;
    std::vector<std::string> args;
    std::optional<app::CaptureArea> area;
    std::optional<app::OutputFormat> format;
    std::optional<app::SaveMethod> save;
    std::optional<std::string> folder;
    std::optional<std::string> output;
  };
  // When an option repeats, the last value wins. A folder on its own implies folder saving. -o
  // takes the format from the file's extension, matched in either case, unless -f names one. "-"
  // and names without an extension leave the format unset.
  const Case cases[] = {
      {TProgram::Shot, {"--area", "client"}, app::caActiveClient, {}, {}, {}, {}},
      {TProgram::Shot, {"-a", "desktop", "-f", "png"}, app::caDesktop, app::ofPNG, {}, {}, {}},
      {TProgram::Shot, {"-adesktop", "--format=gif"}, app::caDesktop, app::ofGIF, {}, {}, {}},
      {TProgram::Shot, {"-f", "jpeg"}, {}, app::ofJPEG, {}, {}, {}},
      {TProgram::Shot, {"--area", "client", "--area=window"}, app::caActiveWindow, {}, {}, {}, {}},  // the last counts
      {TProgram::Shot, {"--folder", "/tmp/s"}, {}, {}, app::smFolder, "/tmp/s", {}},
      {TProgram::Shot, {"--save", "folder"}, {}, {}, app::smFolder, {}, {}},
      {TProgram::Shot, {"--save=folder", "--folder", "d"}, {}, {}, app::smFolder, "d", {}},
      // -o: the format from the name, unless --format says otherwise.
      {TProgram::Shot, {"-o", "a.PNG"}, {}, app::ofPNG, {}, {}, "a.PNG"},
      {TProgram::Shot, {"-oa.jpeg"}, {}, app::ofJPEG, {}, {}, "a.jpeg"},
      {TProgram::Shot, {"--output=shot", "-f", "gif"}, {}, app::ofGIF, {}, {}, "shot"},
      {TProgram::Shot, {"-o", "-"}, {}, {}, {}, {}, "-"},
      {TProgram::Window, {"-a", "client", "--save", "desktop", "-f", "jpg"}, app::caActiveClient, app::ofJPEG,
       app::smDesktop, {}, {}},
      {TProgram::Window, {"--folder=/a b"}, {}, {}, app::smFolder, "/a b", {}},
  };
  for (const Case& c : cases) {
    const TCommandLine line = Parse(c.program, c.args);
    // The first argument labels the failing case in the test output.
    const std::string named = c.args[0];
    EXPECT_EQ(line.area, c.area) << named;
    EXPECT_EQ(line.format, c.format) << named;
    EXPECT_EQ(line.save, c.save) << named;
    EXPECT_EQ(line.folder, c.folder) << named;
    EXPECT_EQ(line.output, c.output) << named;
  }
  // The delay accepts fractions and both the separate and the attached "=" spelling.
  EXPECT_EQ(Parse(TProgram::Shot, {"-d", "2.5"}).delaySeconds, 2.5);
  EXPECT_EQ(Parse(TProgram::Shot, {"--delay=3"}).delaySeconds, 3);
  EXPECT_TRUE(Parse(TProgram::Shot, {"--beep"}).beep);
  EXPECT_TRUE(Parse(TProgram::Window, {"--start"}).start);
  // Help and version are recognised by both programs, in short and long form.
  for (TProgram program : {TProgram::Window, TProgram::Shot}) {
    EXPECT_EQ(Parse(program, {"-h"}).action, TCommandLine::Action::Help);
    EXPECT_EQ(Parse(program, {"--help"}).action, TCommandLine::Action::Help);
    EXPECT_EQ(Parse(program, {"-V"}).action, TCommandLine::Action::Version);
    EXPECT_EQ(Parse(program, {"--version"}).action, TCommandLine::Action::Version);
  }
}

TEST(CommandLine, HotkeyCombinations) {
  using H = app::THotkeyControls;
  // Modifiers are matched without regard to case and in any order, with synonyms such as Control,
  // Win and Super. Exactly one key must follow. A bare key with no modifier is accepted, and so is
  // "+" as the key after "Ctrl+".
  const std::pair<const char*, std::optional<H>> cases[] = {
      {"Ctrl+Shift+P", H{true, true, false, false, "P"}},
      {"alt+WIN+q", H{false, false, true, true, "q"}},
      {"Control+Super+1", H{true, false, false, true, "1"}},
      {"Ctrl++", H{true, false, false, false, "+"}},
      {"W", H{false, false, false, false, "W"}},  // no modifier: the bare key, as the boxes allow
      {"Shift+ｗ", H{false, true, false, false, "ｗ"}},  // the field takes the full-width form
      {"Ctrl+Shift", std::nullopt},                  // no key
      {"Ctrl+PP", std::nullopt},                     // one key only
      {"Hyper+P", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"Ctrl+é", std::nullopt},                      // names no key
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(app::ParseHotkeyCombination(text), expected) << text;
}

TEST(CommandLine, ErrorsSayWhatIsWrong) {
  // The messages are compared in English, so the catalogue language is fixed for this test.
  text::LanguageScope english("en");
  struct Case {
    TProgram program;
    std::vector<std::string> args;
    std::string message;
  };
  // Each message names the option as it was typed (-a or --area) and lists the accepted values.
  // Options of the other program count as unknown. Delays outside 0 to 86400, negative,
  // non-numeric or in exponent form, are refused.
  const Case cases[] = {
      {TProgram::Shot, {"--area", "screen"}, "--area takes window, client or desktop, not \"screen\""},
      {TProgram::Shot, {"-a", "screen"}, "-a takes window, client or desktop, not \"screen\""},
      {TProgram::Shot, {"--format=tiff"}, "--format takes bmp, png, gif or jpg, not \"tiff\""},
      {TProgram::Window, {"--save", "cloud"}, "--save takes desktop or folder, not \"cloud\""},
      {TProgram::Shot, {"--format"}, "--format needs a value (see --help)"},
      {TProgram::Shot, {"-o"}, "-o needs a value (see --help)"},
      {TProgram::Shot, {"--folder", ""}, "--folder needs a folder"},
      {TProgram::Shot, {"-o", ""}, "-o needs a file name, or - for standard output"},
      {TProgram::Shot, {"--beep=yes"}, "--beep takes no value"},
      {TProgram::Shot, {"-hx"}, "unknown argument \"-hx\" (see --help)"},
      {TProgram::Shot, {"shot.png"}, "unknown argument \"shot.png\" (see --help)"},
      {TProgram::Shot, {"-"}, "unknown argument \"-\" (see --help)"},
      // Each program's own options only.
      {TProgram::Shot, {"--start"}, "unknown argument \"--start\" (see --help)"},
      {TProgram::Shot, {"--hotkey", "Ctrl+P"}, "unknown argument \"--hotkey\" (see --help)"},
      {TProgram::Window, {"-o", "a.png"}, "unknown argument \"-o\" (see --help)"},
      {TProgram::Window, {"--beep"}, "unknown argument \"--beep\" (see --help)"},
      {TProgram::Shot, {"--save", "desktop", "--folder", "d"}, "--folder goes with --save folder, not --save desktop"},
      {TProgram::Shot, {"-o", "a.png", "--folder", "d"}, "-o names the file itself: it goes without --save and --folder"},
      {TProgram::Shot, {"--save", "folder", "-o", "-"}, "-o names the file itself: it goes without --save and --folder"},
      {TProgram::Shot, {"-o", "shot.tiff"},
       "cannot tell the format of \"shot.tiff\" from its extension (.bmp, .png, .gif, .jpg or .jpeg): add --format"},
      {TProgram::Shot, {"-d", "-1"}, "--delay takes a number of seconds from 0 to 86400, not \"-1\""},
      {TProgram::Shot, {"-d", "soon"}, "--delay takes a number of seconds from 0 to 86400, not \"soon\""},
      {TProgram::Shot, {"-d", "1e9"}, "--delay takes a number of seconds from 0 to 86400, not \"1e9\""},
      {TProgram::Shot, {"-d", "100000"}, "--delay takes a number of seconds from 0 to 86400, not \"100000\""},
      {TProgram::Window, {"--hotkey", "Ctrl+Shift"},
       "--hotkey takes Ctrl, Shift, Alt or Win and one key joined by \"+\", such as Ctrl+Shift+P, not \"Ctrl+Shift\""},
  };
  for (const Case& c : cases) EXPECT_EQ(UsageError(c.program, c.args), c.message) << c.args[0];
}

// --help and --version print and end with 0, a usage error prints one line, with the
// program's name, and ends with 2; anything else goes on.
TEST(CommandLine, ReadCommandLineEndsOnlyForHelpVersionAndErrors) {
  text::LanguageScope english("en");
  struct Case {
    TProgram program;
    std::vector<std::string> args;
    std::optional<int> status;
    std::string out, err;
  };
  // Version prints to the out writer and returns 0. A usage error prints one line to err, prefixed
  // with the program's name, and returns 2. Any other valid line returns nullopt so the program
  // goes on.
  const Case cases[] = {
      {TProgram::Shot, {"-V"}, 0, "vantora-shot " VANTORA_VERSION "\n", ""},
      {TProgram::Window, {"--version"}, 0, "vantora " VANTORA_VERSION "\n", ""},
      {TProgram::Shot, {"--bogus"}, 2, "", "vantora-shot: unknown argument \"--bogus\" (see --help)\n"},
      {TProgram::Window, {"-a"}, 2, "", "vantora: -a needs a value (see --help)\n"},
      {TProgram::Window, {"--start"}, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    std::string out, err;
    TCommandLine line;
    // The two callbacks collect standard output and standard error separately, and both report
    // success.
    const auto status = app::ReadCommandLine(c.program, c.args, line,
                                             {[&](std::string_view t) { out += t; return true; },
                                              [&](std::string_view t) { err += t; return true; }});
    EXPECT_EQ(status, c.status) << c.args[0];
    EXPECT_EQ(out, c.out) << c.args[0];
    EXPECT_EQ(err, c.err) << c.args[0];
  }
  std::string help;
  TCommandLine line;
  // Help goes to the out writer. Only the beginning of the usage line is checked.
  app::ReadCommandLine(TProgram::Window, std::vector<std::string>{"-h"}, line,
                       {[&](std::string_view t) { help += t; return true; }, [](std::string_view) { return true; }});
  EXPECT_TRUE(help.starts_with("usage: vantora [--hotkey COMBINATION]")) << help;
}

// The usage text and the error messages follow the active language. The English scope ends with
// its block before the Japanese scope begins.
TEST(CommandLine, UsageListsTheFormatsWithTheDefaultMarkedInEachLanguage) {
  {
    text::LanguageScope english("en");
    const std::string usage = app::Usage(TProgram::Shot);
    EXPECT_TRUE(usage.starts_with("usage: vantora-shot [-a AREA] [-f FORMAT]")) << usage;
    EXPECT_NE(usage.find("  -f, --format FORMAT   bmp (default), png, gif or jpg\n"), std::string::npos) << usage;
  }
  text::LanguageScope japanese("ja");
  const std::string usage = app::Usage(TProgram::Window);
  EXPECT_TRUE(usage.starts_with("使い方: vantora [--hotkey COMBINATION]")) << usage;
  EXPECT_NE(usage.find("  -f, --format FORMAT   bmp (既定)、png、gif、または jpg\n"), std::string::npos) << usage;
  EXPECT_EQ(UsageError(TProgram::Shot, {"--area", "screen"}),
            "--area には window、client、または desktop を指定してください (\"screen\" は使えません)");
}

// Only what the command line gives changes; the folder field gets the text as typed.
TEST(CommandLine, TheWindowShowsTheGivenSettingsAndKeepsTheRest) {
  // Preset controls that the command line should change or keep: Ctrl and Shift with W, and a
  // desktop folder path.
  testsupport::FakeView view;
  view.ctrl = view.shift = true, view.hot = "W", view.dir = "/home/u/Desktop/";
  // A given hotkey replaces all four modifier boxes and the key together. Area and save method
  // were not given, so they keep the view's values.
  app::ShowCommandLineSettings(view, Parse(TProgram::Window, {"--hotkey", "Alt+Win+p", "-f", "png"}));
  EXPECT_FALSE(view.ctrl || view.shift);
  EXPECT_TRUE(view.alt && view.win);
  EXPECT_EQ(view.hot, "p");
  EXPECT_EQ(view.format, app::ofPNG);
  EXPECT_EQ(view.area, app::caActiveWindow);
  EXPECT_EQ(view.save, app::smDesktop);
  EXPECT_EQ(view.dir, "/home/u/Desktop/");

  // The folder replaces the field text exactly as given, with no trailing separator added. The
  // hotkey from the earlier call stays because this line gives none.
  app::ShowCommandLineSettings(view, Parse(TProgram::Window, {"--folder", "/srv/shots", "-a", "desktop"}));
  EXPECT_EQ(view.dir, "/srv/shots");
  EXPECT_EQ(view.save, app::smFolder);
  EXPECT_EQ(view.area, app::caDesktop);
  EXPECT_EQ(view.hot, "p");
}

}  // namespace
