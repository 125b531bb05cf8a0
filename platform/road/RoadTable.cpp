#include "platform/road/RoadTable.h"

#include <string_view>
#include <vector>

#include "text/Catalogue.h"

namespace road {
namespace {

// The roads VANTORA_DESKTOP forces, by the name it gives.
struct TForced {
  const char* name;
  TCapturer capturer;
};
constexpr TForced ForcedRoads[] = {
    {"x11", TCapturer::X11}, {"kwin", TCapturer::KWin}, {"wlroots", TCapturer::Wlroots}, {"portal", TCapturer::Portal}};

// The hotkey beside a desktop's own captures: the portal's shortcuts where it offers them,
// else refused with the desktop's help. A compositor's road asks the portal first.
THotkeyBinder PortalHotkey(IRoadProbes& probes, bool portalAnswered) {
  return (portalAnswered || probes.Portal()) && probes.PortalShortcuts() ? THotkeyBinder::PortalShortcuts
                                                                         : THotkeyBinder::Refused;
}

// The row of a road whose probe answered.
TRoad Row(TCapturer capturer, IRoadProbes& probes, TProgram program, bool wayland) {
  const bool window = program == TProgram::Window;
  switch (capturer) {
    case TCapturer::X11:
      return {TCapturer::X11, window ? THotkeyBinder::X11Grab : THotkeyBinder::None,
              wayland ? TStartLine::X11WindowsOnly : TStartLine::None};
    case TCapturer::KWin:
      return {TCapturer::KWin, window ? PortalHotkey(probes, false) : THotkeyBinder::None, TStartLine::KWin};
    case TCapturer::Wlroots: {
      const THotkeyBinder hotkey = window ? PortalHotkey(probes, false) : THotkeyBinder::None;
      return {TCapturer::Wlroots, hotkey,
              hotkey == THotkeyBinder::PortalShortcuts ? TStartLine::WlrootsPortalHotkey : TStartLine::Wlroots};
    }
    case TCapturer::Portal:
      return {TCapturer::Portal, window ? PortalHotkey(probes, true) : THotkeyBinder::None, TStartLine::None};
    case TCapturer::Refused:
      break;
  }
  return {};
}

bool Answers(TCapturer capturer, IRoadProbes& probes) {
  switch (capturer) {
    case TCapturer::X11: return true;
    case TCapturer::KWin: return probes.KWin();
    case TCapturer::Wlroots: return probes.Wlroots();
    case TCapturer::Portal: return probes.Portal();
    case TCapturer::Refused: break;
  }
  return false;
}

}  // namespace

TRoad ChooseRoad(const TSessionEnvironment& environment, IRoadProbes& probes, TProgram program) {
  const bool wayland = IsWaylandSession(environment);
  const std::string_view forced = environment.forcedRoad ? environment.forcedRoad : "";
  if (!forced.empty()) {
    for (const TForced& road : ForcedRoads) {
      if (forced != road.name) continue;
      if (!Answers(road.capturer, probes)) return {TCapturer::Refused, THotkeyBinder::None, TStartLine::ForcedUnavailable};
      return Row(road.capturer, probes, program, wayland);
    }
    return {TCapturer::Refused, THotkeyBinder::None, TStartLine::UnknownForced};
  }
  if (!wayland) return Row(TCapturer::X11, probes, program, false);
  // KWin comes first: KDE also runs a portal, but only KWin gives windows and their titles.
  // The portal comes last: it asks the user, and cannot capture windows everywhere.
  for (const TCapturer capturer : {TCapturer::KWin, TCapturer::Wlroots, TCapturer::Portal})
    if (Answers(capturer, probes)) return Row(capturer, probes, program, true);
  return Row(TCapturer::X11, probes, program, true);
}

std::string ForcedRoadNames() {
  std::vector<std::string> names;
  for (const TForced& road : ForcedRoads) names.emplace_back(road.name);
  return text::OrList(names);
}

}  // namespace road
