#pragma once
// Dictionaries of named variants (a{sv}), the option and result maps of desktop
// services, read into plain values, and written from them.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dbus {

// One entry's value. Integers of every width keep their sign; a value of any other type
// (arrays, structures, nested variants) is skipped and stays monostate.
using TValue = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string>;
using TVardict = std::map<std::string, TValue>;

// Reads an a{sv} at the message's current position.
TVardict ReadVardict(sd_bus_message* message);
// Appends an a{sv} of boolean options.
void AppendBoolOptions(sd_bus_message* message, const std::vector<std::pair<const char*, bool>>& options);

// The value as an integer (any integer type, or a double with no fraction), if it is one.
std::optional<std::int64_t> AsInteger(const TVardict& dict, const std::string& key);
// Any number as a double (integers included).
std::optional<double> AsNumber(const TVardict& dict, const std::string& key);
std::optional<std::string> AsString(const TVardict& dict, const std::string& key);

}  // namespace dbus
