#pragma once
// The texts a KWin capture shows in the error box, from the catalogue (po/*.po).
#include <string>
#include <string_view>

#include "text/Catalogue.h"

namespace kwin::Msg {

// KWin answers a window capture with no active window with an error, or, in some
// versions, not at all.
inline constexpr text::Text NoActiveWindow{"kwin.noActiveWindow"};
inline constexpr text::Text NoAnswer{"kwin.noAnswer"};
// The desktop file that grants the screenshot service is not installed.
inline constexpr text::Text NotAuthorized{"kwin.notAuthorized"};
// %1: KWin's own message.
inline constexpr text::Text CaptureFailed{"kwin.captureFailed"};
// %1: the QImage format number.
inline constexpr text::Text UnsupportedFormat{"kwin.unsupportedFormat"};
inline constexpr text::Text IncompletePicture{"kwin.incompletePicture"};
// The hotkey field's tooltip: KWin binds no hotkey for programs (the same words as a
// desktop portal without global shortcuts).
inline constexpr text::Text HotkeyUnavailable{"portal.hotkeyUnavailable"};
// The window program's line at start.
inline constexpr text::Text RoadNotice{"kwin.roadNotice"};

// The text with its one placeholder replaced by `value`.
inline std::string Fill(const text::Text& text, std::string_view value) { return text::Format(text, {value}); }

}  // namespace kwin::Msg
