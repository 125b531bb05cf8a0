// One listing of a real folder: which names in it are taken, and how the system compares
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/PathDelimiters.h"
#include "gfx/PathKind.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

using Paths = std::vector<std::string>;

namespace {

Paths Sorted(Paths paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace

TEST(TakenPaths, OneListingFindsTheNamesThatAreThere) {
  testsupport::TempDir dir;
  const std::string folder = dir.Path() + gfx::PathDelimiter;
  for (const char* file : {"1-a.bmp", "2-a.bmp", "pre1-a.bmp", "pre"}) std::ofstream(folder + file) << "x";
  std::filesystem::create_directory(folder + "3-a.bmp");
  std::filesystem::create_directory(folder + "pre2-a.bmp");
  Paths everything{folder + "1-a.bmp", folder + "2-a.bmp", folder + "pre", folder + "pre1-a.bmp"};
  if (!testsupport::OnWindows) {  // links are made by POSIX tests; each is a name taken
    std::filesystem::create_directory_symlink(dir.Path(), folder + "4-a.bmp");
    std::filesystem::create_symlink(folder + "nowhere", folder + "5-a.bmp");
    everything.insert(everything.begin() + 2, {folder + "4-a.bmp", folder + "5-a.bmp"});
  }

  const struct {
    std::string namesStart;
    Paths taken;
  } cases[] = {
      {folder, everything},                                     // folders are never taken
      {folder + "pre", {folder + "pre", folder + "pre1-a.bmp"}},  // the start of the names
      {folder + "pre1", {folder + "pre1-a.bmp"}},
      {folder + "zzz", {}},
      {folder + "missing" + gfx::PathDelimiter, {}},  // no such folder
  };
  for (const auto& c : cases) EXPECT_EQ(Sorted(gfx::TakenPathsStartingWith(c.namesStart)), c.taken) << c.namesStart;

  // A start with no folder part: names in the current folder, spelled as given.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  EXPECT_EQ(Sorted(gfx::TakenPathsStartingWith("pre")), (Paths{"pre", "pre1-a.bmp"}));
  std::filesystem::current_path(before);
}

// Windows compares names in either case, POSIX by their bytes: the listing and the key say
// the same as the file system.
TEST(TakenPaths, NamesCompareAsTheFileSystemDoes) {
  testsupport::TempDir dir;
  const std::string folder = dir.Path() + gfx::PathDelimiter;
  std::ofstream(folder + "Shot1-A.bmp") << "x";
  const bool caseBlind = testsupport::OnWindows;
  EXPECT_EQ(gfx::TakenPathsStartingWith(folder + "shot").size(), caseBlind ? 1u : 0u);
  EXPECT_EQ(gfx::PathKey(folder + "shot1-a.BMP") == gfx::PathKey(folder + "Shot1-A.bmp"), caseBlind);
  EXPECT_NE(gfx::PathKey(folder + "shot1-a.bmp"), gfx::PathKey(folder + "shot2-a.bmp"));
}
