// The shell helpers, the folder and help buttons, and the top-level error box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "app/ApplicationErrors.h"
#include "app/gui_benri.h"
#include "gfx/Errors.h"
#include "tests/app/FormFixture.h"
#include "tests/support/Platform.h"
#include "text/Catalogue.h"

using namespace app;

// Each case uses a fresh FakeShell, so specialFolderCalls holds only this case's single query,
// made with 16. The answer is cut at its first zero byte and then given exactly one trailing
// separator. An empty answer therefore becomes the separator alone.
TEST(GuiBenri, FolderPathsEndInExactlyOneSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/u/Desktop", "/home/u/Desktop/"},
      {"/home/u/Desktop/", "/home/u/Desktop/"},
      {"", "/"},
      {"/", "/"},
      {std::string("/home/u/Desk\0junk", 17), "/home/u/Desk/"},  // up to the first zero byte
  };
  for (const auto& [answer, expected] : cases) {
    testsupport::FakeShell shell;
    shell.specialFolders[CSIDL_DESKTOPDIRECTORY] = testsupport::Native(answer);
    EXPECT_EQ(GetDesktopPath(shell), testsupport::Native(expected)) << answer;
    EXPECT_EQ(shell.specialFolderCalls, std::vector<int>{16});
  }
}

// The folder is the program file name up to and including its last separator. A bare name without
// one gives an empty folder.
TEST(GuiBenri, ProgramPathIsTheFolderOfTheProgramFile) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/vantora/bin/vantora", "/opt/vantora/bin/"},
      {"/vantora", "/"},
      {"vantora", ""},
  };
  for (const auto& [file, folder] : cases) {
    testsupport::FakeShell shell;
    shell.programFileName = testsupport::Native(file);
    EXPECT_EQ(GetProgramPath(shell), testsupport::Native(folder)) << file;
  }
}

using FormButtons = FormFixture;

// SetUp has already run FormCreate. The fixture's desktop folder has no trailing separator, so the
// field shows it with exactly one added.
TEST_F(FormButtons, CreateFillsTheFolderFieldWithTheDesktop) {
  EXPECT_EQ(view.dir, desktopDir.Path() + gfx::PathDelimiter);
}

// The fixture sets no program file name, so the expected path follows from the fake shell's
// default.
TEST_F(FormButtons, HelpOpensReadMeFromTheProgramFolder) {
  form.btnHelpClick();
  EXPECT_EQ(shell.opened, std::vector<std::string>{testsupport::Native("/opt/vantora/bin/ReadMe.txt")});
}

// The ReadMe beside the program wins. Otherwise the one in the share folder is used if it exists.
// When neither exists, the path beside the program is still returned.
TEST(GuiBenri, ReadMeBesideTheProgramElseInTheInstalledDataFolder) {
  struct Case {
    bool beside, installed;
    const char* expected;  // relative to the temporary root
  };
  for (const Case& c : {Case{true, true, "/usr/bin/ReadMe.txt"}, Case{false, true, "/usr/share/vantora/ReadMe.txt"},
                        Case{false, false, "/usr/bin/ReadMe.txt"}}) {
    testsupport::TempDir root;
    std::filesystem::create_directories(root.Path() + "/usr/bin");
    std::filesystem::create_directories(root.Path() + "/usr/share/vantora");
    if (c.beside) std::ofstream(root.Path() + "/usr/bin/ReadMe.txt") << "build tree";
    if (c.installed) std::ofstream(root.Path() + "/usr/share/vantora/ReadMe.txt") << "installed";
    testsupport::FakeShell shell;
    shell.programFileName = testsupport::Native(root.Path() + "/usr/bin/vantora");
    EXPECT_EQ(GetReadMePath(shell), testsupport::Native(root.Path() + c.expected)) << c.beside << c.installed;
  }
}

// The ReadMe in the window's language where one is shipped beside the program (the Windows
// folder holds ReadMe.txt and ReadMe-ja.txt), else the plain one.
TEST(GuiBenri, ReadMeInTheWindowsLanguageWhereOneIsShipped) {
  struct Case {
    const char* language;
    bool japaneseShipped;
    const char* expected;
  };
  for (const Case& c : {Case{"ja", true, "/bin/ReadMe-ja.txt"}, Case{"en", true, "/bin/ReadMe.txt"},
                        Case{"ja", false, "/bin/ReadMe.txt"}}) {
    // The language scope holds for this case only. "ja" picks ReadMe-ja.txt only if that file
    // exists, and "en" always gets the plain file.
    const text::LanguageScope language(c.language);
    testsupport::TempDir root;
    std::filesystem::create_directories(root.Path() + "/bin");
    std::ofstream(root.Path() + "/bin/ReadMe.txt") << "English";
    if (c.japaneseShipped) std::ofstream(root.Path() + "/bin/ReadMe-ja.txt") << "日本語";
    testsupport::FakeShell shell;
    shell.programFileName = testsupport::Native(root.Path() + "/bin/vantora.exe");
    EXPECT_EQ(GetReadMePath(shell), testsupport::Native(root.Path() + c.expected)) << c.language << c.japaneseShipped;
  }
}

TEST_F(FormButtons, FolderChooser) {
  view.dir = "/typed/by/hand/";
  // browseAnswer is not yet set, which the fake treats as a cancel, so the typed text must stay.
  // The chooser's title is checked once here.
  form.btnDirClick();  // cancelled
  EXPECT_EQ(view.dir, "/typed/by/hand/");
  EXPECT_EQ(shell.browseTitles, std::vector<std::string>{"保存フォルダの選択"});

  const std::pair<std::string, std::string> cases[] = {{"/mnt/data", "/mnt/data/"}, {"/", "/"}, {"/a/b/", "/a/b/"}};
  // Each chosen folder lands in the field with exactly one trailing separator, whether or not it
  // already had one.
  for (const auto& [chosen, field] : cases) {
    shell.browseAnswer = testsupport::Native(chosen);
    form.btnDirClick();
    EXPECT_EQ(view.dir, testsupport::Native(field)) << chosen;
  }
}

// A full stop is added only when the last byte sorts after "." (0x2E). "-", "!" and "\n" sort
// before it, while "/" and the last byte of any multi-byte character sort after it. An empty
// message stays empty.
TEST(ErrorBox, MessageGetsAFullStopAfterCharactersThatSortAfterIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"Write Error", "Write Error."},
      {"done.", "done."},
      {"a-", "a-"},      // 0x2D sorts before "."
      {"a!", "a!"},
      {"a/", "a/."},     // 0x2F sorts after
      {"line\n", "line\n"},
      {"", ""},
      {"を作成できません", "を作成できません."},  // a multi-byte character sorts after "."
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxMessage(message), shown) << message;
}

// The caption is the last path component with its final extension removed, and every character
// after the first turned to lower case. "My.Tool.bin" keeps "My.tool", a dot in a folder name is
// ignored, and "Ä" keeps its case while "BC" is lowered.
TEST(ErrorBox, CaptionIsTheProgramNameWithLaterLettersInLowerCase) {
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/bin/vantora", "vantora"},
      {"/opt/VANTORA.EXE", "Vantora"},
      {"/x/My.Tool.bin", "My.tool"},
      {"/a.b/vAnToRa", "vantora"},
      {"/bin/ÄBC", "Äbc"},
      {"plain", "plain"},
  };
  for (const auto& [file, caption] : cases) EXPECT_EQ(ErrorBoxCaption(testsupport::Native(file)), caption) << file;
}

// Run catches library exceptions, std::bad_alloc and a thrown non-exception value alike. The body
// that throws nothing opens no box, hence three boxes.
TEST(ErrorBox, EveryKindOfErrorReachesTheBox) {
  testsupport::FakeView view;
  testsupport::FakeShell shell;
  testsupport::FakeDesktop desktop;
  THandlerErrors errors(view, shell, desktop);
  shell.programFileName = testsupport::Native("/opt/bin/Vantora");
  errors.Run([] { throw gfx::EWriteError(); });
  errors.Run([] { throw std::bad_alloc(); });
  errors.Run([] { throw 42; });
  errors.Run([] {});
  ASSERT_EQ(view.errorBoxes.size(), 3u);
  EXPECT_EQ(view.errorBoxes[0].caption, "Vantora");
  EXPECT_EQ(view.errorBoxes[0].message, "ストリーム書き込みエラー.");
  EXPECT_EQ(view.errorBoxes[1].message, "メモリが足りません.");
  EXPECT_FALSE(view.errorBoxes[2].message.empty());
}

using ErrorPath = FormFixture;

// The box adds the full stop that the bare error message lacks. The failure neither unregisters
// the hotkey nor stops the next press.
TEST_F(ErrorPath, MissingFolderIsShownAndThePressesGoOn) {
  shell.programFileName = testsupport::Native("/usr/local/bin/vantora");
  view.save = smFolder;
  view.dir = testsupport::Native(desktopDir.File("missing/"));
  const auto press = [&] { errors.Run([&] { Press(); }); };
  press();
  ASSERT_EQ(view.errorBoxes.size(), 1u);
  EXPECT_EQ(view.errorBoxes[0].caption, "vantora");
  EXPECT_EQ(view.errorBoxes[0].message,
            "ファイル \"" + testsupport::Native(desktopDir.File("missing/1-.bmp")) + "\". " + testsupport::MissingFolderText() + " を作成できません.");

  view.dir = desktopDir.Path() + gfx::PathDelimiter;
  press();
  EXPECT_EQ(Files(), std::vector<std::string>{"1-.bmp"}) << "the next press works";
  EXPECT_EQ(view.errorBoxes.size(), 1u);
  EXPECT_EQ(desktop.liveRegistrations, std::set<int>{TfrmMain::HotkeyId}) << "the hotkey stays registered";
  EXPECT_TRUE(desktop.unregisterCalls.empty());
}

TEST_F(ErrorPath, PressWhileTheErrorBoxIsOpenRunsACompleteCapture) {
  view.save = smFolder;
  view.dir = "/nonexistent-vantora-folder/";
  // The callback clears itself first, so only this one nested press runs. Each of the two presses
  // beeps once.
  view.whileErrorBoxOpen = [&] {
    view.whileErrorBoxOpen = nullptr;  // one queued press
    view.dir = desktopDir.Path() + "/";
    errors.Run([&] { Press(); });
  };
  errors.Run([&] { Press(); });
  EXPECT_EQ(view.errorBoxes.size(), 1u);
  EXPECT_EQ(Files(), std::vector<std::string>{"1-.bmp"});
  EXPECT_EQ(desktop.beeps, 2);
}

// Presses into a missing folder while the box is open (its loop runs them): each fails
// again and beeps, none opens a box inside the box; a press that works saves its file.
// Once the box is closed the next failure has its box again.
TEST_F(ErrorPath, FailureWhileTheErrorBoxIsOpenBeepsAndOpensNoSecondBox) {
  view.save = smFolder;
  view.dir = "/nonexistent-vantora-folder/";
  int depth = 0, deepest = 0;
  // The depth counter shows whether a box opens inside the box, which would push deepest to 2.
  // Only the first level runs the queued presses: three failing ones and one that works.
  view.whileErrorBoxOpen = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    if (depth == 1) {
      for (int i = 0; i < 3; ++i) errors.Run([&] { Press(); });
      view.dir = desktopDir.Path() + "/";
      errors.Run([&] { Press(); });
      view.dir = "/nonexistent-vantora-folder/";
    }
    --depth;
  };
  errors.Run([&] { Press(); });
  EXPECT_EQ(view.errorBoxes.size(), 1u);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(Files(), std::vector<std::string>{"1-.bmp"}) << "the press that works still saves";
  // Five presses beep first; the three that failed inside the box beep once more.
  EXPECT_EQ(desktop.beeps, 5 + 3);

  // With the callback cleared the box returns at once, so it counts as closed and the next failure
  // must open a second box.
  view.whileErrorBoxOpen = nullptr;
  errors.Run([&] { Press(); });
  EXPECT_EQ(view.errorBoxes.size(), 2u) << "a closed box is not open any more";
}
