#pragma once
// The error classes of the graphics layer and the texts of the errors it raises.
// Every error carries the exact message the user reads, in the user's language: the
// texts are the catalogue's (po/), named here.
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/Catalogue.h"

namespace gfx {

namespace Msg {
inline constexpr text::Text WriteError{"gfx.writeError"};
inline constexpr text::Text ReadError{"gfx.readError"};
inline constexpr text::Text InvalidSeek{"gfx.invalidSeek"};
inline constexpr text::Text InvalidStreamSize{"gfx.invalidStreamSize"};
inline constexpr text::Text ScanLineOutOfRange{"gfx.scanLineOutOfRange"};
inline constexpr text::Text OutOfResources{"gfx.outOfResources"};
inline constexpr text::Text OutOfMemory{"gfx.outOfMemory"};
inline constexpr text::Text InvalidPixelFormat{"gfx.invalidPixelFormat"};
inline constexpr text::Text InvalidBitmapSize{"gfx.invalidBitmapSize"};
inline constexpr text::Text InvalidBitmap{"gfx.invalidBitmap"};
inline constexpr text::Text InvalidPalette{"gfx.invalidPalette"};
// %1: a file's path, %2: the system's reason.
inline constexpr text::Text CannotCreateFile{"gfx.cannotCreateFile"};
inline constexpr text::Text CannotOpenFile{"gfx.cannotOpenFile"};
// %1, %2: class names.
inline constexpr text::Text CannotAssign{"gfx.cannotAssign"};
// %1: a class name.
inline constexpr text::Text CannotRead{"gfx.cannotRead"};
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
// A file that could not be created: Msg::CannotCreateFile with the path and the system's text.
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
// a path as a message quotes it (Windows paths are bytes of the ANSI code page);
std::string PathForMessage(const std::string& path);
// what the user can do about a file the system refused to create at path, where the
// system has more to say than its error text (empty otherwise).
std::string CreationRefusedHint(const std::string& path, int errorCode);

// The error's message, followed by " (<system text>)" when it is a read or write error
// that knows the system's reason; other messages already say what they need to.
std::string MessageWithReason(const std::exception& error);

// "Cannot assign" conversion error naming both classes.
[[noreturn]] void RaiseAssignError(std::string_view sourceClass, std::string_view destClass);

}  // namespace gfx
