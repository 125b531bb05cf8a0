// vantora-shot as its main runs it, over fake ports: the command line, then the capture
// into the next numbered name, the file -o names, or standard output. Each case: the
// exit status, the two streams, and what is on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/Decoders.h"
#include "tests/support/FakePorts.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"
#include "text/Catalogue.h"
#include "tools/shot/ShotRun.h"

namespace {

namespace fs = std::filesystem;
constexpr app::WindowHandle Window = 20;

// A file by what its first bytes say it is: libpng, libjpeg, or the system's BMP decoder.
testsupport::RGBImage Decode(const std::string& path) {
  const std::vector<std::uint8_t> bytes = testsupport::ReadFile(path);
  if (bytes.size() > 4 && bytes[0] == 0x89 && bytes[1] == 'P') return testsupport::DecodePNG(bytes);
  if (bytes.size() > 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return testsupport::DecodeJPEG(bytes);
  return testsupport::DecodeBMPWithSystemTool(path);
}

struct Outcome {
  int status = -1;
  std::string out, err;
  std::vector<std::uint8_t> picture;  // what went to standard output as bytes
};

class ShotRun : public ::testing::Test {
 protected:
  void SetUp() override {
    shell.specialFolders[app::CSIDL_DESKTOPDIRECTORY] = desk.Path();
    desktop.activeWindow = Window;
    desktop.windowRects[Window] = {100, 50, 105, 53};  // 5 x 3 with its frame
    desktop.clientRects[Window] = {0, 0, 3, 2};
    desktop.titles[Window] = "Notes: draft";
  }

  // As vantora-shot's main: the command line read, then the run.
  Outcome Run(const std::vector<std::string>& args, bool pipeBroken = false) {
    Outcome o;
    const app::TTextStreams streams{[&](std::string_view t) { o.out += t; return true; },
                                    [&](std::string_view t) { o.err += t; return true; }};
    app::TCommandLine line;
    if (const auto status = app::ReadCommandLine(app::TProgram::Shot, args, line, streams)) {
      o.status = *status;
      return o;
    }
    o.status = shot::RunShot(line, {desktop, shell}, streams, [&](std::string_view bytes) {
      o.picture.assign(bytes.begin(), bytes.end());
      return !pipeBroken;
    });
    return o;
  }

  std::string In(const std::string& name) const { return desk.Path() + gfx::PathDelimiter + name; }

  text::LanguageScope english{"en"};
  testsupport::TempDir desk;
  testsupport::FakeDesktop desktop;
  testsupport::FakeShell shell;
};

TEST_F(ShotRun, ArgumentsGiveStatusStreamsAndFile) {
  fs::create_directory(In("shots"));
  std::ofstream(In("old.png")) << "old";
  const std::string sep(1, gfx::PathDelimiter);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;       // the line on standard output
    std::string written;   // the file made, decoded as the format says ("" none)
    int width, height;
  };
  const Case cases[] = {
      {{}, 0, In("1-Notesdraft.bmp") + "\n", In("1-Notesdraft.bmp"), 5, 3},
      {{"-a", "client", "-f", "png", "--folder", In("shots")}, 0, In("shots") + sep + "1-.png\n",
       In("shots") + sep + "1-.png", 3, 2},
      {{"--save", "folder", "-f", "png"}, 0, In("1-.png") + "\n", In("1-.png"), 5, 3},
      {{"-o", In("old.png")}, 0, In("old.png") + "\n", In("old.png"), 5, 3},  // replaced whole
      {{"-o", In("x.jpeg")}, 0, In("x.jpeg") + "\n", In("x.jpeg"), 5, 3},
      {{"--output=" + In("y.shot"), "-f", "png"}, 0, In("y.shot") + "\n", In("y.shot"), 5, 3},
      {{"-o", In("nowhere") + sep + "z.png"}, 1, "", "", 0, 0},
      {{"-o", In("z.tiff")}, 2, "", "", 0, 0},
      {{"--area", "screen"}, 2, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string named = c.args.empty() ? "(none)" : c.args.back();
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status) << named << ": " << o.err;
    EXPECT_EQ(o.out, c.out) << named;
    EXPECT_EQ(o.err.empty(), c.status == 0) << named << ": " << o.err;
    if (c.status != 0) EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    if (c.written.empty()) continue;
    const testsupport::RGBImage image = Decode(c.written);
    EXPECT_EQ(image.width, c.width) << named;
    EXPECT_EQ(image.height, c.height) << named;
  }
  EXPECT_FALSE(fs::exists(In("nowhere")));
  EXPECT_FALSE(fs::exists(In("z.tiff")));
  // Nothing else appeared beside what the cases name (no temporary file left by -o).
  EXPECT_EQ(testsupport::FileNames(desk.Path()),
            (std::vector<std::string>{"1-.png", "1-Notesdraft.bmp", "old.png", "shots", "x.jpeg", "y.shot"}));
}

TEST_F(ShotRun, DashWritesThePictureToStandardOutputAndNothingElse) {
  const Outcome o = Run({"-a", "client", "-f", "png", "-o", "-"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "");
  const testsupport::RGBImage image = testsupport::DecodePNG(o.picture);  // libpng
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_TRUE(testsupport::FileNames(desk.Path()).empty()) << "nothing on the desktop";

  const Outcome broken = Run({"-o", "-"}, /*pipeBroken=*/true);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err, "vantora-shot: cannot write to standard output\n");
}

TEST_F(ShotRun, ACaptureThatFailsLeavesNoFileAndSaysWhyOnce) {
  desktop.copyFailure = "the screen could not be read";
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-o", In("a.png")}, {"-o", "-"}}) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "vantora-shot: the screen could not be read\n");
    EXPECT_TRUE(o.picture.empty());
  }
  EXPECT_TRUE(testsupport::FileNames(desk.Path()).empty());
}

TEST_F(ShotRun, BeepAfterTheDelayThenTheCapture) {
  Run({"--beep", "-d", "0.01", "-o", "-"});
  EXPECT_EQ(desktop.beeps, 1);
  ASSERT_FALSE(desktop.calls.empty());
  EXPECT_EQ(desktop.calls.front(), "MessageBeep");
  Run({"-o", "-"});
  EXPECT_EQ(desktop.beeps, 1) << "no bell unless asked";
}

}  // namespace
