#pragma once
// Errors of the D-Bus plumbing. They are diagnostics: each road turns them into the
// texts the user reads.
#include <systemd/sd-bus.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace dbus {

class EDBusError : public std::runtime_error {
 public:
  // name: the D-Bus error name ("org.freedesktop.DBus.Error.ServiceUnknown"), empty for a
  // local failure; errorNumber: the errno sd-bus reported (positive), 0 when none.
  EDBusError(std::string name, const std::string& message, int errorNumber)
      : std::runtime_error(message), name_(std::move(name)), errorNumber_(errorNumber) {}

  const std::string& Name() const { return name_; }
  int ErrorNumber() const { return errorNumber_; }
  // The answer did not come before the call's deadline.
  bool TimedOut() const { return errorNumber_ == ETIMEDOUT; }

 private:
  std::string name_;
  int errorNumber_;
};

// For a negative sd-bus result: raises "D-Bus: <what>: <system text>"; else returns it.
int Check(int result, const char* what);
// Raises an error reply (or a local failure) as EDBusError, "D-Bus: <what>: <text>".
[[noreturn]] void Raise(const sd_bus_error& error, int result, const char* what);

}  // namespace dbus
