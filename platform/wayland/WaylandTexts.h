#pragma once
// What the wlroots road tells the user, from the catalogue (po/*.po).
#include <cstdint>
#include <string>

#include "text/Catalogue.h"

namespace wayland {

inline constexpr text::Text NoWindowInfoText{"wayland.noWindowInfo"};
// The window program's line at start: %1 the compositor, %2 the screen copy protocol.
inline constexpr text::Text RoadNoticeText{"wayland.roadNotice"};
// The same where the desktop portal binds the hotkey (Hyprland's).
inline constexpr text::Text RoadNoticePortalHotkeyText{"wayland.roadNoticePortalHotkey"};

// The hotkey field's tooltip on sway: how to bind vantora-shot to the combination the
// window holds (modifiers as app::Modifier* flags, the key as its upper-case letter or digit).
std::string SwayBindingHelp(unsigned modifiers, std::uint8_t key);
// The same on Hyprland, whose configuration binds keys with "bind =".
std::string HyprlandBindingHelp(unsigned modifiers, std::uint8_t key);

}  // namespace wayland
