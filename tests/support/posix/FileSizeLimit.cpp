#include <signal.h>
#include <sys/resource.h>

#include "tests/support/Platform.h"

namespace testsupport {

struct FileSizeLimit::Saved {
  struct rlimit limit {};
  void (*handler)(int) = nullptr;
};

// Over the limit write() fails with EFBIG instead of raising SIGXFSZ, which is ignored.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) : saved_(std::make_unique<Saved>()) {
  ::getrlimit(RLIMIT_FSIZE, &saved_->limit);
  saved_->handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved_->limit;
  small.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_->limit);
  ::signal(SIGXFSZ, saved_->handler);
}

bool FileSizeLimit::Supported() { return true; }

}  // namespace testsupport
