#pragma once
// The hotkey side of a desktop that offers programs no global shortcuts (KDE Plasma
// without the portal): every registration is refused, and the field's tooltip says how to
// bind vantora-shot in the desktop's own settings instead.
#include <string>

#include "platform/null/NullDesktop.h"
#include "platform/portal/PortalTexts.h"

namespace ui {

class NoShortcutsDesktop : public nullplatform::NullDesktop {
 public:
  bool RegisterHotKey(int, unsigned, std::uint8_t) override {
    if (listener_) listener_({/*refused=*/true, std::string(portal::HotkeyUnavailableText)});
    return false;
  }
  void SetHotkeyOutcomeListener(app::THotkeyOutcomeListener listener) override { listener_ = std::move(listener); }

 private:
  app::THotkeyOutcomeListener listener_;
};

}  // namespace ui
