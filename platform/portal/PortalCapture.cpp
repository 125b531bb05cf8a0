/*
 * Maps the asked-for surface onto a portal Screenshot target, takes the screenshot, and decodes
 * the PNG file the returned URI names, removing that file afterwards.
 */
#include "platform/portal/PortalCapture.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "app/ports/ScreenReadError.h"
#include "platform/portal/PngPicture.h"
#include "platform/portal/PortalScreenshot.h"
#include "platform/portal/PortalTexts.h"

namespace portal {
namespace {

// Removes the portal's picture file on every way out.
struct FileRemover {
  std::string path;
  ~FileRemover() { unlink(path.c_str()); }
};

}  // namespace

std::unique_ptr<gfx::TBitmap> PortalCapture::Capture(app::TSurface surface) {
  if (surface == app::TSurface::Client) throw app::EScreenReadError(ClientAreaUnavailableText);

  // A bit set, 0 where the portal is older than version 3 or the read failed, so a window capture
  // is then refused.
  const std::uint32_t targets = AvailableScreenshotTargets(bus_);
  std::optional<std::uint32_t> target;
  if (surface == app::TSurface::Window) {
    if ((targets & TargetActiveWindow) == 0) throw app::EScreenReadError(ActiveWindowUnavailableText);
    target = TargetActiveWindow;
  } else if (targets & TargetScreen) {
    target = TargetScreen;  // otherwise the portal's only picture: the whole screen
  }

  // With no screen target offered, no target option is sent at all.
  const std::string uri = TakeScreenshot(bus_, target, timeout_);
  const std::optional<std::string> path = PathOfFileUri(uri);
  if (!path) throw app::EScreenReadError(app::ScreenReadFailedText);
  // Set up only once the path is known and before reading, so the file is unlinked whether
  // ReadPngPicture returns or throws.
  FileRemover remover{*path};
  return ReadPngPicture(*path);
}

}  // namespace portal
