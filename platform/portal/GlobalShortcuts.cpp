#include "platform/portal/GlobalShortcuts.h"

#include <cstdio>
#include <optional>

#include "platform/portal/PortalTexts.h"

namespace portal {
namespace {

constexpr const char* ShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

// Appends "sa{sv}": our one shortcut, its description and the preferred trigger.
int AppendShortcut(sd_bus_message* m, const std::string& preferredTrigger) {
  int r = sd_bus_message_open_container(m, 'r', "sa{sv}");
  r = r < 0 ? r : sd_bus_message_append(m, "s", GlobalShortcuts::ShortcutId);
  r = r < 0 ? r : sd_bus_message_open_container(m, 'a', "{sv}");
  r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "description", "s", std::string(ShortcutDescription).c_str());
  if (!preferredTrigger.empty())
    r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "preferred_trigger", "s", preferredTrigger.c_str());
  r = r < 0 ? r : sd_bus_message_close_container(m);
  return r < 0 ? r : sd_bus_message_close_container(m);
}

// Appends "a(sa{sv})" holding our one shortcut.
int AppendShortcutList(sd_bus_message* m, const std::string& preferredTrigger) {
  int r = sd_bus_message_open_container(m, 'a', "(sa{sv})");
  r = r < 0 ? r : AppendShortcut(m, preferredTrigger);
  return r < 0 ? r : sd_bus_message_close_container(m);
}

// Appends "a{sv}" with the handle token, and for a new session its token and our
// shortcut: Plasma 5.27 registers the shortcuts a session is created with, under their
// preferred triggers (its BindShortcuts only opens the system settings); other desktops
// ignore the option.
int AppendOptions(sd_bus_message* m, const std::string& handleToken, const std::string& sessionToken,
                  const std::string& preferredTrigger) {
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "handle_token", "s", handleToken.c_str());
  if (!sessionToken.empty()) {
    r = r < 0 ? r : sd_bus_message_append(m, "{sv}", "session_handle_token", "s", sessionToken.c_str());
    r = r < 0 ? r : sd_bus_message_open_container(m, 'e', "sv");
    r = r < 0 ? r : sd_bus_message_append(m, "s", "shortcuts");
    r = r < 0 ? r : sd_bus_message_open_container(m, 'v', "a(sa{sv})");
    r = r < 0 ? r : AppendShortcutList(m, preferredTrigger);
    r = r < 0 ? r : sd_bus_message_close_container(m);
    r = r < 0 ? r : sd_bus_message_close_container(m);
  }
  return r < 0 ? r : sd_bus_message_close_container(m);
}

// The trigger our shortcut has in the a(sa{sv}) list the message is at ("" when it has
// none yet), or nullopt when the list does not name it.
std::optional<std::string> OurTrigger(sd_bus_message* m) {
  std::optional<std::string> trigger;
  if (sd_bus_message_enter_container(m, 'a', "(sa{sv})") < 0) return trigger;
  while (sd_bus_message_enter_container(m, 'r', "sa{sv}") > 0) {
    const char* id = nullptr;
    if (sd_bus_message_read(m, "s", &id) < 0) break;
    const bool ours = id != nullptr && std::string_view(id) == GlobalShortcuts::ShortcutId;
    if (ours) trigger = std::string();
    ReadVardict(m, [&](std::string_view key, sd_bus_message* value) {
      return ours && key == "trigger_description" && ReadStringVariant(value, *trigger);
    });
    sd_bus_message_exit_container(m);
  }
  sd_bus_message_exit_container(m);
  return trigger;
}

// Reads the "shortcuts" entry at `key` of a results dictionary into *trigger (see OurTrigger).
bool ReadShortcutsEntry(std::string_view key, sd_bus_message* value, std::optional<std::string>* trigger) {
  if (key != "shortcuts" || sd_bus_message_enter_container(value, 'v', "a(sa{sv})") <= 0) return false;
  *trigger = OurTrigger(value);
  sd_bus_message_exit_container(value);
  return true;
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

GlobalShortcuts::~GlobalShortcuts() {
  request_.reset();
  replySlot_.reset();
  closeSlot_.reset();
  CloseQuietly();
}

void GlobalShortcuts::Bind(const std::string& preferredTrigger) {
  preferredTrigger_ = preferredTrigger;
  wanted_ = true;
  Begin();
}

void GlobalShortcuts::Unbind() {
  wanted_ = false;
  Begin();
}

// One session is made at a time under our one token: a wish that comes while a call is
// under way is taken up when that call has been answered.
void GlobalShortcuts::Begin() {
  if (inFlight_) {
    restart_ = true;
    return;
  }
  restart_ = false;
  if (!wanted_) return CloseQuietly();
  inFlight_ = true;
  CloseThenCreateSession();
}

void GlobalShortcuts::Finish(const TShortcutOutcome& outcome) {
  inFlight_ = false;
  request_.reset();
  if (restart_) return Begin();  // a newer wish replaces this answer
  outcome_(outcome);
}

void GlobalShortcuts::Fail() { Finish(TShortcutOutcome{}); }

void GlobalShortcuts::CloseQuietly() {
  if (session_.empty()) return;
  // Closing needs no answer: the session ends on the portal's side.
  sd_bus_call_method_async(bus_, nullptr, PortalService, session_.c_str(), "org.freedesktop.portal.Session", "Close",
                           nullptr, nullptr, "");
  sd_bus_flush(bus_);
  session_.clear();
}

// The portal handles calls in threads of its own: a session is made again under the same
// token only once the portal has answered the old one's Close, or the new one may be taken
// for the old one.
void GlobalShortcuts::CloseThenCreateSession() {
  if (session_.empty()) return CreateSession();
  sd_bus_slot* slot = nullptr;
  const int r = sd_bus_call_method_async(bus_, &slot, PortalService, session_.c_str(), "org.freedesktop.portal.Session",
                                         "Close", &GlobalShortcuts::OnClosed, this, "");
  session_.clear();
  if (r < 0) return CreateSession();
  closeSlot_.reset(slot);
  sd_bus_flush(bus_);
}

int GlobalShortcuts::OnClosed(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<GlobalShortcuts*>(self)->CreateSession();
  return 0;
}

void GlobalShortcuts::CreateSession() {
  try {
    request_ = std::make_unique<PortalRequest>(
        bus_, [this](std::uint32_t response, sd_bus_message* results) { SessionCreated(response, results); });
  } catch (const std::exception&) {
    return Fail();
  }
  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus_, &raw, PortalService, PortalObject, ShortcutsInterface,
                                     "CreateSession") < 0)
    return Fail();
  MessagePtr call(raw);
  if (AppendOptions(call.get(), request_->Token(), SessionToken, preferredTrigger_) < 0 || Send(call.get()) < 0)
    return Fail();
}

void GlobalShortcuts::SessionCreated(std::uint32_t response, sd_bus_message* results) {
  std::optional<std::string> trigger;
  if (response == ResponseSuccess) {
    ReadVardict(results, [this, &trigger](std::string_view key, sd_bus_message* value) {
      return ReadShortcutsEntry(key, value, &trigger) || (key == "session_handle" && ReadStringVariant(value, session_));
    });
  }
  if (response != ResponseSuccess || session_.empty()) return Fail();
  if (restart_) return Finish({});  // made for an older wish: made again
  // The session came with our shortcut on a key (Plasma 5.27): bound, nothing more to ask.
  if (trigger && !trigger->empty()) return Finish(TShortcutOutcome{true, *trigger});

  // The request that answered is destroyed by the next one: the handler holds nothing of it.
  try {
    request_ = std::make_unique<PortalRequest>(
        bus_, [this](std::uint32_t answer, sd_bus_message* shortcuts) { ShortcutsBound(answer, shortcuts); });
  } catch (const std::exception&) {
    return Fail();
  }
  sd_bus_message* raw = nullptr;
  if (sd_bus_message_new_method_call(bus_, &raw, PortalService, PortalObject, ShortcutsInterface,
                                     "BindShortcuts") < 0)
    return Fail();
  MessagePtr call(raw);
  sd_bus_message* m = call.get();
  int r = sd_bus_message_append(m, "o", session_.c_str());
  r = r < 0 ? r : AppendShortcutList(m, preferredTrigger_);
  r = r < 0 ? r : sd_bus_message_append(m, "s", "");
  r = r < 0 ? r : AppendOptions(m, request_->Token(), std::string(), std::string());
  if (r < 0 || Send(m) < 0) return Fail();
}

void GlobalShortcuts::ShortcutsBound(std::uint32_t response, sd_bus_message* results) {
  std::optional<std::string> trigger;
  if (response == ResponseSuccess || response == ResponseOther) {
    ReadVardict(results, [&trigger](std::string_view key, sd_bus_message* value) {
      return ReadShortcutsEntry(key, value, &trigger);
    });
  }
  // Success without a list, or one without ours: the binding stands, its key not known yet.
  if (response == ResponseSuccess) return Finish(TShortcutOutcome{true, trigger.value_or(std::string())});
  // GNOME 48 answers "other" both when the user accepts its dialog and when the user
  // cancels it: accepted, the results list our shortcut on its key.
  if (response == ResponseOther && trigger && !trigger->empty()) return Finish(TShortcutOutcome{true, *trigger});
  Fail();
}

int GlobalShortcuts::Send(sd_bus_message* call) {
  sd_bus_slot* slot = nullptr;
  const int r = sd_bus_call_async(bus_, &slot, call, &GlobalShortcuts::OnCallReply, this, 0);
  if (r < 0) return r;
  replySlot_.reset(slot);
  sd_bus_flush(bus_);
  return 0;
}

// The call's own reply carries only the request handle (the answer comes with Response);
// an error reply means the portal would not take the call.
int GlobalShortcuts::OnCallReply(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto* shortcuts = static_cast<GlobalShortcuts*>(self);
  if (!shortcuts->request_) return 0;
  if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
    std::fprintf(stderr, "portal: GlobalShortcuts call failed: %s\n", DescribeError(*error, 0).c_str());
    shortcuts->Fail();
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
  shortcuts->outcome_(TShortcutOutcome{true, OurTrigger(message).value_or(std::string())});
  return 0;
}

}  // namespace portal
