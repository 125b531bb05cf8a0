#pragma once
// The error classes of the graphics layer and the texts of the errors it raises.
// Every error carries the exact message the user reads; the texts of this layer's own
// errors live here (the encoders and the application keep theirs beside their code).
#include <stdexcept>
#include <string>
#include <string_view>

namespace gfx {

namespace Msg {
inline constexpr std::string_view WriteError = "ストリーム書き込みエラー";
inline constexpr std::string_view ReadError = "ストリーム読み込みエラー";
inline constexpr std::string_view InvalidSeek = "シーク位置が無効です";
inline constexpr std::string_view InvalidStreamSize = "ストリームのサイズが無効です";
inline constexpr std::string_view ScanLineOutOfRange = "スキャンラインのインデックスが範囲外です";
inline constexpr std::string_view OutOfResources = "システム リソースが足りません";
inline constexpr std::string_view OutOfMemory = "メモリが足りません";
inline constexpr std::string_view InvalidPixelFormat = "ピクセル形式が無効です";
inline constexpr std::string_view InvalidBitmapSize = "ビットマップのサイズが無効です";
inline constexpr std::string_view InvalidBitmap = "ビットマップ イメージが無効です";
inline constexpr std::string_view InvalidPalette = "パレットが無効です";
}  // namespace Msg

// Root of every error this program raises: a message and nothing else.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
class EOutOfResources : public Exception {
 public:
  // The system's text for errno when there is one, else the platform's own text.
  explicit EOutOfResources(const std::string& message = std::string(Msg::OutOfResources))
      : Exception(message) {}
};
class EOutOfMemory : public Exception {
 public:
  explicit EOutOfMemory(const std::string& message = std::string(Msg::OutOfMemory)) : Exception(message) {}
};
// A stream error, with the system's error number when the system gave one (errno, or
// GetLastError on Windows; 0 otherwise).
class EStreamError : public Exception {
 public:
  explicit EStreamError(const std::string& message, int errorNumber = 0)
      : Exception(message), errorNumber_(errorNumber) {}
  int ErrorNumber() const { return errorNumber_; }

 private:
  int errorNumber_;
};
// The platform's write error; its text stays the same whatever the system's reason.
class EWriteError : public EStreamError {
 public:
  explicit EWriteError(int errorNumber = 0) : EStreamError(std::string(Msg::WriteError), errorNumber) {}
};
class EReadError : public EStreamError {
 public:
  explicit EReadError(int errorNumber = 0) : EStreamError(std::string(Msg::ReadError), errorNumber) {}
};
// A file that could not be created: "ファイル "<path>". <system text> を作成できません".
// errorNumber is the system's (errno, or GetLastError on Windows); nameTaken tells that
// exclusive creation found something at the name.
class EFCreateError : public EStreamError {
 public:
  EFCreateError(const std::string& path, int errorNumber, bool nameTaken = false);
  bool NameTaken() const { return nameTaken_; }

 private:
  bool nameTaken_;
};
// A file that could not be opened for reading.
class EFOpenError : public EStreamError {
 public:
  EFOpenError(const std::string& path, const std::string& systemText);
};

// Messages are UTF-8 on every platform. These two are per platform (gfx/posix, gfx/win32):
// the system's error text for one of its error codes, in the system's language;
std::string SystemErrorText(int errorCode);
// a path as a message quotes it (Windows paths are bytes of the ANSI code page).
std::string PathForMessage(const std::string& path);

// The error's message, followed by " (<system text>)" when it is a read or write error
// that knows the system's reason; other messages already say what they need to.
std::string MessageWithReason(const std::exception& error);

// "Cannot assign" conversion error naming both classes.
[[noreturn]] void RaiseAssignError(std::string_view sourceClass, std::string_view destClass);

}  // namespace gfx
