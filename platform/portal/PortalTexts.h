#pragma once
// What the user reads when the desktop's portal cannot give the capture or the hotkey.
// The English text of each is in the comment above it.
#include <string_view>

namespace portal {

// "This desktop cannot capture the active window. Nothing was saved."
inline constexpr std::string_view ActiveWindowUnavailableText =
    "このデスクトップではアクティブなウィンドウをキャプチャできません。保存していません";
// "This desktop cannot capture a window's client area. Nothing was saved."
inline constexpr std::string_view ClientAreaUnavailableText =
    "このデスクトップではウィンドウのクライアント領域をキャプチャできません。保存していません";
// "The desktop's screenshot service is not available. Nothing was saved."
inline constexpr std::string_view ScreenshotUnavailableText =
    "デスクトップのスクリーンショット機能を利用できません。保存していません";
// "The desktop refused the screenshot. Nothing was saved."
inline constexpr std::string_view ScreenshotRefusedText =
    "デスクトップがスクリーンショットを許可しませんでした。保存していません";
// "The desktop did not answer the screenshot request. Nothing was saved."
inline constexpr std::string_view ScreenshotTimedOutText =
    "デスクトップがスクリーンショットの要求に応答しませんでした。保存していません";

// Tooltips of the hotkey field.
// "The desktop bound the hotkey: %1" (the key the desktop reports)
inline constexpr std::string_view HotkeyBoundAsText = "デスクトップがホットキーを割り当てました: ";
// "The desktop accepted the hotkey; it has not reported the key yet (see its shortcut settings)."
inline constexpr std::string_view HotkeyBoundPendingText =
    "デスクトップがホットキーを受け付けました。キーはデスクトップのショートカット設定で確認してください";
// "The desktop refused the hotkey. Bind vantora-shot in the desktop's keyboard settings
//  (GNOME: Settings > Keyboard > Custom Shortcuts; KDE: System Settings > Shortcuts >
//  Add Command)."
inline constexpr std::string_view HotkeyRefusedText =
    "デスクトップがホットキーを拒否しました。デスクトップのキーボード設定で vantora-shot を割り当ててください"
    "（GNOME: 設定 > キーボード > カスタムショートカット、KDE: システム設定 > ショートカット > コマンドを追加）";
// "This desktop offers no global hotkeys to programs. Bind vantora-shot in the desktop's
//  keyboard settings (GNOME: Settings > Keyboard > Custom Shortcuts; KDE: System Settings >
//  Shortcuts > Add Command)."
inline constexpr std::string_view HotkeyUnavailableText =
    "このデスクトップはプログラムにグローバルホットキーを提供していません。デスクトップのキーボード設定で vantora-shot を割り当ててください"
    "（GNOME: 設定 > キーボード > カスタムショートカット、KDE: システム設定 > ショートカット > コマンドを追加）";

// The shortcut's description shown in the desktop's settings: "Vantora: capture".
inline constexpr std::string_view ShortcutDescription = "Vantora: キャプチャ";

}  // namespace portal
