#include "platform/portal/PortalHotkey.h"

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

PortalHotkey::PortalHotkey(const dbus::TBus& bus, app::IDesktop& captures, std::function<void(int)> postHotKey)
    : captures_(captures), postHotKey_(std::move(postHotKey)) {
  try {
    shortcuts_ = std::make_unique<GlobalShortcuts>(
        bus, [this] { if (postHotKey_) postHotKey_(hotkeyId_); },
        [this](const TShortcutOutcome& outcome) { Shown(outcome); });
  } catch (const dbus::EDBusError& error) {
    shortcutsFailure_ = error.what();  // no presses would come: refused, with the error
  }
}

PortalHotkey::~PortalHotkey() = default;

bool PortalHotkey::RegisterHotKey(int id, unsigned modifiers, std::uint8_t virtualKey) {
  hotkeyId_ = id;
  if (!shortcuts_) {
    if (listener_) listener_({/*refused=*/true, Refusal(shortcutsFailure_, HotkeyUnavailableText)});
    return false;
  }
  // The answer comes later, through the bus's dispatch.
  if (listener_) listener_({/*refused=*/false, {}, /*pending=*/true});
  shortcuts_->Bind(ShortcutTrigger(modifiers, virtualKey));
  return true;
}

bool PortalHotkey::UnregisterHotKey(int) {
  if (!shortcuts_) return false;
  shortcuts_->Unbind();
  return true;
}

void PortalHotkey::Shown(const TShortcutOutcome& outcome) {
  if (!listener_) return;
  if (!outcome.bound) return listener_({/*refused=*/true, Refusal(outcome.failure, HotkeyRefusedText)});
  if (outcome.trigger.empty()) return listener_({/*refused=*/false, std::string(HotkeyBoundPendingText)});
  listener_({/*refused=*/false, std::string(HotkeyBoundAsText) + outcome.trigger});
}

}  // namespace portal
