#pragma once
// The error a desktop raises when it cannot read the screen whole: the press ends with
// the message in the error box, before any file is created.
#include <string>
#include <string_view>

#include "gfx/Errors.h"

namespace app {

// "The screen could not be read. Nothing was saved."
inline constexpr std::string_view ScreenReadFailedText = "画面を読み取れませんでした。保存していません";
// "The window closed while it was being captured. Nothing was saved."
inline constexpr std::string_view WindowVanishedText = "キャプチャ中にウィンドウが閉じられました。保存していません";

class EScreenReadError : public gfx::Exception {
 public:
  explicit EScreenReadError(std::string_view message) : gfx::Exception(std::string(message)) {}
};

}  // namespace app
