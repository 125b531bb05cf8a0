#pragma once
// What the wlroots road tells the user: the Japanese text the program shows, and the
// English one beside it.
#include <cstdint>
#include <string>
#include <string_view>

namespace wayland {

inline constexpr std::string_view NoWindowCaptureText =
    "このデスクトップではアクティブなウィンドウをキャプチャできません。保存していません";
inline constexpr std::string_view NoWindowCaptureTextEn =
    "This desktop does not let programs capture the active window. Nothing was saved";

inline constexpr std::string_view NoWindowInfoText =
    "コンポジタからアクティブなウィンドウを取得できませんでした。保存していません";
inline constexpr std::string_view NoWindowInfoTextEn =
    "The compositor did not say which window is active. Nothing was saved";

// The hotkey field's tooltip on sway: how to bind vantora-shot to the combination the
// window holds (modifiers as MOD_* flags, the key as its upper-case letter or digit).
std::string SwayBindingHelp(unsigned modifiers, std::uint8_t key);
std::string SwayBindingHelpEn(unsigned modifiers, std::uint8_t key);
// The same on Hyprland, whose configuration binds keys with "bind =".
std::string HyprlandBindingHelp(unsigned modifiers, std::uint8_t key);
std::string HyprlandBindingHelpEn(unsigned modifiers, std::uint8_t key);

}  // namespace wayland
