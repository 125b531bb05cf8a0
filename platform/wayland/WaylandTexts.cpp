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
  if (modifiers & app::ModifierControl) combination += "Ctrl+";
  if (modifiers & app::ModifierShift) combination += "Shift+";
  if (modifiers & app::ModifierAlt) combination += "Mod1+";
  if (modifiers & app::ModifierWin) combination += "Mod4+";
  return combination + KeyName(key);
}

std::string SwayLine(unsigned modifiers, std::uint8_t key) {
  // --no-repeat: sway runs a binding again at each auto-repeat of a held key otherwise.
  return "bindsym --no-repeat " + SwayCombination(modifiers, key) + " exec vantora-shot --area window";
}

// Hyprland: "bind = CTRL SHIFT, w, exec, ...".
std::string HyprlandLine(unsigned modifiers, std::uint8_t key) {
  std::string mods;
  const auto add = [&](const char* name) { mods += (mods.empty() ? "" : " ") + std::string(name); };
  if (modifiers & app::ModifierControl) add("CTRL");
  if (modifiers & app::ModifierShift) add("SHIFT");
  if (modifiers & app::ModifierAlt) add("ALT");
  if (modifiers & app::ModifierWin) add("SUPER");
  return "bind = " + mods + ", " + KeyName(key) + ", exec, vantora-shot --area window";
}

}  // namespace

std::string SwayBindingHelp(unsigned modifiers, std::uint8_t key) {
  return text::Format(text::Text("wayland.swayBindingHelp"), {SwayLine(modifiers, key)});
}

std::string HyprlandBindingHelp(unsigned modifiers, std::uint8_t key) {
  return text::Format(text::Text("wayland.hyprlandBindingHelp"), {HyprlandLine(modifiers, key)});
}

}  // namespace wayland
