// The release archive as a user gets it: what it holds, the programs' icon and version
// resources (read back with icoutils' wrestool and icotool, and a reader of our own for the
// version strings), and the programs at work from the unpacked folder in a fresh Wine
// prefix, beside libraries planted under the names of those the programs load at run time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "gfx/Bitmap.h"
#include "tests/support/x11/ScreenChecks.h"
#include "tests/support/x11/XServer.h"
#include "tests/support/Decoders.h"
#include "tests/support/LogText.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string Programs[] = {"vantora.exe", "vantora-save.exe", "vantora-shot.exe"};
// The programs load one library at run time (the compositor's, for the visible frame);
// everything else is in their import tables.
const std::string RunTimeLibraries[] = {"dwmapi.dll"};

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The strings of a version resource: VS_VERSIONINFO nodes (length, value length, type, a
// UTF-16 key, padding to 4 bytes, the value, padding, the children), every text node's key
// and value. ASCII texts only, which is what ours hold.
class VersionReader {
 public:
  explicit VersionReader(std::vector<std::uint8_t> data) : data_(std::move(data)) { Node(0, data_.size()); }
  const std::map<std::string, std::string>& Strings() const { return strings_; }
  std::uint32_t FixedSignature() const { return signature_; }

 private:
  std::uint16_t U16(std::size_t at) const { return at + 1 < data_.size() ? data_[at] | data_[at + 1] << 8 : 0; }
  static std::size_t Align(std::size_t at) { return (at + 3) & ~std::size_t(3); }
  std::pair<std::string, std::size_t> Text(std::size_t at, std::size_t end) const {
    std::string text;
    for (; at + 1 < end && U16(at) != 0; at += 2) text += static_cast<char>(U16(at));
    return {text, at + 2};
  }
  void Node(std::size_t at, std::size_t limit) {
    const std::size_t length = U16(at), valueLength = U16(at + 2), type = U16(at + 4);
    const std::size_t end = std::min(limit, at + length);
    if (length < 6 || end <= at) return;
    const auto [key, afterKey] = Text(at + 6, end);
    const std::size_t value = Align(afterKey);
    std::size_t children = value;
    if (type == 1 && valueLength > 0) {
      strings_[key] = Text(value, end).first;
      children = Align(value + valueLength * 2);
    } else {
      if (key == "VS_VERSION_INFO" && valueLength >= 4) signature_ = U16(value) | std::uint32_t(U16(value + 2)) << 16;
      children = Align(value + valueLength);
    }
    while (children + 6 <= end) {
      const std::size_t childLength = U16(children);
      if (childLength == 0) break;
      Node(children, end);
      children = Align(children + childLength);
    }
  }

  std::vector<std::uint8_t> data_;
  std::map<std::string, std::string> strings_;
  std::uint32_t signature_ = 0;
};

class ReleaseArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = new testsupport::TempDir();
    unpacked_ = work_->File("Downloads");
    fs::create_directories(unpacked_);
    testsupport::Run("unzip -q " + Quote(ARCHIVE) + " -d " + Quote(unpacked_));
  }
  static void TearDownTestSuite() {
    delete work_;
    work_ = nullptr;
  }

  static testsupport::TempDir* work_;
  static std::string unpacked_;
};
testsupport::TempDir* ReleaseArchive::work_ = nullptr;
std::string ReleaseArchive::unpacked_;

TEST_F(ReleaseArchive, HoldsTheProgramsTheReadMeTheLicenceAndTheNoticesOnly) {
  auto names = Lines(testsupport::Run("unzip -Z1 " + Quote(ARCHIVE)));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LICENSE", "ReadMe-ja.txt", "ReadMe.txt", "ThirdPartyNotices.txt",
                                             "vantora-save.exe", "vantora-shot.exe", "vantora.exe"}));
  EXPECT_EQ(testsupport::ReadFile(unpacked_ + "/LICENSE"), testsupport::ReadFile(SOURCE_DIR "/LICENSE"));
  for (const char* text : {"ReadMe.txt", "ReadMe-ja.txt", "ThirdPartyNotices.txt"})
    EXPECT_EQ(testsupport::ReadFile(unpacked_ + "/" + text),
              testsupport::ReadFile(SOURCE_DIR "/packaging/windows/" + std::string(text)))
        << text;
  // Stripped: no debugging sections left.
  for (const std::string& program : Programs)
    EXPECT_EQ(testsupport::Run("objdump -h " + Quote(unpacked_ + "/" + program) + " | grep -c debug_"), "0\n") << program;
}

// The libraries linked into the programs, each known by a text its code carries, and the
// words by which the notices must name it (the IJG licence asks for its sentence as is).
struct LinkedLibrary {
  const char* name;
  const char* textInProgram;
  std::vector<std::string> inNotices;
};
const LinkedLibrary LinkedLibraries[] = {
    {"libjpeg-turbo", "libjpeg-turbo version ",
     {"libjpeg-turbo", "This software is based in part on the work of the Independent JPEG Group.",
      "The Modified (3-clause) BSD License"}},
    {"zlib", " deflate 1.", {"zlib", "Jean-loup Gailly and Mark Adler"}},
    {"the GCC runtime (libstdc++, libgcc)", "terminate called after throwing",
     {"libstdc++", "libgcc", "GCC RUNTIME LIBRARY EXCEPTION"}},
    {"the mingw-w64 runtime", "Mingw-w64 runtime failure", {"mingw-w64 runtime", "Zope Public License"}},
    {"winpthreads", "winpthreads", {"winpthreads"}},
};

// Every library is inside the programs (they import no library but Windows' own, so none
// travels beside them), and every one the programs carry is named in ThirdPartyNotices.txt
// with its licence; the notices name none that no program carries.
TEST_F(ReleaseArchive, NoticesNameEveryLibraryLinkedIntoThePrograms) {
  const std::vector<std::uint8_t> bytes = testsupport::ReadFile(unpacked_ + "/ThirdPartyNotices.txt");
  const std::string notices(bytes.begin(), bytes.end());
  std::map<std::string, int> carriedBy;
  for (const std::string& program : Programs) {
    SCOPED_TRACE(program);
    const std::string path = Quote(unpacked_ + "/" + program);
    for (const std::string& line : Lines(testsupport::Run("objdump -p " + path + " | grep 'DLL Name:'"))) {
      std::string dll = line.substr(line.find(':') + 2);
      std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_FALSE(dll.rfind("lib", 0) == 0 || dll.find("zlib") != std::string::npos ||
                   dll.find("jpeg") != std::string::npos || dll.find("pthread") != std::string::npos)
          << "imports a library that would have to travel beside it: " << dll;
    }
    const std::vector<std::uint8_t> code = testsupport::ReadFile(unpacked_ + "/" + program);
    const std::string text(code.begin(), code.end());
    for (const LinkedLibrary& library : LinkedLibraries)
      if (text.find(library.textInProgram) != std::string::npos) ++carriedBy[library.name];
  }
  for (const LinkedLibrary& library : LinkedLibraries) {
    SCOPED_TRACE(library.name);
    EXPECT_GT(carriedBy[library.name], 0) << "no program carries it: the notices name it in vain";
    for (const std::string& words : library.inNotices)
      EXPECT_NE(notices.find(words), std::string::npos) << "the notices lack: " << words;
  }
}

// The ReadMe is the Windows one, in English and in Japanese: text as Notepad of every
// Windows reads it (UTF-8 with a byte-order mark, CRLF lines), what a Windows user types
// (the folder's final "\", vantora-save.exe), nothing of the Linux program's.
TEST_F(ReleaseArchive, ReadMeIsWrittenForWindowsInBothLanguages) {
  auto read = [&](const std::string& name) {
    const std::vector<std::uint8_t> bytes = testsupport::ReadFile(unpacked_ + "/" + name);
    return std::string(bytes.begin(), bytes.end());
  };
  for (const char* name : {"ReadMe.txt", "ReadMe-ja.txt"}) {
    SCOPED_TRACE(name);
    const std::string text = read(name);
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    std::size_t bareLineFeeds = 0;
    for (std::size_t i = 0; i < text.size(); ++i) bareLineFeeds += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    EXPECT_EQ(bareLineFeeds, 0u);
    EXPECT_NE(testsupport::Run("iconv -f UTF-8 -t UTF-16LE " + Quote(unpacked_ + "/" + name) + " >/dev/null 2>&1 && echo ok"),
              "") << "not UTF-8";
    for (const char* word : {"vantora-save.exe", "vantora-shot.exe", "Ctrl+Shift+W", "\\\r\n", "D:\\Shots"})
      EXPECT_NE(text.find(word), std::string::npos) << word;
    for (const char* word : {"~/", "XDG", "Wayland", "vantora-shot ", "X11", "final \"/\"", "\"/\""})
      EXPECT_EQ(text.find(word), std::string::npos) << word;
  }
  // Each names the other.
  EXPECT_NE(read("ReadMe.txt").find("ReadMe-ja.txt"), std::string::npos);
  EXPECT_NE(read("ReadMe-ja.txt").find("ReadMe.txt"), std::string::npos);
  EXPECT_NE(read("ReadMe-ja.txt").find("デスクトップへ保存"), std::string::npos);
}

TEST_F(ReleaseArchive, ProgramsCarryTheIconAndTheVersion) {
  for (const std::string& program : Programs) {
    SCOPED_TRACE(program);
    const std::string path = Quote(unpacked_ + "/" + program);
    const std::string icon = work_->File(program + ".ico");
    testsupport::Run("wrestool -x -t14 -n VANTORA " + path + " > " + Quote(icon));
    std::vector<std::string> sizes;
    for (const std::string& line : Lines(testsupport::Run("icotool -l " + Quote(icon)))) {
      std::istringstream in(line);
      std::string word, width, height;
      in >> word >> word >> width >> height;
      sizes.push_back(width + " " + height);
    }
    EXPECT_EQ(sizes, (std::vector<std::string>{"--width=16 --height=16", "--width=32 --height=32",
                                               "--width=48 --height=48", "--width=256 --height=256"}));

    const std::string raw = testsupport::Run("wrestool -x --raw -t16 " + path);
    const VersionReader version(std::vector<std::uint8_t>(raw.begin(), raw.end()));
    EXPECT_EQ(version.FixedSignature(), 0xFEEF04BDu);
    const auto& strings = version.Strings();
    auto value = [&](const std::string& key) {
      const auto found = strings.find(key);
      return found == strings.end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(value("ProductName"), "Vantora");
    EXPECT_EQ(value("ProductVersion"), PROGRAM_VERSION);
    EXPECT_EQ(value("FileVersion"), PROGRAM_VERSION);
    EXPECT_EQ(value("LegalCopyright"), COPYRIGHT);
    EXPECT_EQ(value("OriginalFilename"), program);
    EXPECT_EQ(value("FileDescription").rfind("Vantora: ", 0), 0u) << value("FileDescription");
  }
}

// Both programs run with the user's own rights (asInvoker: never elevated, no file
// virtualisation under Program Files), and may use more than 2 GB of address space (a
// 32-bit program only when linked large-address aware; a 3x4K desktop needs about 275 MB
// at a press's peak). The manifest is read back with wrestool, the flag with objdump.
TEST_F(ReleaseArchive, ProgramsRunAsInvokerAndAreLargeAddressAware) {
  for (const std::string& program : Programs) {
    SCOPED_TRACE(program);
    const std::string path = Quote(unpacked_ + "/" + program);
    const std::string manifest = testsupport::Run("wrestool -x --raw -t24 " + path);
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << manifest;
    const std::string headers = testsupport::Run("objdump -p " + path);
    EXPECT_NE(headers.find("large address aware"), std::string::npos) << headers.substr(0, 600);
  }
}

// The unpacked folder is a Downloads folder where somebody left libraries named after
// those the programs load at run time. In a fresh prefix: vantora-save converts a picture,
// vantora opens its window (with its own icon) and saves a hotkey capture of a window's
// frame, the road that loads the compositor's library; no planted library runs. Then the
// same folder with a plain LoadLibraryW: the planted library does run there, so its
// silence above is the programs' doing.
TEST_F(ReleaseArchive, RunsInAFreshPrefixAndTakesNoPlantedLibrary) {
  for (const std::string& name : RunTimeLibraries)
    fs::copy_file(WINDOWS_BUILD "/tests/win32/vantora-planted.dll", unpacked_ + "/" + name,
                  fs::copy_options::overwrite_existing);
  auto markers = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(unpacked_))
      if (entry.path().extension() == ".ran") found.push_back(entry.path().filename().string());
    return found;
  };

  const std::string home = work_->File("home");
  fs::create_directories(home + "/Desktop");
  xtest::XServer server({1024, 768, 24, true});
  const std::vector<std::string> env = {"DISPLAY=" + server.Display(), "HOME=" + home,
                                        "WINEPREFIX=" + work_->File("prefix"), "WINEDEBUG=-all",
                                        "WINEDLLOVERRIDES=mscoree,mshtml="};
  auto shell = [&](const std::string& command, int* status = nullptr) {
    std::string line = "env";
    for (const std::string& variable : env) line += " " + Quote(variable);
    return testsupport::Run(line + " " + command + " 2>/dev/null", status);
  };
  shell(WINE64 " wineboot -i");
  testsupport::Process openbox({"openbox", "--config-file", OPENBOX_RC}, env);

  // vantora-save: a picture with every pixel different, its PNG decoded by libpng.
  const auto picture = testsupport::NewPatternBitmap(37, 19, gfx::pf24bit);
  picture->SaveToFile(unpacked_ + "/picture.bmp");
  int status = -1;
  shell("sh -c " + Quote("cd " + Quote(unpacked_) + " && " WINE " vantora-save.exe picture.bmp picture.png"), &status);
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(fs::exists(unpacked_ + "/picture.png"));
  const testsupport::RGBImage png = testsupport::DecodePNG(testsupport::ReadFile(unpacked_ + "/picture.png"));
  const testsupport::RGBImage want = testsupport::ToRGB(*picture);
  EXPECT_EQ(png.width, want.width);
  EXPECT_EQ(png.pixels, want.pixels);

  // A name outside the Western code page of an English system: vantora-save's manifest
  // makes UTF-8 its code page, so "Łódź" reaches it whole (a best fit reads "Lodz").
  picture->SaveToFile(unpacked_ + "/Łódź.bmp");
  status = -1;
  shell("sh -c " + Quote("cd " + Quote(unpacked_) + " && LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 " WINE
                         " vantora-save.exe Łódź.bmp Łódź.png"),
        &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fs::exists(unpacked_ + "/Łódź.png"));
  EXPECT_FALSE(fs::exists(unpacked_ + "/Lodz.png"));

  // vantora: its window, then Start (Alt+S) and the hotkey over a window of known title.
  testsupport::Process window({WINE, WINDOWS_BUILD "/tests/win32/vantora-wintestwin.exe", "Planted", "300", "300", "200",
                         "100"},
                        env);
  testsupport::Process program({WINE, unpacked_ + "/vantora.exe"}, env);
  ASSERT_TRUE(testsupport::WaitFor([&] { return !shell("xdotool search --name '^Vantora$'").empty(); }, 120s))
      << "the window did not open";
  const std::string probe = WINE " " WINDOWS_BUILD "/tests/win32/vantora-winprobe.exe";
  // The window's icons as the X server has them from Wine (_NET_WM_ICON: width, height and
  // ARGB rows, the big icon then the small one): the 32 and 16 px drawings of our icon.
  // Wine sets the property once the window is up: read until it is there.
  std::vector<std::uint32_t> icons;
  testsupport::WaitFor([&] {
    for (const std::string& id : Lines(shell("xdotool search --name '^Vantora$'"))) {
      std::string values = shell("xprop -notype -id " + id + " 32c _NET_WM_ICON");
      const std::size_t equals = values.find('=');
      if (equals == std::string::npos) continue;
      std::replace(values.begin(), values.end(), ',', ' ');
      std::istringstream in(values.substr(equals + 1));
      icons.clear();
      for (std::uint32_t value; in >> value;) icons.push_back(value);
      if (!icons.empty()) return true;
    }
    return false;
  }, 30s);
  std::size_t at = 0;
  for (int size : {32, 16}) {
    SCOPED_TRACE("icon of " + std::to_string(size) + " px");
    const testsupport::RGBImage drawn =
        testsupport::DecodePNG(testsupport::ReadFile(WINDOWS_BUILD "/icon/vantora-" + std::to_string(size) + ".png"));
    ASSERT_EQ(drawn.channels, 4);
    ASSERT_GE(icons.size(), at + 2 + std::size_t(size) * size);
    ASSERT_EQ(icons[at], std::uint32_t(size));
    ASSERT_EQ(icons[at + 1], std::uint32_t(size));
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const std::uint8_t* p = drawn.At(x, y);
        const std::uint32_t argb = std::uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
        wrong += icons[at + 2 + std::size_t(y) * size + x] != argb;
      }
    EXPECT_EQ(wrong, 0);
    at += 2 + std::size_t(size) * size;
  }
  shell("xdotool search --name '^Vantora$' windowactivate --sync");
  shell("xdotool key alt+s");
  ASSERT_TRUE(testsupport::WaitFor([&] { return shell(probe + " window").find("iconic 1") != std::string::npos; }, 60s))
      << "Alt+S did not start";
  ASSERT_TRUE(testsupport::WaitFor([&] { return !shell("xdotool search --name '^Planted$'").empty(); }))
      << "the test window did not show";
  shell("xdotool search --name '^Planted$' windowactivate --sync");
  shell("xdotool key ctrl+shift+w");
  const std::string desktop = work_->File("prefix") + "/drive_c/users/" + testsupport::Run("id -un | tr -d '\\n'") + "/Desktop";
  EXPECT_TRUE(xtest::WaitDecoded(desktop + "/1-Planted.bmp", output::ofBMP)) << "no capture in " << desktop;
  EXPECT_EQ(markers(), std::vector<std::string>{}) << "a planted library ran";

  program.Stop();
  window.Stop();
  fs::copy_file(WINDOWS_BUILD "/tests/win32/vantora-winprobe.exe", unpacked_ + "/probe.exe");
  shell(WINE " " + Quote(unpacked_ + "/probe.exe") + " loadlibrary dwmapi.dll");
  EXPECT_EQ(markers(), std::vector<std::string>{"dwmapi.dll.ran"}) << "the planted library cannot be seen to run";
  shell(WINESERVER " -k");
}

// The command lines from the unpacked folder: --help and --version print and end (the
// window program too, without a window), a usage error ends with 2, and vantora-shot
// captures the screen into a named file and onto standard output. Text redirected to a
// file arrives as UTF-8, also in Japanese.
TEST_F(ReleaseArchive, CommandLinesPrintCaptureAndEndWithTheirStatus) {
  xtest::XServer server({1024, 768, 24, true});
  const std::string prefix = work_->File("prefix");
  auto run = [&](const std::string& command, const std::string& language, std::string* err = nullptr) {
    const std::string errFile = work_->File("stderr");
    int status = -1;
    const std::string out = testsupport::Run(
        "cd " + Quote(unpacked_) + " && env DISPLAY=" + server.Display() + " WINEPREFIX=" + Quote(prefix) +
            " WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LANG=" + language + " LC_ALL=" + language + " " WINE " " +
            command + " 2>" + Quote(errFile),
        &status);
    if (err) *err = testsupport::ReadText(errFile);
    return std::make_pair(status, out);
  };
  testsupport::Run("env WINEPREFIX=" + Quote(prefix) + " WINEDEBUG=-all " WINE64 " wineboot -i 2>/dev/null");

  EXPECT_EQ(run("vantora-shot.exe --help", "en_US.UTF-8").second.rfind("usage: vantora-shot [-a AREA]", 0), 0u);
  EXPECT_EQ(run("vantora-shot.exe -h", "ja_JP.UTF-8").second.rfind("使い方: vantora-shot [-a AREA]", 0), 0u);
  EXPECT_EQ(run("vantora.exe --version", "en_US.UTF-8"), std::make_pair(0, std::string("vantora " PROGRAM_VERSION "\n")));
  EXPECT_EQ(run("vantora-save.exe -V", "en_US.UTF-8"), std::make_pair(0, std::string("vantora-save " PROGRAM_VERSION "\n")));
  std::string err;
  EXPECT_EQ(run("vantora.exe --area screen", "en_US.UTF-8", &err).first, 2);
  EXPECT_EQ(err, "vantora: --area takes window, client or desktop, not \"screen\"\n");
  EXPECT_EQ(run("vantora-shot.exe -o", "en_US.UTF-8", &err).first, 2);
  EXPECT_EQ(err, "vantora-shot: -o needs a value (see --help)\n");

  const auto saved = run("vantora-shot.exe -a desktop -o shot.png", "en_US.UTF-8", &err);
  EXPECT_EQ(saved, std::make_pair(0, std::string("shot.png\n"))) << err;
  const testsupport::RGBImage file = testsupport::DecodePNG(testsupport::ReadFile(unpacked_ + "/shot.png"));
  EXPECT_EQ(file.width, 1024);
  EXPECT_EQ(file.height, 768);
  const auto piped = run("vantora-shot.exe -a desktop -f png -o -", "en_US.UTF-8", &err);
  ASSERT_EQ(piped.first, 0) << err;
  const std::vector<std::uint8_t> bytes(piped.second.begin(), piped.second.end());
  const testsupport::RGBImage fromPipe = testsupport::DecodePNG(bytes);
  EXPECT_EQ(fromPipe.width, 1024);
  EXPECT_EQ(fromPipe.height, 768);
  testsupport::Run("env WINEPREFIX=" + Quote(prefix) + " " WINESERVER " -k");
}

}  // namespace
