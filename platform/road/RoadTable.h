#pragma once
// Which desktop road the program takes: a pure function of the session's environment and
// the probes' answers over the rows of a road table (the program's own is Roads). One row
// says the whole road: its name, its probe, what captures, what binds the hotkey and its
// line at start. The programs wire the road they are given (RoadDesktops) and never look
// at a road's name.
//
// On an X11 session the X display's row is taken; on a Wayland session the other rows are
// probed in their order and the first that answers is taken, else the X display's row
// (XWayland). VANTORA_DESKTOP forces the row of that name where its probe answers, else
// the program is refused; a name that is no row's is refused with the rows' names. A
// program without a hotkey (vantora-shot) never asks about the portal's shortcuts.
#include <span>
#include <string>

#include "platform/road/SessionEnvironment.h"

namespace app {
class IDesktop;
}  // namespace app

namespace road {

class TRoadDesktops;
struct TOpenedRoad;

// How a row binds the window's hotkey: the X display's key grab, or the portal's global
// shortcuts where the session's portal offers them (else refused: the capturing desktop
// says how to bind vantora-shot in the desktop's own settings).
enum class THotkeyWay { X11Grab, PortalShortcuts };

struct TRoadRow {
  const char* name;  // as VANTORA_DESKTOP forces it
  bool wayland;      // probed in turn on a Wayland session; else the X display's road
  THotkeyWay hotkey;
  // Whether the road can start here: opens what captures and the line at start, kept in
  // `opened`. Not called by the choice itself, which asks IRoadProbes.
  bool (*probe)(TRoadDesktops& desktops, TOpenedRoad& opened);
  // The desktop that captures, from what the probe opened.
  app::IDesktop& (*captures)(TRoadDesktops& desktops, TOpenedRoad& opened);
};

// What binds the hotkey on the chosen road. Refused: the capturing desktop refuses every
// combination and says how to bind vantora-shot. None: the program binds none.
enum class THotkeyBinder { X11Grab, PortalShortcuts, Refused, None };
// Why no road was chosen.
enum class TRefusal { None, ForcedUnavailable, UnknownForced };

struct TRoad {
  const TRoadRow* row = nullptr;  // null: refused, the program does not start
  THotkeyBinder hotkey = THotkeyBinder::None;
  TRefusal refusal = TRefusal::None;
  std::string_view Name() const { return row ? row->name : ""; }
};

// The probes' answers; each is asked only when the choice needs it, at most once.
class IRoadProbes {
 public:
  virtual ~IRoadProbes() = default;
  virtual bool Answers(const TRoadRow& row) = 0;  // the row's probe
  virtual bool PortalShortcuts() = 0;             // the session's portal offers GlobalShortcuts
};

// Whether the program binds a hotkey (the window) or only captures (vantora-shot).
enum class TProgram { Window, Shot };

TRoad ChooseRoad(const TSessionEnvironment& environment, std::span<const TRoadRow> rows, IRoadProbes& probes,
                 TProgram program);

// The names VANTORA_DESKTOP takes, as the refusal of another name lists them.
std::string ForcedRoadNames(std::span<const TRoadRow> rows);

}  // namespace road
