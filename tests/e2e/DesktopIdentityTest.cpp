// What docks and task switchers read from the program's window on a real X server (Xvfb,
// no window manager needed): the icon (_NET_WM_ICON: width, height, then ARGB rows, for
// each size) and WM_CLASS, by which an X11 window is matched to its desktop file.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/x11/XClient.h"
#include "tests/support/x11/XServer.h"
#include "tests/support/Decoders.h"
#include "tests/support/LogText.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

namespace fs = std::filesystem;

// The sizes the build draws the icon at (an icon theme's bitmap folders).
const std::vector<int> IconSizes = {16, 24, 32, 48, 64, 128, 256};

std::vector<std::uint32_t> CardinalProperty(xtest::XClient& client, xcb_window_t window, const std::string& name) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      client.Connection(),
      xcb_get_property(client.Connection(), 0, window, client.Atom(name), XCB_ATOM_CARDINAL, 0, UINT32_MAX / 4),
      nullptr);
  std::vector<std::uint32_t> values;
  if (reply != nullptr && reply->format == 32) {
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return values;
}

std::string StringProperty(xtest::XClient& client, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      client.Connection(), xcb_get_property(client.Connection(), 0, window, property, XCB_ATOM_STRING, 0, 1024),
      nullptr);
  std::string text;
  if (reply != nullptr)
    text.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  free(reply);
  return text;
}

// One picture of _NET_WM_ICON's list, by its size.
using IconImages = std::map<int, std::vector<std::uint32_t>>;
IconImages SplitIcons(const std::vector<std::uint32_t>& values) {
  IconImages images;
  for (std::size_t at = 0; at + 2 <= values.size();) {
    const std::size_t width = values[at], height = values[at + 1];
    EXPECT_EQ(width, height) << "an icon that is not square";
    if (at + 2 + width * height > values.size()) {
      ADD_FAILURE() << "_NET_WM_ICON ends inside its " << width << " px picture";
      break;
    }
    images[int(width)].assign(values.begin() + at + 2, values.begin() + at + 2 + width * height);
    at += 2 + width * height;
  }
  return images;
}

// A PNG file's pixels as _NET_WM_ICON holds them: 0xAARRGGBB, row by row.
std::vector<std::uint32_t> ArgbOf(const std::string& png) {
  const testsupport::RGBImage image = testsupport::DecodePNG(testsupport::ReadFile(png));
  EXPECT_EQ(image.channels, 4) << png;
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      argb.push_back(std::uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2]);
    }
  return argb;
}

// Alpha exact; each colour within one step, which Qt's round trip through premultiplied
// alpha may take off a partly transparent pixel.
bool SamePixel(std::uint32_t shown, std::uint32_t drawn) {
  if ((shown >> 24) != (drawn >> 24)) return false;
  for (int shift : {0, 8, 16}) {
    const int a = (shown >> shift) & 0xFF, b = (drawn >> shift) & 0xFF;
    if (a - b > 1 || b - a > 1) return false;
  }
  return true;
}

// The desktop entry's value of a key, from the template the package's entry is made from.
std::string DesktopEntryValue(const std::string& key) {
  std::istringstream in(testsupport::ReadText(DESKTOP_TEMPLATE));
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// The program on a fresh Xvfb, its icon themes looked for in dataDir only.
class ProgramOnX {
 public:
  explicit ProgramOnX(const std::string& dataDir) : server_({640, 480, 24, true}), client_(server_.Display()) {
    fs::create_directories(home_.File("run"));
    fs::permissions(home_.File("run"), fs::perms::owner_all);
    program_ = std::make_unique<testsupport::Process>(
        std::vector<std::string>{VANTORA_EXE},
        std::vector<std::string>{"DISPLAY=" + server_.Display(), "HOME=" + home_.Path(),
                                 "XDG_CONFIG_HOME=" + home_.File("config"), "XDG_DATA_HOME=" + home_.File("data"),
                                 "XDG_DATA_DIRS=" + dataDir, "XDG_RUNTIME_DIR=" + home_.File("run"),
                                 "XDG_CURRENT_DESKTOP=", "QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8"},
        home_.File("vantora.log"));
    found_ = testsupport::WaitFor([&] {
      const std::string ids =
          testsupport::Run("DISPLAY=" + server_.Display() + " xdotool search --name '^Vantora$' 2>/dev/null");
      if (ids.empty()) return false;
      window_ = std::stoul(ids);
      return !CardinalProperty(client_, window_, "_NET_WM_ICON").empty();
    });
  }
  // Whether the window showed with an icon; the program's output when not.
  ::testing::AssertionResult Shown() const {
    if (found_) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no window with an icon: " << testsupport::ReadText(home_.File("vantora.log"));
  }
  IconImages Icons() { return SplitIcons(CardinalProperty(client_, window_, "_NET_WM_ICON")); }
  std::string WmClass() { return StringProperty(client_, window_, XCB_ATOM_WM_CLASS); }

 private:
  testsupport::TempDir home_;
  xtest::XServer server_;
  xtest::XClient client_;
  std::unique_ptr<testsupport::Process> program_;
  xcb_window_t window_ = 0;
  bool found_ = false;
};

// Without an icon theme that has it (a build tree, never installed), the window shows the
// drawings built into the program: every size, each pixel as the build drew it.
TEST(DesktopIdentity, WindowCarriesTheBuiltInIconAtEverySize) {
  testsupport::TempDir noThemes;
  ProgramOnX program(noThemes.Path());
  ASSERT_TRUE(program.Shown());
  const IconImages icons = program.Icons();
  std::vector<int> sizes;
  for (const auto& [size, pixels] : icons) sizes.push_back(size);
  EXPECT_EQ(sizes, IconSizes);
  for (const auto& [size, pixels] : icons) {
    SCOPED_TRACE(std::to_string(size) + " px");
    const std::vector<std::uint32_t> drawn = ArgbOf(ICON_DIR "/vantora-" + std::to_string(size) + ".png");
    ASSERT_EQ(pixels.size(), drawn.size());
    int wrong = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) wrong += !SamePixel(pixels[i], drawn[i]);
    EXPECT_EQ(wrong, 0);
  }
}

// An icon theme that holds an icon named after the application id (as the package
// installs it) wins over the built-in drawings: a theme of one red 48 px icon.
TEST(DesktopIdentity, IconThemeNamedAfterTheApplicationIdWins) {
  testsupport::TempDir data;
  const std::string theme = data.File("icons/hicolor");
  fs::create_directories(theme + "/48x48/apps");
  std::ofstream(theme + "/index.theme") << "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                                           "[48x48/apps]\nSize=48\nContext=Applications\nType=Fixed\n";
  int status = -1;
  testsupport::Run("ppmmake red 48 48 | pnmtopng > " + theme + "/48x48/apps/" APP_ID ".png 2>/dev/null", &status);
  ASSERT_EQ(status, 0) << "netpbm could not write the theme's icon";

  ProgramOnX program(data.Path());
  ASSERT_TRUE(program.Shown());
  const IconImages icons = program.Icons();
  ASSERT_EQ(icons.size(), 1u);
  ASSERT_EQ(icons.begin()->first, 48);
  EXPECT_EQ(icons.begin()->second, std::vector<std::uint32_t>(48 * 48, 0xFFFF0000u));
}

// GNOME Shell and Plasma match an X11 window (the program's window is one under Wayland
// too, through XWayland) to a desktop file by WM_CLASS: against the entry's StartupWMClass.
// Qt names the instance and the class after the executable.
TEST(DesktopIdentity, WmClassIsTheDesktopEntrysStartupWmClass) {
  testsupport::TempDir noThemes;
  ProgramOnX program(noThemes.Path());
  ASSERT_TRUE(program.Shown());
  const std::string startupClass = DesktopEntryValue("StartupWMClass");
  ASSERT_FALSE(startupClass.empty()) << "the desktop entry names no StartupWMClass";
  EXPECT_EQ(program.WmClass(), startupClass + '\0' + startupClass + '\0');
}

}  // namespace
