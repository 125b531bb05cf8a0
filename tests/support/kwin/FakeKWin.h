#pragma once
// KWin's screenshot service as a test sets it to behave, on a private session bus of its
// own, served from a thread of the test process: the answers KWin gives rarely or only in
// situations a virtual screen cannot show (no answer at all, a picture that never ends, a
// translucent window).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gfx/Types.h"
#include "platform/dbus/Bus.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempDir.h"

namespace kwintest {

// A raw picture as KWin sends it: 32-bit words 0xAARRGGBB, rows of stride bytes.
struct FakePicture {
  std::uint32_t width = 0, height = 0, format = 0;
  std::vector<std::uint32_t> words;  // width * height, rows packed
};

enum class FakeAnswer {
  Picture,    // the description, then the pixels through the pipe
  Silent,     // never answers, holds the pipe open
  NeverEnds,  // answers, writes half the pixels and holds the pipe open
};

struct FakeKWinScript {
  FakeAnswer windowAnswer = FakeAnswer::Picture;
  FakePicture window;     // CaptureActiveWindow's picture
  FakePicture workspace;  // CaptureWorkspace's
  FakePicture area;       // CaptureArea's, whatever rectangle is asked for
  std::string caption;    // getWindowInfo's
  gfx::TRect frame;       // getWindowInfo's
};

class FakeKWin {
 public:
  explicit FakeKWin(FakeKWinScript script);
  ~FakeKWin();

  // A connection of the test to the bus the fake serves on.
  dbus::TBus Connect() const;
  // The rectangles CaptureArea was asked for, in order.
  std::vector<gfx::TRect> AreasAsked() const;

  // For the message handlers.
  int Handle(sd_bus_message* message);

 private:
  void Serve();
  int Reply(sd_bus_message* call, const FakePicture& picture, FakeAnswer answer, const char* windowId);

  FakeKWinScript script_;
  testsupport::TempDir dir_;
  testsupport::PrivateBus daemon_{dir_.Path()};
  dbus::TBus bus_ = daemon_.Connect();  // the service's own, served by thread_
  std::vector<sd_bus_message*> unanswered_;
  std::vector<int> heldPipes_;
  mutable std::mutex mutex_;
  std::vector<gfx::TRect> areasAsked_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kwintest
