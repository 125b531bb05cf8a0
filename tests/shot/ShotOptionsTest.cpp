// vantora-shot's command line: defaults, every option in both spellings, and the errors.
#include <gtest/gtest.h>

#include "tools/shot/ShotOptions.h"
#include "text/Catalogue.h"

namespace {

using shot::ParseShotOptions;
using shot::TShotOptions;

// Copies the brace list into a vector of strings so each case can give its arguments inline, the
// same form the table cases pass to ParseShotOptions directly.
TShotOptions Parse(std::initializer_list<std::string> args) {
  const std::vector<std::string> list(args);
  return ParseShotOptions(list);
}

// With no arguments at all the result is a capture of the active window as BMP, with no folder and
// no bell. With no folder given, CaptureRequestOf falls back to saving on the desktop.
TEST(ShotOptions, DefaultsAreTheWindows) {
  const TShotOptions o = Parse({});
  EXPECT_EQ(o.action, TShotOptions::Action::Capture);
  EXPECT_EQ(o.area, app::caActiveWindow);
  EXPECT_EQ(o.format, app::ofBMP);
  EXPECT_EQ(o.folder, std::nullopt);
  EXPECT_FALSE(o.beep);
  EXPECT_EQ(shot::CaptureRequestOf(o).save, app::smDesktop);
}

TEST(ShotOptions, EveryChoiceInBothSpellings) {
  struct Case {
    std::vector<std::string> args;
    app::CaptureArea area;
    app::OutputFormat format;
  };
  // The cases mix the separate-value and the "=" spellings and both option orders. The last case
  // shows that a repeated option keeps its final value, so "client" then "desktop" gives desktop.
  const Case cases[] = {
      {{"--area", "client"}, app::caActiveClient, app::ofBMP},
      {{"--area=desktop"}, app::caDesktop, app::ofBMP},
      {{"--area", "window", "--format", "png"}, app::caActiveWindow, app::ofPNG},
      {{"--format=gif"}, app::caActiveWindow, app::ofGIF},
      {{"--format", "jpg", "--area", "client"}, app::caActiveClient, app::ofJPEG},
      {{"--area", "client", "--area", "desktop"}, app::caDesktop, app::ofBMP},  // the last one counts
  };
  for (const Case& c : cases) {
    const TShotOptions o = ParseShotOptions(c.args);
    // Streaming the first argument names the failing case in the message, since a bare loop gives
    // no other clue which row broke.
    EXPECT_EQ(o.area, c.area) << c.args[0];
    EXPECT_EQ(o.format, c.format) << c.args[0];
  }
  // These flags take no value; each one alone sets one field and leaves the rest at their
  // defaults.
  EXPECT_TRUE(Parse({"--beep"}).beep);
  EXPECT_EQ(Parse({"--help"}).action, TShotOptions::Action::Help);
  EXPECT_EQ(Parse({"--version"}).action, TShotOptions::Action::Version);
}

TEST(ShotOptions, HelpListsTheFormatsWithTheDefaultMarked) {
  // Pins the catalogue to English so the exact usage text can be compared.
  text::LanguageScope english("en");
  const std::string usage = shot::ShotUsage();
  EXPECT_TRUE(usage.starts_with("usage: vantora-shot [--area window|client|desktop] [--format bmp|png|gif|jpg] "
                                "[--folder DIR] [--beep]\n"))
      << usage;
  // Checks that the format line marks bmp as the default and is followed directly by the --folder
  // line.
  EXPECT_NE(usage.find("\n  --format  bmp (default), png, gif or jpg\n  --folder  "), std::string::npos) << usage;
}

TEST(ShotOptions, FolderIsTheFolderMethodWithItsFinalSlash) {
  // Each folder comes out with exactly one trailing slash. One already ending in a slash is not
  // doubled, "/" stays "/", and a relative path stays relative.
  for (const auto& [given, dir] : {std::pair<std::string, std::string>{"/tmp/shots", "/tmp/shots/"},
                                   {"/tmp/shots/", "/tmp/shots/"},
                                   {"relative", "relative/"},
                                   {"/", "/"}}) {
    const app::TCaptureRequest request = shot::CaptureRequestOf(Parse({"--folder", given}));
    EXPECT_EQ(request.save, app::smFolder);
    EXPECT_EQ(request.folder, dir);
  }
  // The "=" spelling keeps a space inside the value, so "/a b" becomes "/a b/".
  EXPECT_EQ(shot::CaptureRequestOf(Parse({"--folder=/a b"})).folder, "/a b/");
}

TEST(ShotOptions, ErrorsSayWhatIsWrong) {
  text::LanguageScope english("en");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--area", "screen"}, "vantora-shot: --area takes window, client or desktop, not \"screen\""},
      {{"--format=jpeg"}, "vantora-shot: --format takes bmp, png, gif or jpg, not \"jpeg\""},
      {{"--format"}, "vantora-shot: --format needs a value (see --help)"},
      {{"--folder", ""}, "vantora-shot: --folder needs a folder"},
      {{"--beep=yes"}, "vantora-shot: --beep takes no value"},
      {{"-a"}, "vantora-shot: unknown argument \"-a\" (see --help)"},
      {{"shot.png"}, "vantora-shot: unknown argument \"shot.png\" (see --help)"},
  };
  for (const auto& [args, message] : cases) {
    try {
      ParseShotOptions(args);
      // ADD_FAILURE rather than FAIL, so a wrongly accepted case does not stop the remaining ones
      // from running.
      ADD_FAILURE() << "accepted " << args[0];
    } catch (const shot::EShotUsage& e) {
      // message is a std::string, so the comparison with the C string from what() is by content,
      // not by pointer.
      EXPECT_EQ(e.what(), message);
    }
  }
}

// A Japanese user reads the same in Japanese, the option names and values as typed.
TEST(ShotOptions, JapaneseUsageAndErrors) {
  text::LanguageScope japanese("ja");
  EXPECT_TRUE(shot::ShotUsage().starts_with("使い方: vantora-shot [--area window|client|desktop] [--format bmp|png|gif|jpg]"));
  EXPECT_NE(shot::ShotUsage().find("  --format  bmp (既定)、png、gif、または jpg\n"), std::string::npos) << shot::ShotUsage();
  try {
    Parse({"--area", "screen"});
    ADD_FAILURE() << "accepted";
  } catch (const shot::EShotUsage& e) {
    // EXPECT_STREQ compares the two C strings by content; only the prose is translated, while the
    // option and the rejected value stay as typed.
    EXPECT_STREQ(e.what(), "vantora-shot: --area には window、client、または desktop を指定してください (\"screen\" は使えません)");
  }
}

}  // namespace
