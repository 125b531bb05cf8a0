#include "tests/support/Platform.h"

namespace testsupport {

// Windows has no per-process file-size limit: tests that need one skip themselves.
struct FileSizeLimit::Saved {};
FileSizeLimit::FileSizeLimit(std::uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;
bool FileSizeLimit::Supported() { return false; }

}  // namespace testsupport
