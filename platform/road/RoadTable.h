#pragma once
// Which desktop road the program takes: a pure function of the session's environment and
// the probes' answers. One row says the whole road: what captures, what binds the hotkey
// and which line the window program prints at start. The programs wire the row they are
// given (RoadDesktops) and never look at a road's name.
//
//   session / forced road         captures  hotkey                                 start line
//   X11 session                   X11       X11 grab                               -
//   Wayland, KWin                 KWin      portal shortcuts, else refused (help)  KWin
//   Wayland, wlroots              wlroots   portal shortcuts, else refused (help)  wlroots (how the key binds)
//   Wayland, portal               portal    portal shortcuts, else refused (help)  -
//   Wayland, none of them         X11       X11 grab (XWayland)                    X11 windows only
//   VANTORA_DESKTOP=x11           X11       X11 grab                               X11 windows only on Wayland
//   VANTORA_DESKTOP=kwin|wlroots|portal: that row where its probe answers, else refused
//   VANTORA_DESKTOP=anything else refused, the line lists the roads
// A program without a hotkey (vantora-shot) never asks about the portal's shortcuts, nor
// about the portal where a compositor captures.
#include <string>

#include "platform/road/SessionEnvironment.h"

namespace road {

// What captures. Refused: the program does not start; the start line says why.
enum class TCapturer { X11, KWin, Wlroots, Portal, Refused };
// What binds the hotkey. Refused: the capturing desktop refuses every combination and says
// how to bind vantora-shot in the desktop's own settings. None: the program binds none.
enum class THotkeyBinder { X11Grab, PortalShortcuts, Refused, None };
// The line the program prints at start (None: no line).
enum class TStartLine { None, KWin, Wlroots, WlrootsPortalHotkey, X11WindowsOnly, ForcedUnavailable, UnknownForced };

struct TRoad {
  TCapturer capturer = TCapturer::Refused;
  THotkeyBinder hotkey = THotkeyBinder::None;
  TStartLine line = TStartLine::None;
  bool operator==(const TRoad&) const = default;
};

// The probes' answers; each is asked only when the choice needs it, at most once.
class IRoadProbes {
 public:
  virtual ~IRoadProbes() = default;
  virtual bool KWin() = 0;             // KWin's screenshot service, recent enough
  virtual bool Wlroots() = 0;          // a wlroots compositor's copy protocol and IPC
  virtual bool Portal() = 0;           // the desktop portal's Screenshot
  virtual bool PortalShortcuts() = 0;  // the portal's GlobalShortcuts (asked after Portal answered yes)
};

// Whether the program binds a hotkey (the window) or only captures (vantora-shot).
enum class TProgram { Window, Shot };

TRoad ChooseRoad(const TSessionEnvironment& environment, IRoadProbes& probes, TProgram program);

// The names VANTORA_DESKTOP takes, as the refusal of another name lists them.
std::string ForcedRoadNames();

}  // namespace road
