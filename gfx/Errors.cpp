/*
 * Builds the messages of the file errors and the assignment error. It uses the per-platform path
 * and system-text helpers, and adds the system's reason to read and write errors, whose own text
 * never varies.
 */
#include "gfx/Errors.h"

namespace gfx {

namespace {

std::string CreateErrorMessage(const std::string& path, int errorNumber) {
  std::string message = text::Format(Msg::CannotCreateFile, {PathForMessage(path), SystemErrorText(errorNumber)});
  // The hint, when there is one, follows the main message after a single space.
  if (const std::string hint = CreationRefusedHint(path, errorNumber); !hint.empty()) message += " " + hint;
  return message;
}

}  // namespace

EFCreateError::EFCreateError(const std::string& path, int errorNumber, bool nameTaken)
    : EStreamError(CreateErrorMessage(path, errorNumber), errorNumber), nameTaken_(nameTaken) {}

EFOpenError::EFOpenError(const std::string& path, const std::string& systemText)
    : EStreamError(text::Format(Msg::CannotOpenFile, {PathForMessage(path), systemText})) {}

std::string MessageWithReason(const std::exception& error) {
  std::string message = error.what();
  const auto* stream = dynamic_cast<const EStreamError*>(&error);
  const bool bareText = dynamic_cast<const EWriteError*>(&error) || dynamic_cast<const EReadError*>(&error);
  // The suffix is added only to read and write errors that carry a nonzero system number; other
  // stream errors already name their reason.
  if (stream && bareText && stream->ErrorNumber() != 0) message += " (" + SystemErrorText(stream->ErrorNumber()) + ")";
  return message;
}

void RaiseAssignError(std::string_view sourceClass, std::string_view destClass) {
  throw EConvertError(text::Format(Msg::CannotAssign, {sourceClass, destClass}));
}

}  // namespace gfx
