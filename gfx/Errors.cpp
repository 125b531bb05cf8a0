#include "gfx/Errors.h"

namespace gfx {

EFCreateError::EFCreateError(const std::string& path, int errorNumber, bool nameTaken)
    : EStreamError("ファイル \"" + PathForMessage(path) + "\". " + SystemErrorText(errorNumber) + " を作成できません",
                   errorNumber),
      nameTaken_(nameTaken) {}

EFOpenError::EFOpenError(const std::string& path, const std::string& systemText)
    : EStreamError("ファイル \"" + PathForMessage(path) + "\" を開けません. " + systemText) {}

std::string MessageWithReason(const std::exception& error) {
  std::string message = error.what();
  const auto* stream = dynamic_cast<const EStreamError*>(&error);
  const bool bareText = dynamic_cast<const EWriteError*>(&error) || dynamic_cast<const EReadError*>(&error);
  if (stream && bareText && stream->ErrorNumber() != 0) message += " (" + SystemErrorText(stream->ErrorNumber()) + ")";
  return message;
}

void RaiseAssignError(std::string_view sourceClass, std::string_view destClass) {
  throw EConvertError(std::string(sourceClass) + " を " + std::string(destClass) + " に代入できません");
}

}  // namespace gfx
