#pragma once
// Dictionaries of named variants (a{sv}), the option and result maps of desktop
// services, read into plain values, and written from them. Both ways know one nesting:
// a list of named dictionaries (a(sa{sv})), as the portal's shortcut lists are.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dbus {

// Reading. One entry's value: integers of every width keep their sign; a list of named
// dictionaries is read whole; a value of any other type (other arrays, structures,
// nested variants) is skipped and stays monostate.
struct TNamedVardict;
using TNamedVardicts = std::vector<TNamedVardict>;
using TValue = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, TNamedVardicts>;
using TVardict = std::map<std::string, TValue>;
struct TNamedVardict {
  std::string name;
  TVardict entries;
};

// Reads an a{sv} at the message's current position.
TVardict ReadVardict(sd_bus_message* message);
// Reads an a(sa{sv}) at the message's current position.
TNamedVardicts ReadNamedVardicts(sd_bus_message* message);

// The value as an integer (any integer type, or a double with no fraction), if it is one.
std::optional<std::int64_t> AsInteger(const TVardict& dict, const std::string& key);
// Any number as a double (integers included).
std::optional<double> AsNumber(const TVardict& dict, const std::string& key);
std::optional<std::string> AsString(const TVardict& dict, const std::string& key);
// A list of named dictionaries; null when the key holds none.
const TNamedVardicts* AsNamedVardicts(const TVardict& dict, const std::string& key);

// Writing, in the order given. Each value goes as its one D-Bus type: b, u, s, or a(sa{sv}).
struct TNamedOptions;
using TOptionValue = std::variant<bool, std::uint32_t, std::string, std::vector<TNamedOptions>>;
struct TOption {
  std::string key;
  TOptionValue value;
};
using TOptions = std::vector<TOption>;
struct TNamedOptions {
  std::string name;
  TOptions options;
};

// Appends an a{sv}.
void AppendOptions(sd_bus_message* message, const TOptions& options);
// Appends an a(sa{sv}).
void AppendNamedOptions(sd_bus_message* message, const std::vector<TNamedOptions>& list);

}  // namespace dbus
