#include "gfx/Errors.h"

namespace gfx {

EFCreateError::EFCreateError(const std::string& path, int errorCode, bool nameTaken)
    : EStreamError("ファイル \"" + PathForMessage(path) + "\". " + SystemErrorText(errorCode) + " を作成できません"),
      errorCode_(errorCode),
      nameTaken_(nameTaken) {}

EFOpenError::EFOpenError(const std::string& path, const std::string& systemText)
    : EStreamError("ファイル \"" + PathForMessage(path) + "\" を開けません. " + systemText) {}

void RaiseAssignError(std::string_view sourceClass, std::string_view destClass) {
  throw EConvertError(std::string(sourceClass) + " を " + std::string(destClass) + " に代入できません");
}

}  // namespace gfx
