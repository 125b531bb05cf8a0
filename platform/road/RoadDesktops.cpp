/*
 * Probes road rows on demand and caches each result by row pointer. Answers runs a row's probe
 * once and keeps what it opened. Wire builds the chosen road from that cache, pairing the
 * capturing desktop with the hotkey binder's desktop. StartLine picks the user's line from the
 * road's refusal or from the cached probe.
 */
#include "platform/road/RoadDesktops.h"

#include "platform/road/Roads.h"
#include "text/Catalogue.h"

namespace road {
namespace {

// %1: the road VANTORA_DESKTOP names.
constexpr text::Text ForcedUnavailableText{"road.forcedUnavailable"};
// %1: the name VANTORA_DESKTOP gives; %2: the roads' names.
constexpr text::Text UnknownForcedText{"road.unknownForced"};

}  // namespace

// environment_ is declared first, so it is initialised before sessionBus_ reads the bus address
// and runtime folder from it.
TRoadDesktops::TRoadDesktops(const TSessionEnvironment& environment, dbus::TBusPumpMaker pump)
    : environment_(environment),
      sessionBus_(environment_.BusAddress(), environment_.RuntimeDir(), std::move(pump)) {}
TRoadDesktops::~TRoadDesktops() = default;

std::span<const TRoadRow> TRoadDesktops::Roads() { return road::Roads; }

bool TRoadDesktops::Answers(const TRoadRow& row) {
  auto found = probed_.find(&row);
  if (found == probed_.end()) {
    // The entry is stored before the probe runs, so the probe writes straight into the map's own
    // TOpenedRoad, whose address stays fixed as the map grows.
    found = probed_.emplace(&row, TProbed{}).first;
    found->second.answers = row.probe(*this, found->second.opened);
  }
  return found->second.answers;
}

app::IDesktop& TRoadDesktops::Wire(const TRoad& road) {
  // A row already probed is not probed again, and after this check probed_.at is sure to find the
  // row.
  if (road.row == nullptr || !Answers(*road.row)) throw ERoadRefused(StartLine(road));
  app::IDesktop& captures = road.row->captures(*this, probed_.at(road.row).opened);
  // With a Refused or None binder, the capturing desktop also serves the hotkey.
  app::IDesktop* hotkeys = &captures;  // a refused hotkey: the capturing desktop says how to bind one
  if (road.hotkey == THotkeyBinder::X11Grab) hotkeys = &X11Desktop();
  if (road.hotkey == THotkeyBinder::PortalShortcuts) hotkeys = PortalHotkey();
  // The combined desktop is owned here, so the returned reference lives as long as this object.
  wired_ = std::make_unique<app::TCombinedDesktop>(*hotkeys, captures);
  return *wired_;
}

std::string TRoadDesktops::StartLine(const TRoad& road) const {
  // An unset VANTORA_DESKTOP is formatted as an empty name.
  const std::string forced = environment_.ForcedRoad() ? environment_.ForcedRoad() : "";
  switch (road.refusal) {
    case TRefusal::ForcedUnavailable: return text::Format(ForcedUnavailableText, {forced});
    case TRefusal::UnknownForced: return text::Format(UnknownForcedText, {forced, ForcedRoadNames(Roads())});
    case TRefusal::None: break;
  }
  // A null row, or a row never probed, gives no line.
  const auto found = road.row ? probed_.find(road.row) : probed_.end();
  if (found == probed_.end()) return {};
  const TOpenedRoad& opened = found->second.opened;
  // When the portal binds the hotkey, the row's portal line wins if it has one.
  if (road.hotkey == THotkeyBinder::PortalShortcuts && !opened.portalHotkeyLine.empty()) return opened.portalHotkeyLine;
  return opened.line;
}

}  // namespace road
