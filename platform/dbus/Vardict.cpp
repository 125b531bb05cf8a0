#include "platform/dbus/Vardict.h"

#include <cmath>

#include "platform/dbus/Error.h"

namespace dbus {

namespace {

template <typename T>
T ReadBasic(sd_bus_message* message, char type) {
  T value{};
  Check(sd_bus_message_read_basic(message, type, &value), "cannot read a value");
  return value;
}

TValue ReadVariantValue(sd_bus_message* message) {
  const char* contents = nullptr;
  Check(sd_bus_message_peek_type(message, nullptr, &contents), "cannot read a variant");
  if (!contents || std::char_traits<char>::length(contents) != 1) {
    Check(sd_bus_message_skip(message, "v"), "cannot skip a variant");
    return {};
  }
  Check(sd_bus_message_enter_container(message, SD_BUS_TYPE_VARIANT, contents), "cannot read a variant");
  TValue value;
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
    case SD_BUS_TYPE_SIGNATURE: value = std::string(ReadBasic<const char*>(message, type)); break;
    default: Check(sd_bus_message_skip(message, contents), "cannot skip a value");
  }
  Check(sd_bus_message_exit_container(message), "cannot read a variant");
  return value;
}

}  // namespace

TVardict ReadVardict(sd_bus_message* message) {
  TVardict dict;
  Check(sd_bus_message_enter_container(message, SD_BUS_TYPE_ARRAY, "{sv}"), "not a dictionary");
  while (Check(sd_bus_message_enter_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv"), "not a dictionary") > 0) {
    const char* key = nullptr;
    Check(sd_bus_message_read_basic(message, SD_BUS_TYPE_STRING, &key), "cannot read a key");
    std::string name(key);
    dict[name] = ReadVariantValue(message);
    Check(sd_bus_message_exit_container(message), "not a dictionary");
  }
  Check(sd_bus_message_exit_container(message), "not a dictionary");
  return dict;
}

void AppendBoolOptions(sd_bus_message* message, const std::vector<std::pair<const char*, bool>>& options) {
  Check(sd_bus_message_open_container(message, SD_BUS_TYPE_ARRAY, "{sv}"), "cannot write options");
  for (const auto& [key, value] : options) {
    Check(sd_bus_message_append(message, "{sv}", key, "b", value ? 1 : 0), "cannot write options");
  }
  Check(sd_bus_message_close_container(message), "cannot write options");
}

std::optional<std::int64_t> AsInteger(const TVardict& dict, const std::string& key) {
  const auto entry = dict.find(key);
  if (entry == dict.end()) return std::nullopt;
  const TValue& value = entry->second;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* u = std::get_if<std::uint64_t>(&value)) {
    if (*u <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(*u);
    return std::nullopt;
  }
  if (const auto* d = std::get_if<double>(&value)) {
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
  if (const auto* u = std::get_if<std::uint64_t>(&value)) return static_cast<double>(*u);
  return std::nullopt;
}

std::optional<std::string> AsString(const TVardict& dict, const std::string& key) {
  const auto entry = dict.find(key);
  if (entry == dict.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&entry->second)) return *s;
  return std::nullopt;
}

}  // namespace dbus
