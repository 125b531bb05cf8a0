#pragma once
// What the user reads when the desktop's portal cannot give the capture or the hotkey,
// from the catalogue (po/*.po).
#include "text/Catalogue.h"

namespace portal {

inline constexpr text::Text ActiveWindowUnavailableText{"portal.activeWindowUnavailable"};
inline constexpr text::Text ClientAreaUnavailableText{"portal.clientAreaUnavailable"};
// %1: the D-Bus error.
inline constexpr text::Text ScreenshotUnavailableText{"portal.screenshotUnavailable"};
inline constexpr text::Text ScreenshotRefusedText{"portal.screenshotRefused"};
inline constexpr text::Text ScreenshotTimedOutText{"portal.screenshotTimedOut"};

// Tooltips of the hotkey field. HotkeyBoundAsText is followed by the key the desktop reports.
inline constexpr text::Text HotkeyBoundAsText{"portal.hotkeyBoundAs"};
inline constexpr text::Text HotkeyBoundPendingText{"portal.hotkeyBoundPending"};
inline constexpr text::Text HotkeyRefusedText{"portal.hotkeyRefused"};
// %1: the D-Bus error of the call that failed.
inline constexpr text::Text HotkeyFailedText{"portal.hotkeyFailed"};
inline constexpr text::Text HotkeyUnavailableText{"portal.hotkeyUnavailable"};

// The shortcut's description shown in the desktop's settings.
inline constexpr text::Text ShortcutDescription{"portal.shortcutDescription"};

}  // namespace portal
