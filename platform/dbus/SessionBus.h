#pragma once
// The program's one connection to the session bus: opened when a road first needs it, then
// shared by every road that talks on it (KWin's screenshot service, the portal), which
// hold references. The owner outlives them.
#include <optional>

#include "platform/dbus/Bus.h"

namespace dbus {

class TSessionBus {
 public:
  TSessionBus() = default;
  TSessionBus(const TSessionBus&) = delete;
  TSessionBus& operator=(const TSessionBus&) = delete;

  // The connection, opened on the first call; null where there is no session bus.
  const TBus* Get();

 private:
  bool opened_ = false;
  std::optional<TBus> bus_;
};

}  // namespace dbus
