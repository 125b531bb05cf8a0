/*
 * Chooses a road by walking the rows in order and asking IRoadProbes only when an answer is
 * needed. It then turns the chosen row into a road with its hotkey binder.
 */
#include "platform/road/RoadTable.h"

#include <string_view>
#include <vector>

#include "text/Catalogue.h"

namespace road {
namespace {

TRoad Take(const TRoadRow& row, IRoadProbes& probes, TProgram program) {
  // A capture-only program gets no binder and never asks about portal shortcuts.
  if (program == TProgram::Shot) return {&row, THotkeyBinder::None};
  if (row.hotkey == THotkeyWay::X11Grab) return {&row, THotkeyBinder::X11Grab};
  return {&row, probes.PortalShortcuts() ? THotkeyBinder::PortalShortcuts : THotkeyBinder::Refused};
}

}  // namespace

TRoad ChooseRoad(const TSessionEnvironment& environment, std::span<const TRoadRow> rows, IRoadProbes& probes,
                 TProgram program) {
  const std::string_view forced = environment.ForcedRoad() ? environment.ForcedRoad() : "";
  // An unset or empty name means nothing is forced. A forced name skips the session check, and
  // only the first row with that name is probed.
  if (!forced.empty()) {
    for (const TRoadRow& row : rows) {
      if (forced != row.name) continue;
      if (!probes.Answers(row)) return {nullptr, THotkeyBinder::None, TRefusal::ForcedUnavailable};
      return Take(row, probes, program);
    }
    return {nullptr, THotkeyBinder::None, TRefusal::UnknownForced};
  }
  const TRoadRow* x11 = nullptr;
  const bool wayland = IsWaylandSession(environment);
  for (const TRoadRow& row : rows) {
    // Only the first non-Wayland row is kept, as the fallback. On an X11 session no Wayland row is
    // probed.
    if (!row.wayland) {
      if (!x11) x11 = &row;
    } else if (wayland && probes.Answers(row)) {
      return Take(row, probes, program);
    }
  }
  if (x11 && probes.Answers(*x11)) return Take(*x11, probes, program);
  // A default TRoad: no row and no refusal.
  return {};
}

std::string ForcedRoadNames(std::span<const TRoadRow> rows) {
  std::vector<std::string> names;
  for (const TRoadRow& row : rows) names.emplace_back(row.name);
  return text::OrList(names);
}

}  // namespace road
