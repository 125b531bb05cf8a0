#pragma once
// A private Xvfb for tests, on a display number it picks itself.
#include <sys/types.h>

#include <string>

namespace xtest {

struct XServerOptions {
  int width = 640, height = 480, depth = 24;
  bool sharedMemory = true;  // false starts the server without MIT-SHM
};

// Xvfb on a display number it picks itself (-displayfd), ready when constructed; it ends
// with the object, or with this process however that ends.
class XServer {
 public:
  explicit XServer(const XServerOptions& options);
  ~XServer();
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace xtest
