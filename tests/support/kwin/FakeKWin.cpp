#include "tests/support/kwin/FakeKWin.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace kwintest {

namespace {

constexpr const char* ScreenShotInterface = "org.kde.KWin.ScreenShot2";

// self is the FakeKWin that the constructor registered on both object paths.
int OnMessage(sd_bus_message* message, void* self, sd_bus_error*) { return static_cast<FakeKWin*>(self)->Handle(message); }

void WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::write(fd, data, size);
    // Gives up without a report on an error or a zero-byte write.
    if (wrote <= 0) return;
    data += wrote, size -= static_cast<std::size_t>(wrote);
  }
}

// Appends "key" => value to the open a{sv}.
template <typename T>
void Entry(sd_bus_message* reply, const char* key, const char* type, T value) {
  sd_bus_message_open_container(reply, 'e', "sv");
  sd_bus_message_append(reply, "s", key);
  sd_bus_message_open_container(reply, 'v', type);
  sd_bus_message_append(reply, type, value);
  sd_bus_message_close_container(reply);
  sd_bus_message_close_container(reply);
}

}  // namespace

FakeKWin::FakeKWin(FakeKWinScript script) : script_(std::move(script)) {
  // Fails when the name cannot be taken or a path cannot be served; the thread starts only after
  // both paths are registered.
  if (sd_bus_request_name(bus_.Get(), "org.kde.KWin", 0) < 0 ||
      sd_bus_add_object(bus_.Get(), nullptr, "/org/kde/KWin/ScreenShot2", OnMessage, this) < 0 ||
      sd_bus_add_object(bus_.Get(), nullptr, "/KWin", OnMessage, this) < 0) {
    throw std::runtime_error("the fake KWin cannot serve on its bus");
  }
  thread_ = std::thread([this] { Serve(); });
}

FakeKWin::~FakeKWin() {
  // The thread notices stop_ within one 50 ms wait; the held calls and pipe ends are released only
  // after it has stopped, since Handle adds to them.
  stop_ = true;
  thread_.join();
  for (sd_bus_message* message : unanswered_) sd_bus_message_unref(message);
  for (int fd : heldPipes_) ::close(fd);
}

void FakeKWin::Serve() {
  while (!stop_) bus_.Wait(dbus::TClock::now() + std::chrono::milliseconds(50));
}

dbus::TBus FakeKWin::Connect() const {
  // Sets this process's session bus address as a side effect, so later session connections in the
  // test also reach this bus.
  daemon_.BecomeSessionBus();
  std::optional<dbus::TBus> bus = dbus::TBus::Session();
  if (!bus) throw std::runtime_error("cannot connect to the session's bus");
  return std::move(*bus);
}

std::vector<gfx::TRect> FakeKWin::AreasAsked() const {
  const std::lock_guard lock(mutex_);
  return areasAsked_;
}

int FakeKWin::Handle(sd_bus_message* message) {
  // Answers with the script's caption and frame, the frame given as doubles.
  if (sd_bus_message_is_method_call(message, "org.kde.KWin", "getWindowInfo")) {
    sd_bus_message* reply = nullptr;
    sd_bus_message_new_method_return(message, &reply);
    sd_bus_message_open_container(reply, 'a', "{sv}");
    Entry(reply, "caption", "s", script_.caption.c_str());
    Entry(reply, "x", "d", double(script_.frame.Left));
    Entry(reply, "y", "d", double(script_.frame.Top));
    Entry(reply, "width", "d", double(script_.frame.Width()));
    Entry(reply, "height", "d", double(script_.frame.Height()));
    sd_bus_message_close_container(reply);
    sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return 1;
  }
  if (sd_bus_message_is_method_call(message, "org.freedesktop.DBus.Properties", "Get")) {
    // The service's version, which the road's probe asks for: 4, the first with window ids.
    return sd_bus_reply_method_return(message, "v", "u", std::uint32_t{4}) < 0 ? -1 : 1;
  }
  if (sd_bus_message_is_method_call(message, ScreenShotInterface, "CaptureActiveWindow")) {
    return Reply(message, script_.window, script_.windowAnswer, "fake-window");
  }
  if (sd_bus_message_is_method_call(message, ScreenShotInterface, "CaptureWorkspace")) {
    return Reply(message, script_.workspace, FakeAnswer::Picture, nullptr);
  }
  if (sd_bus_message_is_method_call(message, ScreenShotInterface, "CaptureArea")) {
    std::int32_t x = 0, y = 0;
    std::uint32_t width = 0, height = 0;
    sd_bus_message_read(message, "iiuu", &x, &y, &width, &height);
    {
      const std::lock_guard lock(mutex_);
      // Kept as edges: x 10, y 20, width 30, height 40 become Left 10, Top 20, Right 40, Bottom
      // 60.
      areasAsked_.push_back({x, y, x + static_cast<std::int32_t>(width), y + static_cast<std::int32_t>(height)});
    }
    return Reply(message, script_.area, FakeAnswer::Picture, nullptr);
  }
  // Returning 0 leaves any other call to sd-bus as unhandled.
  return 0;
}

int FakeKWin::Reply(sd_bus_message* call, const FakePicture& picture, FakeAnswer answer, const char* windowId) {
  // The options, then the pipe's write end (the call keeps its own copy of it).
  sd_bus_message_skip(call, "a{sv}");
  int borrowed = -1;
  sd_bus_message_read(call, "h", &borrowed);
  // The duplicate is taken at descriptor 3 or above and closes on exec, so programs the test
  // starts do not inherit it.
  const int pipe = ::fcntl(borrowed, F_DUPFD_CLOEXEC, 3);
  // No reply and no bytes are sent; holding the call and the pipe keeps the caller waiting until
  // the fake ends.
  if (answer == FakeAnswer::Silent) {
    unanswered_.push_back(sd_bus_message_ref(call));
    heldPipes_.push_back(pipe);
    return 1;
  }
  sd_bus_message* reply = nullptr;
  sd_bus_message_new_method_return(call, &reply);
  sd_bus_message_open_container(reply, 'a', "{sv}");
  Entry(reply, "type", "s", "raw");
  Entry(reply, "width", "u", picture.width);
  Entry(reply, "height", "u", picture.height);
  // Four bytes per pixel with unpadded rows.
  Entry(reply, "stride", "u", picture.width * 4);
  Entry(reply, "format", "u", picture.format);
  // Only CaptureActiveWindow passes an id.
  if (windowId != nullptr) Entry(reply, "windowId", "s", windowId);
  sd_bus_message_close_container(reply);
  sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);

  const auto* bytes = reinterpret_cast<const std::uint8_t*>(picture.words.data());  // little-endian words
  const std::size_t size = picture.words.size() * 4;
  // Half the bytes are written and the write end stays open, so the reader never reaches end of
  // file: a 2×2 picture sends 8 of its 16 bytes.
  if (answer == FakeAnswer::NeverEnds) {
    WriteAll(pipe, bytes, size / 2);
    heldPipes_.push_back(pipe);
    unanswered_.push_back(sd_bus_message_ref(call));  // its copy of the write end stays open too
    return 1;
  }
  WriteAll(pipe, bytes, size);
  ::close(pipe);
  return 1;
}

}  // namespace kwintest
