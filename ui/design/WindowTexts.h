#pragma once
// The window's translated texts, by key (po/<language>.po gives them in each language).
#include "text/Catalogue.h"

namespace ui::texts {

inline constexpr text::Text Label1{"window.Label1"};
inline constexpr text::Text radioSave{"window.radioSave"};
inline constexpr text::Text radioSaveDesktop{"window.radioSave.desktop"};
inline constexpr text::Text radioSaveFolder{"window.radioSave.folder"};
inline constexpr text::Text radioArea{"window.radioArea"};
inline constexpr text::Text radioAreaWindow{"window.radioArea.window"};
inline constexpr text::Text radioAreaClient{"window.radioArea.client"};
inline constexpr text::Text radioAreaDesktop{"window.radioArea.desktop"};
inline constexpr text::Text radioFormat{"window.radioFormat"};
inline constexpr text::Text btnStart{"window.btnStart"};
// The hotkey field's tooltip while the system refuses the combination.
inline constexpr text::Text HotkeyRefused{"window.edtHot.refused"};
// The hotkey field's tooltip while the desktop has not answered (it may be asking the user).
inline constexpr text::Text HotkeyWaiting{"window.edtHot.waiting"};

}  // namespace ui::texts
