/*
 * Converts between sd-bus messages and plain values for a{sv} dictionaries and a(sa{sv}) lists.
 * Reading walks containers with matched enter and exit calls; a variant holding a(sa{sv}) recurses
 * back into ReadNamedVardicts, integers widen to int64 or uint64 by sign, and unsupported types
 * are skipped as monostate. Writing mirrors this: AppendOptions and AppendNamedOptions call each
 * other through a visitor that writes each option's value as a variant. The As accessors look up a
 * key and convert only where the value fits the asked type.
 */
#include "platform/dbus/Vardict.h"

#include <cmath>
#include <string_view>

#include "platform/dbus/Error.h"

namespace dbus {

namespace {

template <typename T>
T ReadBasic(sd_bus_message* message, char type) {
  T value{};
  Check(sd_bus_message_read_basic(message, type, &value), "cannot read a value");
  return value;
}

constexpr std::string_view NamedVardictsType = "a(sa{sv})";

TValue ReadVariantValue(sd_bus_message* message) {
  const char* contents = nullptr;
  // With a null type pointer, peek gives the variant's contents signature, such as "u" or "as".
  Check(sd_bus_message_peek_type(message, nullptr, &contents), "cannot read a variant");
  const std::string_view type = contents ? contents : "";
  // A multi-letter signature other than a(sa{sv}), such as "as" or "(ii)", is skipped whole and
  // stays monostate.
  if (type != NamedVardictsType && type.size() != 1) {
    Check(sd_bus_message_skip(message, "v"), "cannot skip a variant");
    return {};
  }
  Check(sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, contents), "cannot read a variant");
  TValue value;
  if (type == NamedVardictsType) {
    value = ReadNamedVardicts(message);
    Check(sd_bus_message_exit_container(message), "cannot read a variant");
    return value;
  }
  // Every integer widens by its sign: int16 -5 becomes int64 -5, uint32 4000000000 becomes uint64
  // 4000000000.
  switch (const char type = contents[0]) {
    case SD_BUS_TYPE_BOOLEAN: value = ReadBasic<int>(message, type) != 0; break;
    case SD_BUS_TYPE_BYTE: value = std::uint64_t{ReadBasic<std::uint8_t>(message, type)}; break;
    case SD_BUS_TYPE_INT16: value = std::int64_t{ReadBasic<std::int16_t>(message, type)}; break;
    case SD_BUS_TYPE_UINT16: value = std::uint64_t{ReadBasic<std::uint16_t>(message, type)}; break;
    case SD_BUS_TYPE_INT32: value = std::int64_t{ReadBasic<std::int32_t>(message, type)}; break;
    case SD_BUS_TYPE_UINT32: value = std::uint64_t{ReadBasic<std::uint32_t>(message, type)}; break;
    case SD_BUS_TYPE_INT64: value = ReadBasic<std::int64_t>(message, type); break;
    case SD_BUS_TYPE_UINT64: value = ReadBasic<std::uint64_t>(message, type); break;
    case SD_BUS_TYPE_DOUBLE: value = ReadBasic<double>(message, type); break;
    case SD_BUS_TYPE_STRING:
    case SD_BUS_TYPE_OBJECT_PATH:
    // Copied, as the pointer points into the message.
    case SD_BUS_TYPE_SIGNATURE: value = std::string(ReadBasic<const char*>(message, type)); break;
    // Any other single-letter type is stepped over and the value stays monostate.
    default: Check(sd_bus_message_skip(message, contents), "cannot skip a value");
  }
  Check(sd_bus_message_exit_container(message), "cannot read a variant");
  return value;
}

// Reads an array of containers (`kind`: dict entries or structs) that each begin with a
// string: `readRest(name)` reads the rest of each one. `what` names the shape in errors.
template <typename ReadRest>
void ReadNamedEntries(sd_bus_message* message, const char* arrayContents, char kind, const char* entryContents,
                      const char* what, ReadRest readRest) {
  Check(sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, arrayContents), what);
  // Entering returns 0 past the array's last entry, which ends the loop.
  while (Check(sd_bus_message_enter_container(message, kind, entryContents), what) > 0) {
    const char* name = nullptr;
    Check(sd_bus_message_read_basic(message, SD_BUS_TYPE_STRING, &name), what);
    // readRest must read exactly the rest of the entry, or the exit below fails.
    readRest(std::string(name));
    Check(sd_bus_message_exit_container(message), what);
  }
  Check(sd_bus_message_exit_container(message), what);
}

}  // namespace

// A key sent twice keeps its last value, as operator[] overwrites.
TVardict ReadVardict(sd_bus_message* message) {
  TVardict dict;
  ReadNamedEntries(message, "{sv}", SD_BUS_TYPE_DICT_ENTRY, "sv", "not a dictionary",
                   [&](std::string key) { dict[std::move(key)] = ReadVariantValue(message); });
  return dict;
}

// Entries keep the message's order, duplicates included.
TNamedVardicts ReadNamedVardicts(sd_bus_message* message) {
  TNamedVardicts list;
  ReadNamedEntries(message, "(sa{sv})", SD_BUS_TYPE_STRUCT, "sa{sv}", "not a list of dictionaries",
                   [&](std::string name) { list.push_back({std::move(name), ReadVardict(message)}); });
  return list;
}

namespace {

// One overload per TOptionValue alternative; each writes a variant whose contents signature
// matches it.
struct TOptionWriter {
  sd_bus_message* message;
  // Passed as int 1 or 0, the form sd_bus_message_append takes for b.
  void operator()(bool value) const { Write("b", value ? 1 : 0); }
  void operator()(std::uint32_t value) const { Write("u", value); }
  void operator()(const std::string& value) const { Write("s", value.c_str()); }
  void operator()(const std::vector<TNamedOptions>& list) const {
    // The nested list needs an explicitly opened variant with the a(sa{sv}) signature, then the
    // same writer as the top level.
    Check(sd_bus_message_open_container(message, SD_BUS_TYPE_VARIANT, NamedVardictsType.data()), "cannot write options");
    AppendNamedOptions(message, list);
    Check(sd_bus_message_close_container(message), "cannot write options");
  }
  template <typename T>
  void Write(const char* type, T value) const {
    Check(sd_bus_message_append(message, "v", type, value), "cannot write options");
  }
};

}  // namespace

// Options go in the given order; an empty list writes an empty array and a repeated key is written
// twice.
void AppendOptions(sd_bus_message* message, const TOptions& options) {
  Check(sd_bus_message_open_container(message, SD_BUS_TYPE_ARRAY, "{sv}"), "cannot write options");
  for (const TOption& option : options) {
    Check(sd_bus_message_open_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv"), "cannot write options");
    Check(sd_bus_message_append_basic(message, SD_BUS_TYPE_STRING, option.key.c_str()), "cannot write options");
    std::visit(TOptionWriter{message}, option.value);
    Check(sd_bus_message_close_container(message), "cannot write options");
  }
  Check(sd_bus_message_close_container(message), "cannot write options");
}

// Each struct holds a name and a full a{sv} written by AppendOptions, which may recurse back here.
void AppendNamedOptions(sd_bus_message* message, const std::vector<TNamedOptions>& list) {
  Check(sd_bus_message_open_container(message, SD_BUS_TYPE_ARRAY, "(sa{sv})"), "cannot write options");
  for (const TNamedOptions& entry : list) {
    Check(sd_bus_message_open_container(message, SD_BUS_TYPE_STRUCT, "sa{sv}"), "cannot write options");
    Check(sd_bus_message_append_basic(message, SD_BUS_TYPE_STRING, entry.name.c_str()), "cannot write options");
    AppendOptions(message, entry.options);
    Check(sd_bus_message_close_container(message), "cannot write options");
  }
  Check(sd_bus_message_close_container(message), "cannot write options");
}

std::optional<std::int64_t> AsInteger(const TVardict& dict, const std::string& key) {
  const auto entry = dict.find(key);
  if (entry == dict.end()) return std::nullopt;
  const TValue& value = entry->second;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* u = std::get_if<std::uint64_t>(&value)) {
    // Above INT64_MAX does not fit: none.
    if (*u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(*u);
    return std::nullopt;
  }
  if (const auto* d = std::get_if<double>(&value)) {
    // Only whole, finite doubles below 9e15 in size, under 2^53 where doubles are still exact
    // integers: 3.0 gives 3, 3.5 gives none.
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9.0e15) return static_cast<std::int64_t>(*d);
  }
  return std::nullopt;
}

std::optional<double> AsNumber(const TVardict& dict, const std::string& key) {
  const auto entry = dict.find(key);
  if (entry == dict.end()) return std::nullopt;
  const TValue& value = entry->second;
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  // Integers past 2^53 lose precision here.
  if (const auto* u = std::get_if<std::uint64_t>(&value)) return static_cast<double>(*u);
  return std::nullopt;
}

std::optional<std::string> AsString(const TVardict& dict, const std::string& key) {
  const auto entry = dict.find(key);
  if (entry == dict.end()) return std::nullopt;
  // Object paths and signatures were read as strings too, so they count.
  if (const auto* s = std::get_if<std::string>(&entry->second)) return *s;
  return std::nullopt;
}

const TNamedVardicts* AsNamedVardicts(const TVardict& dict, const std::string& key) {
  const auto entry = dict.find(key);
  // Points into dict; it lasts while that entry is neither changed nor removed.
  return entry == dict.end() ? nullptr : std::get_if<TNamedVardicts>(&entry->second);
}

}  // namespace dbus
