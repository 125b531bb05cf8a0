#include "platform/road/RoadDesktops.h"

#include <stdexcept>

#include "platform/kwin/KWinProbe.h"
#include "platform/wayland/WlrootsProbe.h"
#include "text/Catalogue.h"

namespace road {
namespace {

constexpr text::Text X11WindowsOnlyText{"wayland.x11Only"};
// %1: the road VANTORA_DESKTOP names.
constexpr text::Text ForcedUnavailableText{"road.forcedUnavailable"};
// %1: the name VANTORA_DESKTOP gives; %2: the roads' names.
constexpr text::Text UnknownForcedText{"road.unknownForced"};

}  // namespace

struct TRoadDesktops::TCompositor {
  std::unique_ptr<app::IDesktop> desktop;  // null: the probe found no such compositor
  std::string line;
  std::string portalHotkeyLine;  // the line where the portal binds the hotkey
};

TRoadDesktops::TRoadDesktops(const TSessionEnvironment& environment) : environment_(environment) {}
TRoadDesktops::~TRoadDesktops() = default;

bool TRoadDesktops::KWin() {
  if (!kwin_) {
    const dbus::TBus* bus = SessionBus();
    kwin::TKWinRoad found = bus ? kwin::ProbeKWin(*bus) : kwin::TKWinRoad{};
    kwin_ = std::make_unique<TCompositor>(TCompositor{std::move(found.desktop), std::move(found.notice), {}});
  }
  return (*kwin_)->desktop != nullptr;
}

bool TRoadDesktops::Wlroots() {
  if (!wlroots_) {
    wayland::TWlrootsRoad found = wayland::ProbeWlroots(environment_.waylandDisplay, environment_.swaySocket,
                                                        environment_.hyprlandSignature, environment_.runtimeDir);
    wlroots_ = std::make_unique<TCompositor>(
        TCompositor{std::move(found.desktop), std::move(found.notice), std::move(found.portalHotkeyNotice)});
  }
  return (*wlroots_)->desktop != nullptr;
}

app::IDesktop& TRoadDesktops::Captures(TCapturer capturer) {
  switch (capturer) {
    case TCapturer::X11: return X11Desktop();
    case TCapturer::KWin: return *(*kwin_)->desktop;
    case TCapturer::Wlroots: return *(*wlroots_)->desktop;
    case TCapturer::Portal: return *PortalDesktop();
    case TCapturer::Refused: break;
  }
  throw std::logic_error("a refused road has no desktop");  // Wire refuses it first
}

app::IDesktop& TRoadDesktops::Wire(const TRoad& road) {
  if (road.capturer == TCapturer::Refused) throw ERoadRefused(StartLine(road));
  app::IDesktop& captures = Captures(road.capturer);
  app::IDesktop* hotkeys = &captures;  // a refused hotkey: the capturing desktop says how to bind one
  if (road.hotkey == THotkeyBinder::X11Grab) hotkeys = &X11Desktop();
  if (road.hotkey == THotkeyBinder::PortalShortcuts) hotkeys = PortalDesktop();
  wired_ = std::make_unique<app::TCombinedDesktop>(*hotkeys, captures);
  return *wired_;
}

std::string TRoadDesktops::StartLine(const TRoad& road) const {
  const std::string forced = environment_.forcedRoad ? environment_.forcedRoad : "";
  switch (road.line) {
    case TStartLine::None: return {};
    case TStartLine::KWin: return (*kwin_)->line;
    case TStartLine::Wlroots: return (*wlroots_)->line;
    case TStartLine::WlrootsPortalHotkey: return (*wlroots_)->portalHotkeyLine;
    case TStartLine::X11WindowsOnly: return X11WindowsOnlyText.Str();
    case TStartLine::ForcedUnavailable: return text::Format(ForcedUnavailableText, {forced});
    case TStartLine::UnknownForced: return text::Format(UnknownForcedText, {forced, ForcedRoadNames()});
  }
  return {};
}

}  // namespace road
