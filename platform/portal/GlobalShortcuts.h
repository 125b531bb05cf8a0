#pragma once
// The hotkey through the portal's GlobalShortcuts: a session holding one shortcut, bound
// with the window's combination as the preferred trigger. The desktop decides the final
// key and may report it only later (after the user confirms it in its settings); every
// answer is passed on as it comes. Nothing here blocks: the calls are sent and their
// answers arrive through the bus's dispatch, which the caller drives (the window's event loop).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dbus/Bus.h"
#include "platform/portal/PortalRequest.h"

namespace portal {

// What the desktop made of a binding: bound (with the key it reports, which may be empty
// while it has not decided) or refused, by the desktop or by a call that failed.
struct TShortcutOutcome {
  bool bound = false;
  std::string trigger;  // the desktop's own description of the key, when bound
  std::string failure;  // the D-Bus error of the call that failed, when one did
};

class GlobalShortcuts {
 public:
  // activated runs for each press of the bound shortcut; outcome for each answer about the
  // binding (after Bind, and again when the desktop changes the key). The bus must outlive
  // this object. Raises dbus::EDBusError where the bus cannot subscribe to the presses.
  GlobalShortcuts(const dbus::TBus& bus, std::function<void()> activated,
                  std::function<void(const TShortcutOutcome&)> outcome);
  ~GlobalShortcuts();
  GlobalShortcuts(const GlobalShortcuts&) = delete;
  GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;

  // Whether the running portal offers global shortcuts at all.
  static bool Offered(const dbus::TBus& bus);

  // Replaces any earlier binding: closes its session, then creates a session and binds the
  // shortcut with this preferred trigger (empty: the desktop chooses). A call that fails
  // is reported as refused, with its error.
  void Bind(const std::string& preferredTrigger);
  // Closes the session: the shortcut no longer fires.
  void Unbind();

  // The identifier of the one shortcut in the session.
  static constexpr const char* ShortcutId = "capture";
  // The session's token, the same every time: Plasma names the shortcut's group in its
  // settings after it, and keeps the key the user gives it there from one run to the next.
  static constexpr const char* SessionToken = "vantora";

 private:
  void Begin();
  void Finish(const TShortcutOutcome& outcome);
  // Refused: by the desktop (no failure), or by a call that failed with `failure`.
  void Fail(std::string failure = {});
  void CloseQuietly();
  void CloseThenCreateSession();
  void CreateSession();
  void SessionCreated(std::uint32_t response, const dbus::TVardict& results);
  void ShortcutsBound(std::uint32_t response, const dbus::TVardict& results);
  // Sends a call of the portal's (made with request_'s token) without waiting; its reply
  // arrives through the dispatch. A call that cannot be sent is a refusal.
  void Send(const char* member, PortalRequest::Handler onResponse,
            const std::function<void(sd_bus_message*)>& appendArguments);
  void OnCallReply(sd_bus_message* reply);
  void OnActivated(sd_bus_message* message);
  void OnShortcutsChanged(sd_bus_message* message);

  const dbus::TBus& bus_;
  std::function<void()> activated_;
  std::function<void(const TShortcutOutcome&)> outcome_;
  std::string preferredTrigger_;
  std::string session_;
  bool wanted_ = false;         // a binding is asked for
  bool inFlight_ = false;       // a call is under way; its answer comes through the dispatch
  bool restart_ = false;        // a newer wish came while it was
  std::unique_ptr<PortalRequest> request_;
  dbus::TSlot replySlot_;
  dbus::TSlot closeSlot_;
  dbus::TSlot activatedSlot_;
  dbus::TSlot changedSlot_;
};

}  // namespace portal
