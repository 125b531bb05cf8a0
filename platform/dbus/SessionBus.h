#pragma once
// The program's one connection to the session bus: opened when a road first needs it, then
// shared by every road that talks on it (KWin's screenshot service, the portal), which
// hold references; the owner outlives them. A program with an event loop hands in its pump,
// which dispatches the bus from that loop while the connection lives.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbus/Bus.h"

namespace dbus {

// Dispatches a bus from the program's event loop until it is destroyed: answers to calls
// sent without waiting, and signals, are handled as they come.
class IBusPump {
 public:
  virtual ~IBusPump() = default;
};
using TBusPumpMaker = std::function<std::unique_ptr<IBusPump>(const TBus& bus)>;

class TSessionBus {
 public:
  // address: DBUS_SESSION_BUS_ADDRESS, else the user's bus in runtimeDir (XDG_RUNTIME_DIR);
  // either may be null. pump: none where the program waits on the bus itself.
  TSessionBus(const char* address, const char* runtimeDir, TBusPumpMaker pump = {});
  ~TSessionBus();
  TSessionBus(const TSessionBus&) = delete;
  TSessionBus& operator=(const TSessionBus&) = delete;

  // The connection, opened on the first call; null where there is no session bus.
  const TBus* Get();

 private:
  std::string address_;  // empty: none to open
  TBusPumpMaker makePump_;
  bool opened_ = false;
  std::optional<TBus> bus_;
  std::unique_ptr<IBusPump> pump_;  // after bus_: it goes first
};

}  // namespace dbus
