/*
 * Starts each copy with the protocol the connection offers, then drives all copies in one loop
 * that alternates advancing every copy with dispatching the connection's events.
 */
#include "platform/wayland/OutputCopy.h"

#include "app/ports/ScreenReadError.h"
#include "platform/wayland/ImageCopyCapture.h"
#include "platform/wayland/ScreenCopy.h"

namespace wayland {

std::unique_ptr<TOutputCopy> StartOutputCopy(WaylandConnection& connection, const TOutput& output,
                                             const gfx::TRect& region, std::size_t slot, TPictureArrived arrived) {
  switch (connection.CopyProtocol()) {
    case TCopyProtocol::ImageCopyCapture: return StartImageCopy(connection, output, region, slot, std::move(arrived));
    case TCopyProtocol::ScreenCopy: return StartScreenCopy(connection, output, region, slot, std::move(arrived));
    case TCopyProtocol::None: break;
  }
  // TCopyProtocol::None, or any value outside the cases, ends here.
  throw app::EScreenReadError(app::ScreenReadFailedText);
}

void FinishCopies(WaylandConnection& connection, const std::vector<std::unique_ptr<TOutputCopy>>& copies) {
  for (;;) {
    bool finished = true;
    // Advance sits left of &&, so every copy is advanced each round even after an earlier one is
    // unfinished; a finished copy returns true at once.
    for (const auto& copy : copies) finished = copy->Advance() && finished;
    if (finished) return;
    // This is reached only while some copy still waits for compositor events.
    connection.Dispatch();
  }
}

}  // namespace wayland
