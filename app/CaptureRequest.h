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

// The one shape of a capture's path: folder + decimal number + "-" + title + extension.
std::string CandidateName(const std::string& folder, int number, const std::string& nameTitle,
                          std::string_view extension);

// The part of a capture name taken from a window title: filtered, then shortened so that
// the longest name (number 9999, "-", extension) still fits MaxFileNameBytes, and where
// the system limits whole paths (maxPathBytes, 0 for none), so that the folder of
// folderBytes and that name fit it too.
std::string NameTitle(std::string_view title, TCodePage codePage, std::string_view extension,
                      std::size_t folderBytes = 0, std::size_t maxPathBytes = 0);

// Where the folder method's names start: the typed text, with the separator added when it
// names an existing folder without one ("~/shots" means that folder, not names beside it
// starting with "shots"); any other text as typed, a prefix of the names.
std::string FolderOfNames(const std::string& typed);

struct TCaptureRequest {
  CaptureArea area = caActiveWindow;
  SaveMethod save = smDesktop;
  std::string folder;  // the folder method's folder as typed (FolderOfNames)
  OutputFormat format = ofBMP;
  // The longest whole path the system's file calls take, in bytes; 0 when only the file
  // name is limited. Windows' A calls take MAX_PATH - 1 characters, none shorter than a byte.
  std::size_t maxPathBytes = 0;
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
