#pragma once
// A capture through the portal's Screenshot: the whole desktop always; the active window
// only where the running portal offers that target; never a window's client area. A
// surface the desktop cannot give ends with the user's text and nothing saved, never with
// a picture of something else.
#include <chrono>
#include <memory>

#include "app/ports/Desktop.h"
#include "gfx/Bitmap.h"
#include "platform/dbus/Bus.h"

namespace portal {

class PortalCapture {
 public:
  // The first screenshot may wait for the user to allow it in the desktop's dialog.
  static constexpr std::chrono::milliseconds DefaultTimeout{60'000};

  // The bus must outlive this object.
  explicit PortalCapture(const dbus::TBus& bus, std::chrono::milliseconds timeout = DefaultTimeout)
      : bus_(bus), timeout_(timeout) {}

  // The picture of the surface. The portal's picture file is read and then removed: the
  // capture is saved where the user chose, and the desktop's picture folder is not
  // filled with copies. Raises app::EScreenReadError with the user's text on failure.
  std::unique_ptr<gfx::TBitmap> Capture(app::TSurface surface);

 private:
  const dbus::TBus& bus_;
  std::chrono::milliseconds timeout_;
};

}  // namespace portal
