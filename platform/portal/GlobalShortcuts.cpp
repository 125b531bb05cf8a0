#include "platform/portal/GlobalShortcuts.h"

#include <optional>

#include "platform/portal/PortalTexts.h"

namespace portal {
namespace {

constexpr const char* ShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* SessionInterface = "org.freedesktop.portal.Session";

// Our one shortcut: its description and the preferred trigger (none: the desktop chooses).
std::vector<dbus::TNamedOptions> OurShortcut(const std::string& preferredTrigger) {
  dbus::TOptions options{{"description", std::string(ShortcutDescription)}};
  if (!preferredTrigger.empty()) options.push_back({"preferred_trigger", preferredTrigger});
  return {{GlobalShortcuts::ShortcutId, std::move(options)}};
}

// The options of a call: the handle token, and for a new session its token and our
// shortcut: Plasma 5.27 registers the shortcuts a session is created with, under their
// preferred triggers (its BindShortcuts only opens the system settings); other desktops
// ignore the option.
dbus::TOptions CallOptions(const std::string& handleToken, const std::string& sessionToken,
                           const std::string& preferredTrigger) {
  dbus::TOptions options{{"handle_token", handleToken}};
  if (!sessionToken.empty()) {
    options.push_back({"session_handle_token", sessionToken});
    options.push_back({"shortcuts", OurShortcut(preferredTrigger)});
  }
  return options;
}

// The trigger our shortcut has in the list ("" when it has none yet), or nullopt when the
// list does not name it.
std::optional<std::string> OurTrigger(const dbus::TNamedVardicts* shortcuts) {
  if (shortcuts == nullptr) return std::nullopt;
  for (const dbus::TNamedVardict& shortcut : *shortcuts) {
    if (shortcut.name == GlobalShortcuts::ShortcutId)
      return dbus::AsString(shortcut.entries, "trigger_description").value_or(std::string());
  }
  return std::nullopt;
}

}  // namespace

bool GlobalShortcuts::Offered(const dbus::TBus& bus) { return PortalInterfaceVersion(bus, ShortcutsInterface) > 0; }

GlobalShortcuts::GlobalShortcuts(const dbus::TBus& bus, std::function<void()> activated,
                                 std::function<void(const TShortcutOutcome&)> outcome)
    : bus_(bus), activated_(std::move(activated)), outcome_(std::move(outcome)) {
  activatedSlot_ = bus_.MatchSignal(PortalService, PortalObject, ShortcutsInterface, "Activated",
                                    [this](sd_bus_message* message) { OnActivated(message); });
  changedSlot_ = bus_.MatchSignal(PortalService, PortalObject, ShortcutsInterface, "ShortcutsChanged",
                                  [this](sd_bus_message* message) { OnShortcutsChanged(message); });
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

void GlobalShortcuts::Fail(std::string failure) { Finish(TShortcutOutcome{false, {}, std::move(failure)}); }

void GlobalShortcuts::CloseQuietly() {
  if (session_.empty()) return;
  // Closing needs no answer: the session ends on the portal's side. A Close that cannot
  // be sent leaves nothing to tell: the portal ends the session with our connection.
  try {
    bus_.Send(bus_.NewMethodCall(PortalService, session_.c_str(), SessionInterface, "Close").get());
  } catch (const dbus::EDBusError&) {
  }
  session_.clear();
}

// The portal handles calls in threads of its own: a session is made again under the same
// token only once the portal has answered the old one's Close, or the new one may be taken
// for the old one.
void GlobalShortcuts::CloseThenCreateSession() {
  if (session_.empty()) return CreateSession();
  const std::string session = std::exchange(session_, std::string());
  try {
    closeSlot_ = bus_.CallAsync(bus_.NewMethodCall(PortalService, session.c_str(), SessionInterface, "Close").get(),
                                [this](sd_bus_message*) { CreateSession(); }, std::chrono::seconds(25));
  } catch (const dbus::EDBusError&) {
    CreateSession();
  }
}

void GlobalShortcuts::CreateSession() {
  Send(
      "CreateSession", [this](std::uint32_t response, const dbus::TVardict& results) { SessionCreated(response, results); },
      [this](sd_bus_message* call) {
        dbus::AppendOptions(call, CallOptions(request_->Token(), SessionToken, preferredTrigger_));
      });
}

void GlobalShortcuts::Send(const char* member, PortalRequest::Handler onResponse,
                           const std::function<void(sd_bus_message*)>& appendArguments) {
  try {
    // The request that answered is destroyed by the next one: its handler holds nothing of it.
    request_ = std::make_unique<PortalRequest>(bus_, std::move(onResponse));
    dbus::TMessage call = bus_.NewMethodCall(PortalService, PortalObject, ShortcutsInterface, member);
    appendArguments(call.get());
    replySlot_ = bus_.CallAsync(call.get(), [this](sd_bus_message* reply) { OnCallReply(reply); },
                                std::chrono::seconds(25));
  } catch (const dbus::EDBusError& error) {
    Fail(error.what());
  }
}

void GlobalShortcuts::SessionCreated(std::uint32_t response, const dbus::TVardict& results) {
  if (response == ResponseSuccess) session_ = dbus::AsString(results, "session_handle").value_or(std::string());
  if (response != ResponseSuccess || session_.empty()) return Fail();
  if (restart_) return Finish({});  // made for an older wish: made again
  // The session came with our shortcut on a key (Plasma 5.27): bound, nothing more to ask.
  const std::optional<std::string> trigger = OurTrigger(dbus::AsNamedVardicts(results, "shortcuts"));
  if (trigger && !trigger->empty()) return Finish(TShortcutOutcome{true, *trigger});

  Send(
      "BindShortcuts", [this](std::uint32_t answer, const dbus::TVardict& bound) { ShortcutsBound(answer, bound); },
      [this](sd_bus_message* call) {
        dbus::Check(sd_bus_message_append_basic(call, SD_BUS_TYPE_OBJECT_PATH, session_.c_str()), "BindShortcuts");
        dbus::AppendNamedOptions(call, OurShortcut(preferredTrigger_));
        dbus::Check(sd_bus_message_append_basic(call, SD_BUS_TYPE_STRING, ""), "BindShortcuts");
        dbus::AppendOptions(call, CallOptions(request_->Token(), std::string(), std::string()));
      });
}

void GlobalShortcuts::ShortcutsBound(std::uint32_t response, const dbus::TVardict& results) {
  const std::optional<std::string> trigger =
      response == ResponseSuccess || response == ResponseOther
          ? OurTrigger(dbus::AsNamedVardicts(results, "shortcuts"))
          : std::nullopt;
  // Success without a list, or one without ours: the binding stands, its key not known yet.
  if (response == ResponseSuccess) return Finish(TShortcutOutcome{true, trigger.value_or(std::string())});
  // GNOME 48 answers "other" both when the user accepts its dialog and when the user
  // cancels it: accepted, the results list our shortcut on its key.
  if (response == ResponseOther && trigger && !trigger->empty()) return Finish(TShortcutOutcome{true, *trigger});
  Fail();
}

// The call's own reply carries only the request handle (the answer comes with Response);
// an error reply means the portal would not take the call.
void GlobalShortcuts::OnCallReply(sd_bus_message* reply) {
  if (!request_) return;
  try {
    dbus::ThrowIfError(reply, "GlobalShortcuts");
    const char* handle = nullptr;
    if (sd_bus_message_read_basic(reply, SD_BUS_TYPE_OBJECT_PATH, &handle) > 0 && handle != nullptr)
      request_->Follow(handle);
  } catch (const dbus::EDBusError& error) {
    Fail(error.what());
  }
}

void GlobalShortcuts::OnActivated(sd_bus_message* message) {
  const char* session = nullptr;
  const char* id = nullptr;
  if (sd_bus_message_read(message, "os", &session, &id) < 0 || session == nullptr || id == nullptr) return;
  if (session_.empty() || session_ != session || std::string_view(id) != ShortcutId) return;
  activated_();
}

void GlobalShortcuts::OnShortcutsChanged(sd_bus_message* message) {
  const char* session = nullptr;
  if (sd_bus_message_read_basic(message, SD_BUS_TYPE_OBJECT_PATH, &session) < 0 || session == nullptr) return;
  if (session_.empty() || session_ != session) return;
  std::optional<std::string> trigger;
  try {
    const dbus::TNamedVardicts shortcuts = dbus::ReadNamedVardicts(message);
    trigger = OurTrigger(&shortcuts);
  } catch (const dbus::EDBusError&) {
    // A list that cannot be read names no key: bound, the key not known.
  }
  outcome_(TShortcutOutcome{true, trigger.value_or(std::string())});
}

}  // namespace portal
