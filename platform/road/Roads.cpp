/*
 * Defines the program's road rows. Each row pairs a probe, which records what it opened in
 * TOpenedRoad, with a function that returns the capturing desktop from that record. The KWin and
 * wlroots probes keep their own desktop in opened.desktop. The X display and the portal are held
 * by TRoadDesktops and fetched from it again by their captures functions.
 */
#include "platform/road/Roads.h"

#include "platform/kwin/KWinProbe.h"
#include "platform/road/RoadDesktops.h"
#include "platform/wayland/WlrootsProbe.h"
#include "text/Catalogue.h"

namespace road {
namespace {

constexpr text::Text X11WindowsOnlyText{"wayland.x11Only"};

// The X display: always there to try (a missing display is the wiring's error); on a
// Wayland session it is XWayland's, which sees X11 windows only.
bool ProbeX11(TRoadDesktops& desktops, TOpenedRoad& opened) {
  // The XWayland line is set only on a Wayland session; on X11 the start line stays empty.
  if (IsWaylandSession(desktops.Environment())) opened.line = X11WindowsOnlyText.Str();
  return true;
}
app::IDesktop& X11Captures(TRoadDesktops& desktops, TOpenedRoad&) { return desktops.X11Desktop(); }

bool ProbeKWin(TRoadDesktops& desktops, TOpenedRoad& opened) {
  const dbus::TBus* bus = desktops.SessionBus();
  // Without a session bus, KWin cannot be asked.
  if (!bus) return false;
  kwin::TKWinRoad found = kwin::ProbeKWin(*bus);
  opened.desktop = std::move(found.desktop);
  opened.line = std::move(found.notice);
  // KWin's notice is kept even when it gave no desktop, and only a desktop makes the probe answer.
  return opened.desktop != nullptr;
}

bool ProbeWlroots(TRoadDesktops& desktops, TOpenedRoad& opened) {
  const TSessionEnvironment& environment = desktops.Environment();
  wayland::TWlrootsRoad found = wayland::ProbeWlroots(environment.WaylandDisplay(), environment.RuntimeDir(),
                                                      [&](const char* name) { return environment.Get(name); });
  opened.desktop = std::move(found.desktop);
  opened.line = std::move(found.notice);
  // Kept apart so that StartLine can prefer it when the hotkey goes through the portal's
  // shortcuts.
  opened.portalHotkeyLine = std::move(found.portalHotkeyNotice);
  return opened.desktop != nullptr;
}

// Wire reaches this only after the probe answered, which means the probe stored a desktop.
app::IDesktop& OwnCaptures(TRoadDesktops&, TOpenedRoad& opened) { return *opened.desktop; }

// PortalDesktop caches its result, so PortalCaptures gets the same desktop this probe opened.
bool ProbePortal(TRoadDesktops& desktops, TOpenedRoad&) { return desktops.PortalDesktop() != nullptr; }
app::IDesktop& PortalCaptures(TRoadDesktops& desktops, TOpenedRoad&) { return *desktops.PortalDesktop(); }

// Wayland rows are probed in this order. x11 is the only non-Wayland row, so it is the fallback.
const TRoadRow Rows[] = {
    // name      Wayland  hotkey                         probe         captures
    {"x11",      false,   THotkeyWay::X11Grab,           ProbeX11,     X11Captures},
    {"kwin",     true,    THotkeyWay::PortalShortcuts,   ProbeKWin,    OwnCaptures},
    {"wlroots",  true,    THotkeyWay::PortalShortcuts,   ProbeWlroots, OwnCaptures},
    {"portal",   true,    THotkeyWay::PortalShortcuts,   ProbePortal,  PortalCaptures},
};

}  // namespace

const std::span<const TRoadRow> Roads(Rows);

}  // namespace road
