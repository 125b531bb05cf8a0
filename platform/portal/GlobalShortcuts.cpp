#include "platform/portal/GlobalShortcuts.h"

#include <cstdio>

#include "platform/portal/PortalTexts.h"

namespace portal {
namespace {

constexpr const char* ShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

// Appends "a{sv}" with the handle token (and a session token when given).
int AppendTokens(sd_bus_message* m, const std::string& handleToken, const std::string& sessionToken) {
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "handle_token", "s", handleToken.c_str());
  if (!sessionToken.empty())
    r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "session_handle_token", "s", sessionToken.c_str());
  return r < 0 ? r : sd_bus_message_close_container(m);
}

}  // namespace

bool GlobalShortcuts::Offered(sd_bus* bus) { return PortalInterfaceVersion(bus, ShortcutsInterface) > 0; }

GlobalShortcuts::GlobalShortcuts(sd_bus* bus, std::function<void()> activated,
                                 std::function<void(const TShortcutOutcome&)> outcome)
    : bus_(bus), activated_(std::move(activated)), outcome_(std::move(outcome)) {
  sd_bus_slot* slot = nullptr;
  if (sd_bus_match_signal(bus_, &slot, PortalService, PortalObject, ShortcutsInterface, "Activated",
                          &GlobalShortcuts::OnActivated, this) >= 0)
    activatedSlot_.reset(slot);
  slot = nullptr;
  if (sd_bus_match_signal(bus_, &slot, PortalService, PortalObject, ShortcutsInterface, "ShortcutsChanged",
                          &GlobalShortcuts::OnShortcutsChanged, this) >= 0)
    changedSlot_.reset(slot);
}

GlobalShortcuts::~GlobalShortcuts() { Unbind(); }

void GlobalShortcuts::Unbind() {
  ++generation_;
  request_.reset();
  replySlot_.reset();
  if (session_.empty()) return;
  // Closing needs no answer: the session ends on the portal's side.
  sd_bus_call_method_async(bus_, nullptr, PortalService, session_.c_str(), "org.freedesktop.portal.Session", "Close",
                           nullptr, nullptr, "");
  sd_bus_flush(bus_);
  session_.clear();
}

void GlobalShortcuts::Refuse() {
  request_.reset();
  outcome_(TShortcutOutcome{});
}

void GlobalShortcuts::Bind(const std::string& preferredTrigger) {
  Unbind();
  preferredTrigger_ = preferredTrigger;
  const std::uint64_t generation = generation_;
  try {
    request_ = std::make_unique<PortalRequest>(
        bus_, [this, generation](std::uint32_t response, sd_bus_message* results) {
          SessionCreated(generation, response, results);
        });
  } catch (const std::exception&) {
    return Refuse();
  }
  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus_, &raw, PortalService, PortalObject, ShortcutsInterface,
                                     "CreateSession") < 0)
    return Refuse();
  MessagePtr call(raw);
  if (AppendTokens(call.get(), request_->Token(), NewToken("vantora_session")) < 0 || Send(call.get()) < 0)
    return Refuse();
}

void GlobalShortcuts::SessionCreated(std::uint64_t generation, std::uint32_t response, sd_bus_message* results) {
  if (generation != generation_) return;
  if (response == ResponseSuccess) {
    ReadVardict(results, [this](std::string_view key, sd_bus_message* value) {
      return key == "session_handle" && ReadStringVariant(value, session_);
    });
  }
  if (response != ResponseSuccess || session_.empty()) return Refuse();

  // The request that answered is destroyed by the next one: the handler holds nothing of it.
  try {
    request_ = std::make_unique<PortalRequest>(
        bus_, [this, generation](std::uint32_t answer, sd_bus_message* shortcuts) {
          ShortcutsBound(generation, answer, shortcuts);
        });
  } catch (const std::exception&) {
    return Refuse();
  }
  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus_, &raw, PortalService, PortalObject, ShortcutsInterface,
                                     "BindShortcuts") < 0)
    return Refuse();
  MessagePtr call(raw);
  sd_bus_message* m = call.get();
  int r = sd_bus_message_append(m, "o", session_.c_str());
  r = r < 0 ? r : sd_bus_message_open_container(m, 'a', "(sa{sv})");
  r = r < 0 ? r : sd_bus_message_open_container(m, 'r', "sa{sv}");
  r = r < 0 ? r : sd_bus_message_append(m, "s", ShortcutId);
  r = r < 0 ? r : sd_bus_message_open_container(m, 'a', "{sv}");
  r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "description", "s", std::string(ShortcutDescription).c_str());
  if (!preferredTrigger_.empty())
    r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "preferred_trigger", "s", preferredTrigger_.c_str());
  r = r < 0 ? r : sd_bus_message_close_container(m);
  r = r < 0 ? r : sd_bus_message_close_container(m);
  r = r < 0 ? r : sd_bus_message_close_container(m);
  r = r < 0 ? r : sd_bus_message_append(m, "s", "");
  r = r < 0 ? r : AppendTokens(m, request_->Token(), std::string());
  if (r < 0 || Send(m) < 0) return Refuse();
}

void GlobalShortcuts::ShortcutsBound(std::uint64_t generation, std::uint32_t response, sd_bus_message* results) {
  if (generation != generation_) return;
  if (response != ResponseSuccess) return Refuse();
  bool reported = false;
  ReadVardict(results, [this, &reported](std::string_view key, sd_bus_message* value) {
    if (key != "shortcuts" || sd_bus_message_enter_container(value, 'v', "a(sa{sv})") <= 0) return false;
    ReportShortcuts(value);
    sd_bus_message_exit_container(value);
    reported = true;
    return true;
  });
  // No list in the answer: the binding stands, the key is not known yet.
  if (!reported) outcome_(TShortcutOutcome{true, {}});
}

void GlobalShortcuts::ReportShortcuts(sd_bus_message* m) {
  TShortcutOutcome outcome{true, {}};
  if (sd_bus_message_enter_container(m, 'a', "(sa{sv})") < 0) return outcome_(outcome);
  while (sd_bus_message_enter_container(m, 'r', "sa{sv}") > 0) {
    const char* id = nullptr;
    if (sd_bus_message_read(m, "s", &id) < 0) break;
    const bool ours = id != nullptr && std::string_view(id) == ShortcutId;
    ReadVardict(m, [&](std::string_view key, sd_bus_message* value) {
      return ours && key == "trigger_description" && ReadStringVariant(value, outcome.trigger);
    });
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
  outcome_(outcome);
}

int GlobalShortcuts::Send(sd_bus_message* call) {
  sd_bus_slot* slot = nullptr;
  const int r = sd_bus_call_async(bus_, &slot, call, &GlobalShortcuts::OnCallReply, this, 0);
  if (r < 0) return r;
  replySlot_.reset(slot);
  replyGeneration_ = generation_;
  sd_bus_flush(bus_);
  return 0;
}

// The call's own reply carries only the request handle (the answer comes with Response);
// an error reply means the portal would not take the call.
int GlobalShortcuts::OnCallReply(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto* shortcuts = static_cast<GlobalShortcuts*>(self);
  if (shortcuts->replyGeneration_ != shortcuts->generation_ || !shortcuts->request_) return 0;
  if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
    std::fprintf(stderr, "portal: GlobalShortcuts call failed: %s\n", DescribeError(*error, 0).c_str());
    shortcuts->Refuse();
    return 0;
  }
  const char* handle = nullptr;
  if (sd_bus_message_read(reply, "o", &handle) >= 0 && handle != nullptr) shortcuts->request_->Follow(handle);
  return 0;
}

int GlobalShortcuts::OnActivated(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* shortcuts = static_cast<GlobalShortcuts*>(self);
  const char* session = nullptr;
  const char* id = nullptr;
  if (sd_bus_message_read(message, "os", &session, &id) < 0 || session == nullptr || id == nullptr) return 0;
  if (shortcuts->session_.empty() || shortcuts->session_ != session || std::string_view(id) != ShortcutId) return 0;
  shortcuts->activated_();
  return 0;
}

int GlobalShortcuts::OnShortcutsChanged(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* shortcuts = static_cast<GlobalShortcuts*>(self);
  const char* session = nullptr;
  if (sd_bus_message_read(message, "o", &session) < 0 || session == nullptr) return 0;
  if (shortcuts->session_.empty() || shortcuts->session_ != session) return 0;
  shortcuts->ReportShortcuts(message);
  return 0;
}

}  // namespace portal
