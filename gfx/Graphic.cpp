/*
 * Implements the shared behaviour of TPersistent and TGraphic. Assignment is double-dispatched:
 * Assign hands the work to the source's AssignTo, and the base AssignTo raises. Changed sets
 * modified_ before it calls OnChange. File saving and loading wrap SaveToStream and LoadFromStream
 * in a file stream.
 */
#include "gfx/Graphic.h"

#include "gfx/BufferedWriteStream.h"
#include "gfx/Errors.h"
#include "gfx/Stream.h"

namespace gfx {

void TPersistent::Assign(TPersistent* source) {
  if (source != nullptr) {
    source->AssignTo(this);
    return;
  }
  // A null source raises the assignment error, with "nil" standing as the source's class name.
  RaiseAssignError("nil", ClassName());
}

// Reached when no subclass overrides AssignTo, so the assignment ends in the error naming both
// classes.
void TPersistent::AssignTo(TPersistent* dest) {
  RaiseAssignError(ClassName(), dest ? dest->ClassName() : std::string_view("nil"));
}

void TGraphic::SetTransparent(bool value) {
  if (value != transparent_) {
    transparent_ = value;
    Changed();
  }
}

void TGraphic::SetModified(bool value) {
  // Setting true goes through Changed so the OnChange listener hears of it; clearing is silent.
  if (value)
    Changed();
  else
    modified_ = false;
}

void TGraphic::Changed() {
  modified_ = true;
  if (OnChange) OnChange(this);
}

void TGraphic::Progress(TGraphic* sender, TProgressStage stage, std::uint8_t percentDone, bool redrawNow,
                        const TRect& rect, const std::string& message) {
  if (OnProgress) OnProgress(sender, stage, percentDone, redrawNow, rect, message);
}

void TGraphic::LoadFromStream(TStream&) {
  throw EInvalidGraphicOperation(text::Format(Msg::CannotRead, {ClassName()}));
}

void TGraphic::SaveToFile(const std::string& path) {
  TFileStream file(path, TFileMode::fmCreate);
  TBufferedWriteStream stream(file);
  SaveToStream(stream);
  // Flushed before Close so the buffered bytes reach the file before Close reports any late
  // failure.
  stream.Flush();
  file.Close();
}

void TGraphic::LoadFromFile(const std::string& path) {
  TFileStream stream(path, TFileMode::fmOpenRead);
  LoadFromStream(stream);
}

}  // namespace gfx
