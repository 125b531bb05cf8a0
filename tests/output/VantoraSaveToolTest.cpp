// vantora-save run as a user runs it: hostile inputs, links at OUT, and a disk that fills up.
// Every failure is exit status 1 with one line naming the file, and OUT as it was.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <set>

#include "gfx/Bytes.h"
#include "gfx/Errors.h"
#include "output/OutputFormat.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"

namespace {

struct Outcome {
  int status = -1;  // exit status; -1 when the tool did not exit by itself
  std::string error;
};

// Runs the tool with a limit on the size of the files it writes (0: none) and a watchdog:
// a tool that hangs is killed after 20 seconds and fails the test instead of stalling it.
Outcome RunTool(const std::string& in, const std::string& out, rlim_t fileSizeLimit = 0) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[0]);
    if (fileSizeLimit != 0) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    }
    ::alarm(20);
    ::execl(VANTORA_SAVE_TOOL, VANTORA_SAVE_TOOL, in.c_str(), out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Outcome outcome;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) outcome.error.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  if (dir) ::closedir(dir);
  return names;
}

void SaveNoiseBmp(const std::string& path, int width, int height) {
  testsupport::NewPatternBitmap(width, height, gfx::pf24bit, 7)->SaveToFile(path);
}

const std::vector<std::uint8_t> OldContent = {'o', 'l', 'd'};

// A disk that refuses the output after `limit` bytes, for every format and with OUT absent
// or holding an old file: exit 1, one line naming OUT with the reason, OUT as it was, and
// nothing else left in its folder.
void ExpectFullDiskLeavesOutAsItWas(const std::string& in, const std::string& folder, rlim_t limit,
                                    const std::string& reason) {
  for (const output::TFormatRow& row : output::OutputFormats) {
    for (bool existed : {false, true}) {
      const std::string out = folder + "/out" + std::string(row.extension);
      SCOPED_TRACE(out + (existed ? " over an old file" : ""));
      if (existed) testsupport::WriteFile(out, OldContent);
      const Outcome outcome = RunTool(in, out, limit);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.error, "vantora-save: " + out + ": ストリーム書き込みエラー (" + reason + ")\n");
      if (existed) {
        EXPECT_EQ(testsupport::ReadFile(out), OldContent);
        ::unlink(out.c_str());
      } else {
        EXPECT_EQ(::access(out.c_str(), F_OK), -1) << "OUT appeared";
      }
      EXPECT_EQ(FolderEntries(folder), std::set<std::string>{}) << "a temporary file was left";
    }
  }
}

// A small file system of its own, mounted for the test and removed after it.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& at) : at_(at) {
    ::mkdir(at.c_str(), 0755);
    mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=200k") == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  std::string at_;
  bool mounted_ = false;
};

}  // namespace

TEST(VantoraSave, InputsThatAreNoPictureFileAreRefusedByTheLoader) {
  testsupport::TempDir dir;
  // 58 bytes declaring 2147483647 x 2147483647 at 32 bits.
  std::vector<std::uint8_t> overflow(58, 0);
  overflow[0] = 'B', overflow[1] = 'M';
  gfx::PutU32LE(&overflow[2], 58);
  gfx::PutU32LE(&overflow[10], 54);
  gfx::PutU32LE(&overflow[14], 40);
  gfx::PutU32LE(&overflow[18], 0x7FFFFFFF);
  gfx::PutU32LE(&overflow[22], 0x7FFFFFFF);
  gfx::PutU16LE(&overflow[26], 1);
  gfx::PutU16LE(&overflow[28], 32);
  testsupport::WriteFile(dir.File("overflow.bmp"), overflow);
  ASSERT_EQ(::mkfifo(dir.File("fifo.bmp").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.File("folder.bmp").c_str(), 0755), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"overflow.bmp", "ファイルが途中で切れています"},
      {"fifo.bmp", "通常のファイルではありません"},
      {"folder.bmp", "通常のファイルではありません"},
  };
  for (auto [name, reason] : cases) {
    SCOPED_TRACE(name);
    const Outcome outcome = RunTool(dir.File(name), dir.File("out.png"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.error, "vantora-save: " + dir.File(name) + ": ビットマップ イメージが無効です: " + reason + "\n");
    EXPECT_EQ(::access(dir.File("out.png").c_str(), F_OK), -1);
  }
}

TEST(VantoraSave, ALinkAtOutIsReplacedNeverFollowed) {
  testsupport::TempDir dir;
  SaveNoiseBmp(dir.File("in.bmp"), 16, 8);
  testsupport::WriteFile(dir.File("target.png"), OldContent);
  ASSERT_EQ(::symlink(dir.File("target.png").c_str(), dir.File("to-file.png").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("nowhere.png").c_str(), dir.File("dangling.png").c_str()), 0);
  for (const char* name : {"to-file.png", "dangling.png"}) {
    SCOPED_TRACE(name);
    const Outcome outcome = RunTool(dir.File("in.bmp"), dir.File(name));
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    struct stat info {};
    ASSERT_EQ(::lstat(dir.File(name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "still a link";
    EXPECT_EQ(testsupport::DecodePNG(testsupport::ReadFile(dir.File(name))).width, 16);
  }
  EXPECT_EQ(testsupport::ReadFile(dir.File("target.png")), OldContent) << "the link's target was written";
  EXPECT_EQ(::access(dir.File("nowhere.png").c_str(), F_OK), -1) << "the dangling link's target was created";
}

TEST(VantoraSave, AnEncoderErrorLeavesTheOldOutWhole) {
  testsupport::TempDir dir;
  SaveNoiseBmp(dir.File("wide.bmp"), 70000, 1);
  testsupport::WriteFile(dir.File("out.gif"), OldContent);
  const Outcome outcome = RunTool(dir.File("wide.bmp"), dir.File("out.gif"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, "vantora-save: " + dir.File("out.gif") +
                               ": Image too large for GIF: width and height are limited to 65535 pixels\n");
  EXPECT_EQ(testsupport::ReadFile(dir.File("out.gif")), OldContent);
  EXPECT_EQ(FolderEntries(dir.Path()), (std::set<std::string>{"out.gif", "wide.bmp"}));
}

TEST(VantoraSave, AFileSizeLimitLeavesOutAsItWasForEveryFormat) {
  testsupport::TempDir dir;
  SaveNoiseBmp(dir.File("in.bmp"), 600, 400);  // every format needs far more than the limit
  ::mkdir(dir.File("out").c_str(), 0755);
  ExpectFullDiskLeavesOutAsItWas(dir.File("in.bmp"), dir.File("out"), 100 * 1024, gfx::SystemErrorText(EFBIG));
}

TEST(VantoraSave, AFullSmallFileSystemLeavesOutAsItWasForEveryFormat) {
  testsupport::TempDir dir;
  SaveNoiseBmp(dir.File("in.bmp"), 600, 400);
  SmallFileSystem disk(dir.File("small"));
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a 200 KiB tmpfs is not permitted here";
  ExpectFullDiskLeavesOutAsItWas(dir.File("in.bmp"), dir.File("small"), 0, gfx::SystemErrorText(ENOSPC));
}
