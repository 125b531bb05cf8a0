#include "tests/support/TempDir.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace testsupport {

// create_directory fails on a name that exists, so a folder made here is ours alone.
TempDir::TempDir() {
  std::random_device entropy;
  std::mt19937_64 random(entropy());
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("vantora-test-" + std::to_string(random() % 1000000000));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("no fresh temporary folder under " + base.string());
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
