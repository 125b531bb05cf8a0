#pragma once
// A connection to the session bus, with what the capture and hotkey roads need of it:
// method calls with a deadline, calls answered later, properties, signals (subscribed to
// before the call that makes them), and waits with a deadline that dispatch meanwhile.
#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/dbus/Error.h"
#include "platform/dbus/Handles.h"

namespace dbus {

using TClock = std::chrono::steady_clock;
// Runs with the answer (a method return or an error message) or a matched signal.
using TMessageHandler = std::function<void(sd_bus_message*)>;

class TBus {
 public:
  // The session bus of DBUS_SESSION_BUS_ADDRESS (else the user's bus); none when there
  // is none (no session, no address).
  static std::optional<TBus> Session();
  // The bus at this address (D-Bus's address form); none where it cannot be reached.
  static std::optional<TBus> AtAddress(const std::string& address);
  explicit TBus(TBusHandle bus) : bus_(std::move(bus)) {}

  sd_bus* Get() const { return bus_.get(); }
  std::string UniqueName() const;

  TMessage NewMethodCall(const char* destination, const char* path, const char* interface,
                         const char* member) const;
  // Sends the call and waits for the answer at most `timeout`; an error answer or the
  // deadline raises EDBusError (TimedOut() for the deadline).
  TMessage Call(sd_bus_message* call, std::chrono::microseconds timeout) const;
  // Sends the call; `onAnswer` runs from Wait with the answer, or with an error message
  // made up by sd-bus when the deadline passes. The call stays pending while the slot lives.
  TSlot CallAsync(sd_bus_message* call, TMessageHandler onAnswer, std::chrono::microseconds timeout) const;
  // Sends a call whose answer nobody waits for.
  void Send(sd_bus_message* call) const;

  // A property as its variant's one value of the given type, read with sd_bus_message_read.
  std::uint32_t GetPropertyU32(const char* destination, const char* path, const char* interface,
                               const char* name, std::chrono::microseconds timeout) const;

  // Calls `onSignal` for each matching signal while the slot lives (null matches all).
  // The match is in place when this returns: a signal that a call made afterwards causes
  // cannot slip past.
  TSlot MatchSignal(const char* sender, const char* path, const char* interface, const char* member,
                    TMessageHandler onSignal) const;

  // Dispatches every message that has arrived (handlers run inside); true when any was.
  bool Dispatch() const;
  // How long until sd-bus's own next deadline (a pending call's timeout), rounded up to
  // whole milliseconds; none while no call is pending.
  std::optional<std::chrono::milliseconds> UntilBusDeadline() const;

  // Dispatches every message that has arrived; then, when nothing was dispatched, sleeps
  // until the bus or `watchFd` (POLLIN) has something or `deadline` passes. Returns true
  // when `watchFd` is readable (or at its end). Handlers run inside this call.
  bool Wait(TClock::time_point deadline, int watchFd = -1) const;
  // Dispatches until `done` holds or `deadline` passes; whether it holds.
  bool WaitUntil(const std::function<bool()>& done, TClock::time_point deadline) const;

 private:
  TBusHandle bus_;
};

// The answer as an error, if it is one: raises EDBusError("D-Bus: <what>: <text>").
void ThrowIfError(sd_bus_message* answer, const char* what);

}  // namespace dbus
