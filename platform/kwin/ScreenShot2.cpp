#include "platform/kwin/ScreenShot2.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "app/ports/ScreenReadError.h"
#include "platform/dbus/UnixFd.h"
#include "platform/dbus/Vardict.h"
#include "platform/kwin/KWinTexts.h"

namespace kwin {

namespace {

constexpr const char* Service = "org.kde.KWin";
constexpr const char* ScreenShotPath = "/org/kde/KWin/ScreenShot2";
constexpr const char* ScreenShotInterface = "org.kde.KWin.ScreenShot2";
constexpr std::string_view NotAuthorizedError = "org.kde.KWin.ScreenShot2.Error.NoAuthorized";
// KWin's answers for "there is no such window" (older and newer names).
constexpr std::string_view InvalidWindowError = "org.kde.KWin.ScreenShot2.Error.InvalidWindow";
constexpr std::string_view NoActiveWindowError = "org.kde.KWin.ScreenShot2.Error.NoActiveWindow";

// The user's text for an error answer.
[[noreturn]] void RaiseCaptureError(const dbus::EDBusError& error, std::string_view timeoutText) {
  if (error.TimedOut()) throw app::EScreenReadError(timeoutText);
  if (error.Name() == NotAuthorizedError) throw app::EScreenReadError(Msg::NotAuthorized);
  if (error.Name() == InvalidWindowError || error.Name() == NoActiveWindowError) {
    throw app::EScreenReadError(Msg::NoActiveWindow);
  }
  throw app::EScreenReadError(Msg::Fill(Msg::CaptureFailed, error.what()));
}

// Reads what the pipe holds now; true at its end.
bool Drain(int fd, std::vector<std::uint8_t>& into) {
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      into.insert(into.end(), chunk, chunk + got);
    } else if (got == 0) {
      return true;
    } else if (errno == EAGAIN) {
      return false;
    } else if (errno != EINTR) {
      throw app::EScreenReadError(Msg::IncompletePicture);
    }
  }
}

}  // namespace

std::optional<std::uint32_t> ScreenShotVersion(const dbus::TBus& bus) {
  try {
    return bus.GetPropertyU32(Service, ScreenShotPath, ScreenShotInterface, "Version", std::chrono::seconds(2));
  } catch (const dbus::EDBusError&) {
    return std::nullopt;
  }
}

struct TScreenShot2::TAnswer {
  dbus::TVardict results;
  std::vector<std::uint8_t> pixels;
};

// The call goes out with the pipe's write end; our copies of that end are closed at once,
// so the pipe ends when KWin has written the picture and closed its copy. KWin may answer
// before or after writing: the pipe is drained while the answer is awaited.
TScreenShot2::TAnswer TScreenShot2::Capture(dbus::TMessage call, std::string_view timeoutText) const {
  dbus::TPipe pipe = dbus::MakePipe(/*nonBlockingRead=*/true);
  // A larger pipe wakes us and KWin's writer a few times per picture, not once per 64 KiB.
  ::fcntl(pipe.read.Get(), F_SETPIPE_SZ, 1 << 20);  // kept at the default where refused
  const int writeEnd = pipe.write.Get();
  dbus::Check(sd_bus_message_append_basic(call.get(), SD_BUS_TYPE_UNIX_FD, &writeEnd), "pipe");
  pipe.write.Reset();

  dbus::TMessage answer;
  dbus::TSlot pending = bus_.CallAsync(
      call.get(), [&answer](sd_bus_message* message) { answer.reset(sd_bus_message_ref(message)); }, timeout_);
  call.reset();  // the message held a copy of the write end

  TAnswer result;
  result.pixels.swap(spare_);
  result.pixels.clear();
  bool pipeEnded = false;
  const auto deadline = dbus::TClock::now() + timeout_;
  while (!answer || !pipeEnded) {
    if (dbus::TClock::now() >= deadline) {
      if (!answer) throw app::EScreenReadError(timeoutText);
      break;  // answered, but the picture never ended
    }
    if (bus_.Wait(deadline, pipeEnded ? -1 : pipe.read.Get())) pipeEnded = Drain(pipe.read.Get(), result.pixels);
    if (answer && sd_bus_message_is_method_error(answer.get(), nullptr)) {
      try {
        dbus::ThrowIfError(answer.get(), "capture");
      } catch (const dbus::EDBusError& error) {
        RaiseCaptureError(error, timeoutText);
      }
    }
  }
  if (!pipeEnded) throw app::EScreenReadError(Msg::IncompletePicture);
  result.results = dbus::ReadVardict(answer.get());
  return result;
}

void TScreenShot2::Recycle(std::vector<std::uint8_t> pixels) const {
  if (pixels.capacity() > spare_.capacity()) spare_ = std::move(pixels);
}

TRawImage TScreenShot2::CaptureWorkspace() const {
  dbus::TMessage call = bus_.NewMethodCall(Service, ScreenShotPath, ScreenShotInterface, "CaptureWorkspace");
  dbus::AppendOptions(call.get(), {{"include-cursor", false}, {"native-resolution", true}});
  TAnswer answer = Capture(std::move(call), Msg::NoAnswer);
  TRawImage image = DescribeRawImage(answer.results);
  image.pixels = std::move(answer.pixels);
  return image;
}

TWindowCapture TScreenShot2::CaptureActiveWindow(bool includeDecoration) const {
  dbus::TMessage call = bus_.NewMethodCall(Service, ScreenShotPath, ScreenShotInterface, "CaptureActiveWindow");
  // KWin 5.27 adds the shadow whatever include-shadow says; the caller crops it away.
  dbus::AppendOptions(call.get(), {{"include-decoration", includeDecoration},
                                       {"include-shadow", false},
                                       {"include-cursor", false},
                                       {"native-resolution", true}});
  TAnswer answer = Capture(std::move(call), Msg::NoActiveWindow);
  TWindowCapture capture{DescribeRawImage(answer.results), dbus::AsString(answer.results, "windowId").value_or("")};
  capture.image.pixels = std::move(answer.pixels);
  return capture;
}

TRawImage TScreenShot2::CaptureArea(const gfx::TRect& area) const {
  dbus::TMessage call = bus_.NewMethodCall(Service, ScreenShotPath, ScreenShotInterface, "CaptureArea");
  dbus::Check(sd_bus_message_append(call.get(), "iiuu", area.Left, area.Top, static_cast<std::uint32_t>(area.Width()),
                                    static_cast<std::uint32_t>(area.Height())),
              "CaptureArea");
  dbus::AppendOptions(call.get(), {{"include-cursor", false}, {"native-resolution", true}});
  TAnswer answer = Capture(std::move(call), Msg::NoAnswer);
  TRawImage image = DescribeRawImage(answer.results);
  image.pixels = std::move(answer.pixels);
  return image;
}

TKWinWindowInfo TScreenShot2::WindowInfo(const std::string& windowId) const {
  dbus::TMessage call = bus_.NewMethodCall(Service, "/KWin", "org.kde.KWin", "getWindowInfo");
  dbus::Check(sd_bus_message_append(call.get(), "s", windowId.c_str()), "getWindowInfo");
  dbus::TVardict info;
  try {
    dbus::TMessage answer = bus_.Call(call.get(), timeout_);
    info = dbus::ReadVardict(answer.get());
  } catch (const dbus::EDBusError& error) {
    RaiseCaptureError(error, Msg::NoAnswer);
  }
  // KWin gives the frame in logical units, possibly fractional: whole pixels here.
  const auto x = dbus::AsNumber(info, "x"), y = dbus::AsNumber(info, "y");
  const auto width = dbus::AsNumber(info, "width"), height = dbus::AsNumber(info, "height");
  // An empty answer: the window is gone.
  if (!x || !y || !width || !height) throw app::EScreenReadError(app::WindowVanishedText);
  const auto whole = [](double v) { return static_cast<std::int32_t>(std::lround(v)); };
  TKWinWindowInfo result;
  result.caption = dbus::AsString(info, "caption").value_or("");
  result.frame = gfx::TRect{whole(*x), whole(*y), whole(*x + *width), whole(*y + *height)};
  return result;
}

}  // namespace kwin
