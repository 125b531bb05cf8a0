#include "platform/wayland/WaylandTexts.h"

#include "app/ports/Desktop.h"

namespace wayland {

namespace {

// The key as the compositors' configurations name it: a letter in lower case, a digit as
// it is; anything else is shown as the letter the window would bind by default.
std::string KeyName(std::uint8_t key) {
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key - 'A' + 'a'));
  if (key >= '0' && key <= '9') return std::string(1, static_cast<char>(key));
  return "w";
}

// sway: "Ctrl+Shift+Mod1+Mod4+w".
std::string SwayCombination(unsigned modifiers, std::uint8_t key) {
  std::string combination;
  if (modifiers & app::MOD_CONTROL) combination += "Ctrl+";
  if (modifiers & app::MOD_SHIFT) combination += "Shift+";
  if (modifiers & app::MOD_ALT) combination += "Mod1+";
  if (modifiers & app::MOD_WIN) combination += "Mod4+";
  return combination + KeyName(key);
}

std::string SwayLine(unsigned modifiers, std::uint8_t key) {
  return "bindsym " + SwayCombination(modifiers, key) + " exec vantora-shot --area window";
}

// Hyprland: "bind = CTRL SHIFT, w, exec, ...".
std::string HyprlandLine(unsigned modifiers, std::uint8_t key) {
  std::string mods;
  const auto add = [&](const char* name) { mods += (mods.empty() ? "" : " ") + std::string(name); };
  if (modifiers & app::MOD_CONTROL) add("CTRL");
  if (modifiers & app::MOD_SHIFT) add("SHIFT");
  if (modifiers & app::MOD_ALT) add("ALT");
  if (modifiers & app::MOD_WIN) add("SUPER");
  return "bind = " + mods + ", " + KeyName(key) + ", exec, vantora-shot --area window";
}

}  // namespace

std::string SwayBindingHelp(unsigned modifiers, std::uint8_t key) {
  return "sway ではプログラムがホットキーを登録できません。~/.config/sway/config に次の行を書いてください\n" +
         SwayLine(modifiers, key) + "\n（--area は window、client、desktop のどれか、--format は bmp、png、gif、jpg のどれか）";
}

std::string SwayBindingHelpEn(unsigned modifiers, std::uint8_t key) {
  return "sway does not let programs register a hotkey. Add this line to ~/.config/sway/config:\n" +
         SwayLine(modifiers, key) + "\n(--area window, client or desktop; --format bmp, png, gif or jpg)";
}

std::string HyprlandBindingHelp(unsigned modifiers, std::uint8_t key) {
  return "Hyprland ではプログラムがホットキーを登録できません。~/.config/hypr/hyprland.conf に次の行を書いてください\n" +
         HyprlandLine(modifiers, key) + "\n（--area は window、client、desktop のどれか、--format は bmp、png、gif、jpg のどれか）";
}

std::string HyprlandBindingHelpEn(unsigned modifiers, std::uint8_t key) {
  return "Hyprland does not let programs register a hotkey here. Add this line to ~/.config/hypr/hyprland.conf:\n" +
         HyprlandLine(modifiers, key) + "\n(--area window, client or desktop; --format bmp, png, gif or jpg)";
}

}  // namespace wayland
