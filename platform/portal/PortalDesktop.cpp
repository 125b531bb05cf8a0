#include "platform/portal/PortalDesktop.h"

#include "platform/portal/PortalTexts.h"
#include "platform/portal/ShortcutTrigger.h"

namespace portal {
namespace {

// The field's words for a refused hotkey: the failed call's error where one failed, else
// the desktop's refusal; either way how to bind vantora-shot instead.
std::string Refusal(const std::string& failure, const text::Text& refused) {
  return failure.empty() ? refused.Str() : text::Format(HotkeyFailedText, {failure});
}

}  // namespace

PortalDesktop::PortalDesktop(const dbus::TBus& bus, std::function<void(int)> postHotKey, std::function<void()> busUsed,
                             std::function<void()> beep)
    : bus_(bus),
      postHotKey_(std::move(postHotKey)),
      busUsed_(std::move(busUsed)),
      beep_(std::move(beep)),
      capture_(bus_) {
  if (!GlobalShortcuts::Offered(bus_)) return;
  try {
    shortcuts_ = std::make_unique<GlobalShortcuts>(
        bus_, [this] { if (postHotKey_) postHotKey_(hotkeyId_); },
        [this](const TShortcutOutcome& outcome) { Shown(outcome); });
  } catch (const dbus::EDBusError& error) {
    shortcutsFailure_ = error.what();  // no presses would come: refused, with the error
  }
}

PortalDesktop::~PortalDesktop() = default;

bool PortalDesktop::Available(const dbus::TBus& bus) {
  return PortalInterfaceVersion(bus, "org.freedesktop.portal.Screenshot") > 0;
}

bool PortalDesktop::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) {
  hotkeyId_ = id;
  if (!shortcuts_) {
    if (listener_) listener_({/*refused=*/true, Refusal(shortcutsFailure_, HotkeyUnavailableText)});
    return false;
  }
  // The answer comes later, through the bus's dispatch.
  if (listener_) listener_({/*refused=*/false, {}, /*pending=*/true});
  shortcuts_->Bind(ShortcutTrigger(modifiers, virtualKey));
  if (busUsed_) busUsed_();
  return true;
}

bool PortalDesktop::UnregisterHotKey(int) {
  if (!shortcuts_) return false;
  shortcuts_->Unbind();
  if (busUsed_) busUsed_();
  return true;
}

void PortalDesktop::Shown(const TShortcutOutcome& outcome) {
  if (!listener_) return;
  if (!outcome.bound) return listener_({/*refused=*/true, Refusal(outcome.failure, HotkeyRefusedText)});
  if (outcome.trigger.empty()) return listener_({/*refused=*/false, std::string(HotkeyBoundPendingText)});
  listener_({/*refused=*/false, std::string(HotkeyBoundAsText) + outcome.trigger});
}

app::TSurfaceCapture PortalDesktop::CaptureSurface(app::WindowHandle window, app::TSurface surface) {
  // The surface alone decides: a window asked for is never answered with the desktop.
  (void)window;
  struct AfterUse {
    const std::function<void()>& busUsed;
    ~AfterUse() { if (busUsed) busUsed(); }
  } afterUse{busUsed_};
  return app::TSurfaceCapture{capture_.Capture(surface), std::string()};
}

void PortalDesktop::MessageBeep() {
  if (beep_) beep_();
}

}  // namespace portal
