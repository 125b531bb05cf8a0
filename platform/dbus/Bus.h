#pragma once
// A connection of our own to the session bus, with what the capture and hotkey roads
// need of it: method calls with a deadline, calls answered later, properties, signals,
// and a wait that also watches one file descriptor of the caller's.
#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dbus/Error.h"
#include "platform/dbus/Handles.h"

namespace dbus {

using TClock = std::chrono::steady_clock;
// Runs with the answer (a method return or an error message) or a matched signal.
using TMessageHandler = std::function<void(sd_bus_message*)>;

class TBus {
 public:
  // The session bus of DBUS_SESSION_BUS_ADDRESS (else the user's bus). Raises EDBusError
  // when there is none.
  static TBus Session();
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

  // A property as its variant's one value of the given type, read with sd_bus_message_read.
  std::uint32_t GetPropertyU32(const char* destination, const char* path, const char* interface,
                               const char* name, std::chrono::microseconds timeout) const;

  // Calls `onSignal` for each matching signal while the slot lives (null matches all).
  TSlot MatchSignal(const char* sender, const char* path, const char* interface, const char* member,
                    TMessageHandler onSignal) const;

  // Dispatches every message that has arrived; then, when nothing was dispatched, sleeps
  // until the bus or `watchFd` (POLLIN) has something or `deadline` passes. Returns true
  // when `watchFd` is readable (or at its end). Handlers run inside this call.
  bool Wait(TClock::time_point deadline, int watchFd = -1) const;

 private:
  TBusHandle bus_;
};

// The answer as an error, if it is one: raises EDBusError("D-Bus: <what>: <text>").
void ThrowIfError(sd_bus_message* answer, const char* what);

}  // namespace dbus
