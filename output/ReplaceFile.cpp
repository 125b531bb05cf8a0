/*
 * Replaces a file by writing a new, randomly named temporary file in the same folder and renaming
 * it over the target only after the whole write succeeded, then syncing the folder.
 */
#include "output/ReplaceFile.h"

#include <cstdio>
#include <memory>
#include <random>

#include "gfx/Errors.h"
#include "gfx/FileSystem.h"
#include "gfx/PathDelimiters.h"
#include "output/WholeFile.h"

namespace output {
namespace {

// How many random names are tried before a taken name is reported as a refusal.
constexpr int NameAttempts = 100;

// A hidden name of its own in folder: ".vantora-<8 hex digits>.tmp".
std::string TemporaryName(const std::string& folder, std::mt19937& random) {
  char suffix[16];
  // An mt19937 draw is 32 bits, so %08x yields exactly eight hex digits, well inside the 16-byte
  // buffer.
  std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
  return folder + ".vantora-" + suffix + ".tmp";
}

// A new file beside path. A refusal names path: the temporary name means nothing to the user.
std::unique_ptr<gfx::TFileStream> CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
  std::random_device seed;
  std::mt19937 random(seed());
  const std::string folder = FolderOf(path);
  for (int attempt = 0;; ++attempt) {
    temporaryPath = TemporaryName(folder, random);
    try {
      return std::make_unique<gfx::TFileStream>(temporaryPath, gfx::TFileMode::fmCreateExclusive);
    } catch (const gfx::EFCreateError& error) {
      // Only a taken name retries with a fresh name; any other refusal, or the hundredth taken
      // name, is raised under path with the same error number.
      if (!error.NameTaken() || attempt + 1 == NameAttempts) throw gfx::EFCreateError(path, error.ErrorNumber());
    }
  }
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(gfx::NameDelimiters);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ReplaceFile(const std::string& path, const std::function<void(gfx::TStream&)>& write) {
  std::string temporaryPath;
  std::unique_ptr<gfx::TFileStream> file = CreateTemporaryBeside(path, temporaryPath);
  WriteWholeFile(*file, write, [&] { gfx::RenameFile(temporaryPath, path); });
  gfx::SyncFolder(FolderOf(path));
}

}  // namespace output
