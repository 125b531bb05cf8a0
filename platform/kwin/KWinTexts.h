#pragma once
// The texts a KWin capture shows in the error box (English beside each).
#include <string>
#include <string_view>

namespace kwin::Msg {

// "There is no active window to capture. Nothing was saved." (KWin answers a window
// capture with no active window with an error, or, in some versions, not at all.)
inline constexpr std::string_view NoActiveWindow = "キャプチャするアクティブなウィンドウがありません。保存していません";
// "KWin did not answer the capture. Nothing was saved."
inline constexpr std::string_view NoAnswer = "KWin がキャプチャに応答しませんでした。保存していません";
// "KWin refused the capture: vantora's desktop file (X-KDE-DBUS-Restricted-Interfaces)
//  is not installed. Nothing was saved."
inline constexpr std::string_view NotAuthorized =
    "KWin がキャプチャを許可しませんでした。vantora のデスクトップファイル"
    "（X-KDE-DBUS-Restricted-Interfaces）がインストールされていません。保存していません";
// "KWin could not capture the screen: <KWin's message>. Nothing was saved."
inline constexpr std::string_view CaptureFailed = "KWin でキャプチャできませんでした（{}）。保存していません";
// "KWin sent a picture in a format Vantora does not read (QImage format N). Nothing was saved."
inline constexpr std::string_view UnsupportedFormat =
    "KWin から読めない形式の画像が届きました（QImage の形式 {}）。保存していません";
// "KWin sent an incomplete picture. Nothing was saved."
inline constexpr std::string_view IncompletePicture = "KWin から届いた画像が不完全です。保存していません";

// The text with its one "{}" replaced by `value`.
inline std::string Fill(std::string_view text, std::string_view value) {
  std::string filled(text);
  if (const auto at = filled.find("{}"); at != std::string::npos) filled.replace(at, 2, value);
  return filled;
}

}  // namespace kwin::Msg
