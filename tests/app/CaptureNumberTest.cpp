// The choice of a capture's number against a folder whose names the test decides: one
// listing per press whatever the folder holds, and the exclusive creation as the guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/CaptureNumber.h"
#include "app/CaptureRequest.h"

using namespace app;

namespace {

constexpr char Folder[] = "F/";

// A folder holding the given names, counting its listings; its names compare by bytes or,
// as Windows' do, in either case.
class TFakeFolder : public ICaptureFolder {
 public:
  TFakeFolder(std::vector<std::string> names, bool foldCase) : names_(std::move(names)), foldCase_(foldCase) {}
  std::vector<std::string> TakenPaths(const std::string& namesStart) override {
    ++listings;
    std::vector<std::string> paths;
    for (const std::string& name : names_) paths.push_back(namesStart + name);
    return paths;
  }
  std::string PathKey(std::string_view path) override {
    std::string key(path);
    if (foldCase_) std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    return key;
  }
  int listings = 0;

 private:
  std::vector<std::string> names_;
  bool foldCase_;
};

std::vector<std::string> Numbered(int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back(std::to_string(n) + "-T.bmp");
  return names;
}

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(CaptureNumber, FirstFreeNumberFromOneListing) {
  struct Case {
    const char* what;
    std::vector<std::string> present;  // what the listing finds
    std::set<int> takenMeanwhile;      // numbers whose creation finds the name taken
    bool foldCase;
    std::optional<int> chosen;
    int creations;
  };
  const Case cases[] = {
      {"captures 1 to 300", Numbered(1, 300), {}, false, 301, 1},
      {"a gap", Plus(Numbered(1, 2), Numbered(4, 9)), {}, false, 3, 1},
      {"taken after the listing", Numbered(1, 1), {2, 3}, false, 4, 3},
      {"other names take no number",
       {"01-T.bmp", "1-T.bmp.part", "1-T.jpg", "1-TT.bmp", "1-.bmp", "x1-T.bmp"}, {}, false, 1, 1},
      {"another case, bytes compared", {"1-t.BMP"}, {}, false, 1, 1},
      {"another case, case folded", {"1-t.BMP"}, {}, true, 2, 1},
      {"every number taken", Numbered(1, MaxCaptureNumber), {}, false, std::nullopt, 0},
      {"the last one taken after the listing",
       Numbered(1, MaxCaptureNumber - 1), {MaxCaptureNumber}, false, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFakeFolder folder(c.present, c.foldCase);
    std::set<std::string> racing;
    for (int n : c.takenMeanwhile) racing.insert(CandidateName(Folder, n, "T", ".bmp"));
    int creations = 0;
    const std::optional<std::string> created =
        CreateUnderFirstFreeNumber(Folder, "T", ".bmp", folder, [&](const std::string& path) {
          ++creations;
          return !racing.contains(path);
        });
    EXPECT_EQ(created, c.chosen ? std::optional(CandidateName(Folder, *c.chosen, "T", ".bmp")) : std::nullopt);
    EXPECT_EQ(folder.listings, 1) << "one listing, never a look per name";
    EXPECT_EQ(creations, c.creations);
  }
}
