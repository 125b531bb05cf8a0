#pragma once
// KWin's screenshot service (org.kde.KWin.ScreenShot2) and its window information: each
// capture is one call that hands KWin the write end of a pipe of ours; the answer
// describes the picture, the pipe carries its pixels.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Types.h"
#include "platform/dbus/Bus.h"
#include "platform/kwin/RawImage.h"

namespace kwin {

// The service's version, or nullopt when the session has no KWin screenshot service
// (this is how the backend choice recognises KWin).
std::optional<std::uint32_t> ScreenShotVersion(const dbus::TBus& bus);

struct TWindowCapture {
  TRawImage image;
  std::string windowId;  // KWin's id of the captured window (its uuid)
};

// What KWin tells of a window: its caption and its frame, in the workspace's coordinates.
struct TKWinWindowInfo {
  std::string caption;
  gfx::TRect frame;
};

class TScreenShot2 {
 public:
  // `timeout` bounds each call, the picture's transfer included.
  TScreenShot2(const dbus::TBus& bus, std::chrono::milliseconds timeout) : bus_(bus), timeout_(timeout) {}

  // All screens together.
  TRawImage CaptureWorkspace() const;
  // The active window, with its frame (and KWin's shadow margins around it) or its client
  // area alone. With no active window KWin answers with an error, or not at all: either way
  // EScreenReadError with Msg::NoActiveWindow (at the deadline when it does not answer).
  TWindowCapture CaptureActiveWindow(bool includeDecoration) const;
  // A rectangle of the workspace as the screen shows it.
  TRawImage CaptureArea(const gfx::TRect& area) const;

  // Takes back a picture's memory for the next capture: reused, it costs the copy no page
  // faults (an 8 MB picture's fresh memory did, at one fault per 4 KiB).
  void Recycle(std::vector<std::uint8_t> pixels) const;

  // The window's caption and frame; EScreenReadError(WindowVanishedText) when KWin no
  // longer knows the window.
  TKWinWindowInfo WindowInfo(const std::string& windowId) const;

 private:
  struct TAnswer;
  TAnswer Capture(dbus::TMessage call, std::string_view timeoutText) const;

  const dbus::TBus& bus_;
  std::chrono::milliseconds timeout_;
  mutable std::vector<std::uint8_t> spare_;
};

}  // namespace kwin
