// The second half of a press: the numbered name, the existence test and the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "output/CaptureFile.h"
#include "output/JPEGImage.h"
#include "gfx/Errors.h"
#include "tests/app/FormFixture.h"
#include "tests/support/Decoders.h"
#include "tests/support/Platform.h"

using namespace app;
using output::TNewFileResult;
using Names = std::vector<std::string>;

namespace {

void Touch(const std::string& path, const std::string& content = "theirs") { std::ofstream(path) << content; }

std::string Content(const std::string& path) {
  const auto bytes = testsupport::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

using NamingTest = FormFixture;

}  // namespace

TEST_F(NamingTest, DesktopNamesCountPerCompleteName) {
  desktop.titles[OtherWindow] = "My Doc: v2";
  Press();
  Press();
  desktop.titles[OtherWindow] = "Mail";
  Press();
  view.format = ofJPEG;
  Press();
  EXPECT_EQ(Files(), (Names{"1-Mail.bmp", "1-Mail.jpg", "1-MyDocv2.bmp", "2-MyDocv2.bmp"}));
  // Each save first lets the shell make a missing desktop folder.
  EXPECT_EQ(shell.preparedFolders, Names(4, Desktop("")));
}

TEST_F(NamingTest, TakesTheFirstFreeNumber) {
  Touch(Desktop("1-Other.bmp"));
  Touch(Desktop("3-Other.bmp"));
  Press();
  Press();
  EXPECT_EQ(Files(), (Names{"1-Other.bmp", "2-Other.bmp", "3-Other.bmp", "4-Other.bmp"}));
  EXPECT_EQ(Content(Desktop("1-Other.bmp")), "theirs");
  EXPECT_EQ(Content(Desktop("3-Other.bmp")), "theirs");
}

// Windows' file systems compare names in either case, POSIX ones by their bytes.
TEST_F(NamingTest, ANameInAnotherCaseIsTakenOnlyWhereTheFileSystemIgnoresCase) {
  Touch(Desktop("1-OTHER.BMP"));
  Press();
  EXPECT_EQ(Files(), (Names{"1-OTHER.BMP", testsupport::OnWindows ? "2-Other.bmp" : "1-Other.bmp"}));
}

TEST_F(NamingTest, FolderMethodUsesTheFolderTextWithoutTheTitle) {
  view.save = smFolder;
  view.format = ofJPEG;
  view.dir = desktopDir.Path() + gfx::PathDelimiter;
  Press();
  Press();
  EXPECT_EQ(Files(), (Names{"1-.jpg", "2-.jpg"})) << "the title is not used";
  EXPECT_EQ(shell.preparedFolders, Names(2, view.dir));  // the same folder for the shell to make
}

// A typed text that names an existing folder (or a link to one) means that folder, with or
// without its final separator; any other text is a prefix of the names, as typed.
TEST_F(NamingTest, TypedFolderTextsAndWhereTheFileLands) {
  const std::string sep(1, gfx::PathDelimiter);
  ASSERT_TRUE(std::filesystem::create_directory(Desktop("shots")));
  Touch(Desktop("notes.txt"));
  const std::pair<std::string, std::string> cases[] = {
      {"shots", "shots" + sep + "1-.bmp"},
      {"shots" + sep, "shots" + sep + "2-.bmp"},
      {"pre", "pre1-.bmp"},              // nothing of that name: a prefix
      {"notes.txt", "notes.txt1-.bmp"},  // a file, not a folder: a prefix too
  };
  view.save = smFolder;
  for (const auto& [typed, lands] : cases) {
    view.dir = Desktop(typed);
    Press();
    EXPECT_TRUE(std::filesystem::is_regular_file(Desktop(lands))) << typed << " should land at " << lands;
  }
  if (!testsupport::OnWindows) {
    std::filesystem::create_directory_symlink(Desktop("shots"), Desktop("link"));
    view.dir = Desktop("link");
    Press();
    EXPECT_TRUE(std::filesystem::is_regular_file(Desktop("shots" + sep + "3-.bmp"))) << "through the link";
  }
  // Nothing beside the folder in its parent ("shots1-.bmp").
  Names expected{"notes.txt", "notes.txt1-.bmp", "pre1-.bmp", "shots"};
  if (!testsupport::OnWindows) expected.insert(expected.begin(), "link");
  EXPECT_EQ(Files(), expected);
}

TEST_F(NamingTest, TitlesInTheFileName) {
  struct Case {
    TCodePage codePage;
    std::string title;
    std::string file;
  };
  const Case cases[] = {
      {TCodePage::cpUTF8, "  :!?<>|\"*  ", "1-.bmp"},  // only dropped characters
      {TCodePage::cpUTF8, "a/b\\c", "1-abc.bmp"},
      {TCodePage::cpUTF8, "日本語 ü 😀", "1-日本語ü😀.bmp"},
      {TCodePage::cpUTF8, "x\xE2\x80\xAEgpj.exe", "1-xgpj.exe.bmp"},
      {TCodePage::cpShiftJIS, "\x95\x5C \x8E\xA6", "1-\x95\x5C\x8E\xA6.bmp"},  // 0x5C trail kept
      {TCodePage::cpShiftJIS, "\x95/x", "1-x.bmp"},
  };
  for (const Case& c : cases) {
    // On Windows the file system reads the name in the ANSI code page: 0x5C alone is "\".
    if (c.codePage == TCodePage::cpShiftJIS && !testsupport::FileNamesKeepShiftJIS()) continue;
    testsupport::TempDir folder;
    shell.specialFolders[CSIDL_DESKTOPDIRECTORY] = folder.Path();
    form.SetCodePage(c.codePage);
    desktop.titles[OtherWindow] = c.title;
    Press();
    EXPECT_EQ(Files(folder.Path()), Names{c.file}) << c.title;
  }
}

TEST_F(NamingTest, LongTitleIsShortenedSoTheNameFits) {
  if (testsupport::OnWindows)
    GTEST_SKIP() << "the 255-byte name is a POSIX limit; Windows' A functions limit the whole path (MAX_PATH)";
  std::string title = "a";
  while (title.size() < 1023) title += "長";
  desktop.titles[OtherWindow] = title;
  Press();
  const Names files = Files();
  ASSERT_EQ(files.size(), 1u) << "saved, not refused by the file system";
  EXPECT_EQ(files[0].size(), 2 + 1 + 243 + 4u) << "\"a\" and 81 whole characters fit beside 9999-.bmp";
  EXPECT_TRUE(files[0].starts_with("1-a長長"));
  EXPECT_EQ(view.errorBoxes.size(), 0u);
}

// Where the system limits whole paths (Windows: MAX_PATH - 1), the title is cut so that
// the folder and the longest name fit the limit.
TEST_F(NamingTest, LongTitleIsCutSoTheWholePathFits) {
  const std::size_t folderBytes = Desktop("").size();
  form.SetMaxPathBytes(folderBytes + 60);
  desktop.titles[OtherWindow] = std::string(300, 'x');
  Press();
  // 60 bytes less "9999", "-" and ".bmp" leave 51 for the title.
  EXPECT_EQ(Files(), Names{"1-" + std::string(51, 'x') + ".bmp"});
  EXPECT_EQ(view.errorBoxes.size(), 0u);
}

TEST_F(NamingTest, FolderOfTheCandidatesNameFailsWithTheCreationMessage) {
  std::filesystem::create_directory(Desktop("1-Other.bmp"));
  try {
    Press();
    FAIL() << "no error";
  } catch (const gfx::EFCreateError& error) {
    EXPECT_EQ(std::string(error.what()), "ファイル \"" + Desktop("1-Other.bmp") + "\". " + testsupport::FolderInTheWayText() + " を作成できません");
  }
  EXPECT_EQ(Files(), Names{"1-Other.bmp"}) << "no other number is tried";
}

TEST_F(NamingTest, LinksAreTakenNamesAndAreNeverFollowed) {
  if (testsupport::OnWindows) GTEST_SKIP() << "symbolic links are POSIX tests; Windows has its reparse-point test";
  Touch(Desktop("target"), "kept");
  std::filesystem::create_symlink(Desktop("target"), Desktop("1-Other.bmp"));
  std::filesystem::create_symlink(Desktop("nowhere"), Desktop("2-Other.bmp"));
  std::filesystem::create_directory_symlink(desktopDir.Path(), Desktop("3-Other.bmp"));
  Press();
  EXPECT_EQ(Files(), (Names{"1-Other.bmp", "2-Other.bmp", "3-Other.bmp", "4-Other.bmp", "target"}));
  EXPECT_EQ(Content(Desktop("target")), "kept");
  EXPECT_FALSE(std::filesystem::exists(Desktop("nowhere"))) << "a dangling link is not followed";
}

// The name appears between the existence test and the creation (another program, or a
// second instance): the file that won stays as it is, and the capture takes another name.
TEST(SaveBitmapAsNewFile, NameTakenInTheMeantimeIsLeftAlone) {
  testsupport::TempDir dir;
  auto bitmap = testsupport::NewPatternBitmap(3, 2, gfx::pf32bit);
  Touch(dir.File("file.bmp"), "theirs");
  EXPECT_EQ(SaveBitmapAsNewFile(*bitmap, output::ofBMP, dir.File("file.bmp")), TNewFileResult::nfNameTaken);
  EXPECT_EQ(Content(dir.File("file.bmp")), "theirs");
  if (!testsupport::OnWindows) {  // links are made by POSIX tests
    std::filesystem::create_symlink(dir.File("victim"), dir.File("dangling.bmp"));
    EXPECT_EQ(SaveBitmapAsNewFile(*bitmap, output::ofBMP, dir.File("dangling.bmp")), TNewFileResult::nfNameTaken);
    EXPECT_FALSE(std::filesystem::exists(dir.File("victim")));
  }

  EXPECT_EQ(SaveBitmapAsNewFile(*bitmap, output::ofBMP, dir.File("new.bmp")), TNewFileResult::nfSaved);
  gfx::TBitmap back;
  back.LoadFromFile(dir.File("new.bmp"));
  EXPECT_EQ(testsupport::ToRGB(back).pixels, testsupport::ToRGB(*bitmap).pixels);
}

TEST_F(NamingTest, EncoderFailureRemovesOnlyTheFileThisPressCreated) {
  Touch(Desktop("1-Other.jpg"), "theirs");
  view.format = ofJPEG;
  view.area = caActiveClient;
  desktop.clientRects[OtherWindow] = {0, 0, 70000, 1};  // wider than a JPEG frame may be
  try {
    Press();
    FAIL() << "no error";
  } catch (const output::EJPEG& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("JPEG エラー #")) << error.what();
  }
  EXPECT_EQ(Files(), Names{"1-Other.jpg"}) << "2-Other.jpg was created and removed again";
  EXPECT_EQ(Content(Desktop("1-Other.jpg")), "theirs");

  desktop.clientRects[OtherWindow] = {0, 0, 8, 8};
  Press();
  EXPECT_EQ(Files(), (Names{"1-Other.jpg", "2-Other.jpg"})) << "the freed number is used by the next press";
}

TEST_F(NamingTest, DiskFailureRemovesThePartialFile) {
  if (!testsupport::FileSizeLimit::Supported()) GTEST_SKIP() << "no file-size limit to fake a full disk with";
  std::string message;
  {
    testsupport::FileSizeLimit limit(60);
    try {
      Press();  // a 4 x 3 BMP needs 90 bytes
    } catch (const gfx::Exception& error) {
      message = error.what();
    }
  }
  EXPECT_EQ(message, "ストリーム書き込みエラー");
  EXPECT_TRUE(Files().empty());
}
