/*
 * Picks a capture's number by checking each candidate name against one listing of the folder's
 * taken paths, with both sides reduced to the key paths compare by. The system's folder is one
 * static adapter over gfx's listing and key functions.
 */
#include "app/CaptureNumber.h"

#include <unordered_set>

#include "app/CaptureRequest.h"
#include "gfx/PathKind.h"

namespace app {
namespace {

class TSystemCaptureFolder : public ICaptureFolder {
 public:
  std::vector<std::string> TakenPaths(const std::string& namesStart) override {
    return gfx::TakenPathsStartingWith(namesStart);
  }
  std::string PathKey(std::string_view path) override { return gfx::PathKey(path); }
};

}  // namespace

ICaptureFolder& SystemCaptureFolder() {
  static TSystemCaptureFolder folder;
  return folder;
}

std::optional<std::string> CreateUnderFirstFreeNumber(const std::string& folder, const std::string& nameTitle,
                                                      std::string_view extension, ICaptureFolder& files,
                                                      const TCreateNew& create) {
  // Keys rather than raw paths, so two spellings the key treats as one path count as one taken
  // name.
  std::unordered_set<std::string> taken;
  for (const std::string& path : files.TakenPaths(folder)) taken.insert(files.PathKey(path));
  for (int number = 1; number <= MaxCaptureNumber; ++number) {
    const std::string candidate = CandidateName(folder, number, nameTitle, extension);
    if (taken.contains(files.PathKey(candidate))) continue;
    // A false from create means the name was taken after the listing, and the loop tries the next
    // number. With 1 and 2 listed, 3 is tried first; if its creation finds it taken, 4 follows.
    if (create(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace app
