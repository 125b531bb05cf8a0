#pragma once
// The choice of a capture's number: the first from 1 to MaxCaptureNumber whose name nothing
// but a folder bears. One listing of the folder tells which names are taken (a look per
// number would cost a round trip each on a network or synced folder); the exclusive
// creation stays the guard against a name taken after the listing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the choice asks of the file system; SystemCaptureFolder is the system's.
class ICaptureFolder {
 public:
  virtual ~ICaptureFolder() = default;
  // The taken paths beginning with namesStart, from one listing (gfx::TakenPathsStartingWith).
  virtual std::vector<std::string> TakenPaths(const std::string& namesStart) = 0;
  // What paths compare by (gfx::PathKey).
  virtual std::string PathKey(std::string_view path) = 0;
};

ICaptureFolder& SystemCaptureFolder();

// Creates the file at path exclusively and writes it; false when something took the name
// first (any other failure is raised).
using TCreateNew = std::function<bool(const std::string& path)>;

// Creates the capture under the first number whose name (CandidateName) the listing did not
// find taken, and the next such number whenever the creation finds the name taken; the path
// created, or nullopt when no number is left.
std::optional<std::string> CreateUnderFirstFreeNumber(const std::string& folder, const std::string& nameTitle,
                                                      std::string_view extension, ICaptureFolder& files,
                                                      const TCreateNew& create);

}  // namespace app
