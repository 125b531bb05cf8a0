/*
 * Implements the desktop port on a wlroots compositor, taking pixels from the Wayland connection
 * and window rectangles, ids and titles from the compositor IPC. Hotkey registration is refused
 * and reports the binding help through the outcome listener. Capture failures all leave as
 * EScreenReadError, worded by whether the window lookup or the copy failed.
 */
#include "platform/wayland/WlrootsDesktop.h"

#include <exception>

#include "app/ports/ScreenReadError.h"
#include "platform/wayland/OutputLayout.h"
#include "platform/wayland/WaylandTexts.h"

namespace wayland {

WlrootsDesktop::WlrootsDesktop(std::unique_ptr<WaylandConnection> connection, std::unique_ptr<ICompositorIpc> ipc,
                               TBindingHelp bindingHelp)
    : connection_(std::move(connection)), ipc_(std::move(ipc)), bindingHelp_(std::move(bindingHelp)) {}

bool WlrootsDesktop::RegisterHotKey(int, unsigned modifiers, std::uint8_t virtualKey) {
  // With no listener set the refusal goes unreported; with no help function its text is empty.
  if (listener_) listener_({/*refused=*/true, bindingHelp_ ? bindingHelp_(modifiers, virtualKey) : std::string()});
  return false;
}

bool WlrootsDesktop::UnregisterHotKey(int) { return false; }

app::WindowHandle WlrootsDesktop::GetForegroundWindow() {
  try {
    const std::optional<TIpcWindowInfo> focused = ipc_->FocusedWindow();
    return focused ? focused->token : app::NoWindow;
  } catch (const std::exception&) {
    throw app::EScreenReadError(NoWindowInfoText);
  }
}

app::TSurfaceCapture WlrootsDesktop::CaptureSurface(app::WindowHandle window, app::TSurface surface) {
  app::TSurfaceCapture capture;
  try {
    // Either the desktop surface or the desktop token copies the bounds of all outputs together.
    if (surface == app::TSurface::Desktop || window == app::DesktopToken) {
      capture.bitmap = CopyDesktopRegion(*connection_, DesktopBounds(connection_->Outputs()));
      return capture;
    }
    std::optional<TIpcWindowInfo> info;
    try {
      info = ipc_->FindWindow(window);
    } catch (const std::exception&) {
      throw app::EScreenReadError(NoWindowInfoText);
    }
    // nullopt means the tree was read but no longer holds that window id.
    if (!info) throw app::EScreenReadError(app::WindowVanishedText);
    capture.bitmap = CopyDesktopRegion(*connection_, surface == app::TSurface::Client ? info->client : info->frame);
    capture.title = std::move(info->title);
    return capture;
  } catch (const app::EScreenReadError&) {
    throw;
  } catch (const std::exception&) {
    // The connection broke, or the compositor answered what it should not.
    throw app::EScreenReadError(app::ScreenReadFailedText);
  }
}

}  // namespace wayland
