/*
 * Turns a key byte and modifier flags into a trigger string. KeyName maps the byte to a keysym
 * name, working out digits, letters, keypad digits and function keys from their ranges and looking
 * up the rest in NamedKeys. ShortcutTrigger then puts the modifiers in front in a fixed order. A
 * byte with no name gives an empty trigger with no modifiers.
 */
#include "platform/portal/ShortcutTrigger.h"

#include "app/ports/Desktop.h"

namespace portal {
namespace {

struct Entry {
  std::uint8_t vk;
  const char* name;  // the keysym name of the same physical key
};

// Searched one entry at a time, only after the ranges in KeyName fail. Two bytes here share the
// name Print.
constexpr Entry NamedKeys[] = {
    {0x03, "Break"},     {0x08, "BackSpace"}, {0x09, "Tab"},        {0x0C, "Clear"},
    {0x0D, "Return"},    {0x13, "Pause"},     {0x1B, "Escape"},     {0x20, "space"},
    {0x21, "Page_Up"},   {0x22, "Page_Down"}, {0x23, "End"},        {0x24, "Home"},
    {0x25, "Left"},      {0x26, "Up"},        {0x27, "Right"},      {0x28, "Down"},
    {0x29, "Select"},    {0x2A, "Print"},     {0x2B, "Execute"},    {0x2C, "Print"},  // VK_SNAPSHOT
    {0x2D, "Insert"},    {0x2E, "Delete"},    {0x2F, "Help"},       {0x5D, "Menu"},
    {0x6A, "KP_Multiply"}, {0x6B, "KP_Add"},  {0x6C, "KP_Separator"}, {0x6D, "KP_Subtract"},
    {0x6E, "KP_Decimal"}, {0x6F, "KP_Divide"}, {0x90, "Num_Lock"},  {0x91, "Scroll_Lock"},
    {0xBA, "semicolon"}, {0xBB, "equal"},     {0xBC, "comma"},      {0xBD, "minus"},
    {0xBE, "period"},    {0xBF, "slash"},     {0xC0, "grave"},      {0xDB, "bracketleft"},
    {0xDC, "backslash"}, {0xDD, "bracketright"}, {0xDE, "apostrophe"}, {0xE2, "less"},
};

std::string KeyName(std::uint8_t vk) {
  if (vk >= '0' && vk <= '9') return std::string(1, static_cast<char>(vk));
  // Letters are lower-cased, so 'A' (0x41) gives "a".
  if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 'a'));
  // For example 0x63 gives "KP_3".
  if (vk >= 0x60 && vk <= 0x69) return "KP_" + std::to_string(vk - 0x60);  // VK_NUMPAD0..9
  // 0x70 gives "F1" and 0x87 gives "F24".
  if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x70 + 1);  // VK_F1..VK_F24
  for (const Entry& e : NamedKeys)
    if (e.vk == vk) return e.name;
  return {};
}

}  // namespace

std::string ShortcutTrigger(unsigned modifiers, std::uint8_t virtualKey) {
  const std::string key = KeyName(virtualKey);
  if (key.empty()) return {};
  std::string trigger;
  // The order is always Control, Alt, Shift, Win, so Control|Shift with 'P' gives "CTRL+SHIFT+p".
  if (modifiers & app::ModifierControl) trigger += "CTRL+";
  if (modifiers & app::ModifierAlt) trigger += "ALT+";
  if (modifiers & app::ModifierShift) trigger += "SHIFT+";
  if (modifiers & app::ModifierWin) trigger += "LOGO+";
  return trigger + key;
}

}  // namespace portal
