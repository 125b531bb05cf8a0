#pragma once
// A small Wayland compositor of our own for the copy protocols no compositor here offers:
// outputs of known pixels served through ext-image-copy-capture (and, when asked, a
// wlr-screencopy whose every copy fails, to show which road a copy took), on a socket in a
// private folder, run by a thread of the test.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>


namespace waylandtest {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct TFakeOutput {
  int x = 0, y = 0;           // where it lies on the desktop (wl_output.geometry)
  int width = 0, height = 0;  // its mode, in buffer pixels
  int scale = 1;
};

struct TFakeOptions {
  std::vector<TFakeOutput> outputs;
  bool imageCopyCapture = true;
  bool failingScreenCopy = false;
  // The wl_shm formats every session offers, in this order (XRGB8888 when empty); the
  // fake writes the 32-bit ones.
  std::vector<std::uint32_t> shmFormats;
  // Frames are answered only once every output has one captured and waiting (or, failing
  // that, half a second after the first began to wait: counted in framesAnsweredAlone).
  bool answerTogether = false;
};

// What goes wrong in the next session only.
enum class TFault {
  None,
  FailFrame,          // its frame fails (reason unknown)
  StopSession,        // the session stops instead of sending its constraints
  UnreadableFormats,  // it offers only formats of planes (NV12, YUYV)
  ChangeConstraints,  // its frame fails as the buffer no longer fits (the session after works)
};

// What the fake saw of its client.
struct TFakeRecord {
  int imageCaptures = 0;       // ext frames captured (ready or failed)
  int screenCopyRequests = 0;  // wlr-screencopy frames asked for
  std::uint32_t lastOptions = ~0u;
  bool wholeBufferDamaged = false;  // the last frame's damage covered its buffer
  int framesAnsweredAlone = 0;      // with answerTogether: frames that waited in vain for the others
};

class FakeImageCapture {
 public:
  explicit FakeImageCapture(TFakeOptions options);
  ~FakeImageCapture();
  FakeImageCapture(const FakeImageCapture&) = delete;
  FakeImageCapture& operator=(const FakeImageCapture&) = delete;

  // The socket's absolute path, for wl_display_connect.
  const std::string& Socket() const;
  void InjectFault(TFault fault);
  TFakeRecord Record() const;

  // The colour the fake shows at a buffer pixel of an output: the test window's pattern
  // over the output's buffer, each output's blue apart.
  Rgb Pixel(int output, int x, int y) const;

  struct Server;  // the compositor's state, shared with its handlers in the source file

 private:
  std::unique_ptr<Server> server_;
};

}  // namespace waylandtest
