/*
 * Turns a capture request into a saved file in two halves. TakeCapture picks the target window
 * through the desktop port and takes its pixels and title. SaveCapture derives the folder and the
 * title part of the name, lets the shell prepare the folder, then creates the file under the first
 * free number. CandidateName is the one name shape that both NameTitle's length budget and the
 * numbering rely on.
 */
#include "app/CaptureRequest.h"

#include <algorithm>

#include "app/CaptureNumber.h"
#include "app/gui_benri.h"
#include "gfx/PathKind.h"
#include "output/CaptureFile.h"

namespace app {
namespace {

// The part of the target window each area captures.
TSurface SurfaceOf(CaptureArea area) {
  switch (area) {
    case caActiveWindow: return TSurface::Window;
    case caActiveClient: return TSurface::Client;
    case caDesktop: return TSurface::Desktop;
  }
  // Reached only for a value outside the enum; it falls back to the whole window.
  return TSurface::Window;
}

}  // namespace

std::string CandidateName(const std::string& folder, int number, const std::string& nameTitle,
                          std::string_view extension) {
  return folder + std::to_string(number) + "-" + nameTitle + std::string(extension);
}

std::string NameTitle(std::string_view title, TCodePage codePage, std::string_view extension,
                      std::size_t folderBytes, std::size_t maxPathBytes) {
  // What the longest name holds besides its title.
  const std::size_t fixedBytes = CandidateName({}, MaxCaptureNumber, {}, extension).size();
  // Example: with ".png" the fixed part is "9999-.png", 9 bytes, so the title gets 255 - 9 = 246
  // bytes; the room is 0 when the extension alone leaves none.
  std::size_t room = MaxFileNameBytes > fixedBytes ? MaxFileNameBytes - fixedBytes : 0;
  if (maxPathBytes != 0) {
    const std::size_t pathFixed = folderBytes + fixedBytes;
    // The smaller of the two budgets wins: with maxPathBytes 259 and a 40-byte folder the fixed
    // part is 49, so the title gets 210 rather than 246.
    room = std::min(room, maxPathBytes > pathFixed ? maxPathBytes - pathFixed : 0);
  }
  return SanitizeTitle(title, codePage, room);
}

std::string FolderOfNames(const std::string& typed) {
  // Windows takes "/" as a separator too.
  const bool endsInSeparator =
      !typed.empty() && (typed.back() == '/' || NameDelimiters.find(typed.back()) != std::string_view::npos);
  // Text already ending in either separator is returned unchanged, so no doubled separator
  // appears.
  if (endsInSeparator || !gfx::NamesFolder(typed)) return typed;
  return typed + PathDelimiter;
}

TCapture TakeCapture(IDesktop& desktop, CaptureArea area, TCodePage codePage) {
  TCapture capture;
  WindowHandle target = NoWindow;
  if (area == caDesktop) {
    target = desktop.GetDesktopWindow();
  } else {
    target = desktop.GetActiveWindow();
    // Falls back from the active window to the foreground one and then to the desktop, so a
    // capture always has a target.
    if (target == NoWindow) target = desktop.GetForegroundWindow();
    if (target == NoWindow) target = desktop.GetDesktopWindow();
  }

  TSurfaceCapture surface = desktop.CaptureSurface(target, SurfaceOf(area));
  // A missing bitmap from the port becomes an empty one, so SaveCapture always has a bitmap to
  // write.
  capture.bitmap = surface.bitmap ? std::move(surface.bitmap) : std::make_unique<gfx::TBitmap>();
  if (area != caDesktop) capture.title = CaptureTitle(surface.title, codePage, TitleBufferBytes - 1);
  // Desktop captures, and windows with an empty title, fall back to the desktop's name.
  if (capture.title.empty()) capture.title = DesktopName(codePage);
  return capture;
}

std::optional<std::string> SaveCapture(const TCaptureRequest& request, IShell& shell, gfx::TBitmap& bitmap,
                                       const std::string& title, TCodePage codePage) {
  const std::string_view extension = output::FormatExtension(request.format);
  std::string folder;
  std::string nameTitle;
  if (request.save == smDesktop) {
    folder = GetDesktopPath(shell);
    // Only the desktop method puts a title into the name. In the folder method nameTitle stays
    // empty, so a name is the typed prefix, the number, "-" and the extension.
    nameTitle = NameTitle(title, codePage, extension, folder.size(), request.maxPathBytes);
  } else {
    folder = FolderOfNames(request.folder);
  }

  // The shell prepares the folder before the numbering lists it.
  shell.PrepareCaptureFolder(folder);
  // Every number taken: nothing is saved and nothing is reported.
  return CreateUnderFirstFreeNumber(folder, nameTitle, extension, SystemCaptureFolder(), [&](const std::string& path) {
    // Only nfSaved counts as created. nfNameTaken makes the numbering try the next number, and
    // other failures propagate out of SaveCapture.
    return output::SaveBitmapAsNewFile(bitmap, request.format, path) == output::TNewFileResult::nfSaved;
  });
}

std::optional<std::string> RunCaptureRequest(const TCaptureRequest& request, IDesktop& desktop, IShell& shell,
                                             TCodePage codePage) {
  TCapture capture = TakeCapture(desktop, request.area, codePage);
  return SaveCapture(request, shell, *capture.bitmap, capture.title, codePage);
}

}  // namespace app
