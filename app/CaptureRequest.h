#pragma once
// One capture as a request: the area to capture, how it is saved and where, in which
// format. The window makes one from its controls for each press; vantora-shot makes one
// from its command line. Running it captures through the desktop port, names the file
// and saves it through the shell port.
#include <memory>
#include <optional>
#include <string>

#include "app/SanitizeTitle.h"
#include "app/ports/Desktop.h"
#include "app/ports/MainWindowView.h"
#include "app/ports/Shell.h"
#include "gfx/Bitmap.h"

namespace app {

// The longest file name (last path component) the file system takes.
inline constexpr std::size_t MaxFileNameBytes = 255;
// The largest number a capture name may carry.
inline constexpr int MaxCaptureNumber = 9999;

// folder + decimal number + "-" + title + extension.
std::string CandidateName(const std::string& folder, int number, const std::string& nameTitle,
                          std::string_view extension);

// The part of a capture name taken from a window title: filtered, then shortened so that
// the longest name (number 9999, "-", extension) still fits MaxFileNameBytes.
std::string NameTitle(std::string_view title, TCodePage codePage, std::string_view extension);

struct TCaptureRequest {
  CaptureArea area = caActiveWindow;
  SaveMethod save = smDesktop;
  std::string folder;  // the folder method's folder, taken as given: no separator is added
  OutputFormat format = ofBMP;
};

// What the first half of a capture produced: the pixels and the title for the name.
struct TCapture {
  std::unique_ptr<gfx::TBitmap> bitmap;
  std::string title;
};

// The capture of the area: the window the user works in (the desktop when there is none),
// or the whole desktop; titles are read in `codePage`.
TCapture TakeCapture(IDesktop& desktop, CaptureArea area, TCodePage codePage);

// The save of a capture under the first free name, which is returned (nullopt when every
// number is taken and nothing was saved).
std::optional<std::string> SaveCapture(const TCaptureRequest& request, IShell& shell, gfx::TBitmap& bitmap,
                                       const std::string& title, TCodePage codePage);

// Both halves: the file written, or nullopt when every number is taken.
std::optional<std::string> RunCaptureRequest(const TCaptureRequest& request, IDesktop& desktop, IShell& shell,
                                             TCodePage codePage);

}  // namespace app
