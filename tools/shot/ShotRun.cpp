/*
 * Runs one command-line capture: RunShot waits out the delay, rings the bell, then either writes
 * the picture itself through WriteOutput when -o is given, or builds a TCaptureRequest with
 * CaptureRequestOf and hands it to app::RunCaptureRequest as the hotkey does. The path written
 * goes to streams.out and any error to streams.err, both through Message. Every exception thrown
 * along the way ends as exit status 1.
 */
#include "tools/shot/ShotRun.h"

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/CaptureRequest.h"
#include "app/gui_benri.h"
#include "gfx/Stream.h"
#include "output/SaveBitmap.h"
#include "text/Catalogue.h"

namespace shot {
namespace {

constexpr text::Text AllTakenText{"shot.allTaken"};
constexpr text::Text StdoutFailedText{"shot.stdoutFailed"};

// Each error becomes one line: the program's name from ProgramMessage, the text, and a newline.
std::string Message(std::string_view text) { return app::ProgramMessage(app::TProgram::Shot, text) + "\n"; }

// -o: the capture into the named file, or onto standard output.
std::optional<std::string> WriteOutput(const app::TCommandLine& line, const TShotPlace& place,
                                       const std::function<bool(std::string_view)>& writePicture) {
  // Without --format or --area, the window's defaults apply: BMP and the active window with its
  // frame.
  const app::OutputFormat format = line.format.value_or(app::ofBMP);
  app::TCapture capture = app::TakeCapture(place.desktop, line.area.value_or(app::caActiveWindow), place.codePage);
  if (!line.WritesToStandardOutput()) {
    // For a named file, the path is returned so that RunShot prints it like any other saved file.
    output::SaveBitmap(*capture.bitmap, format, *line.output);
    return *line.output;
  }
  // Encoded whole first: a failing encoder puts nothing half-made into the pipe.
  gfx::TMemoryStream picture;
  output::SaveBitmapToStream(*capture.bitmap, format, picture);
  // The view points into picture's own buffer, so writePicture must run before picture goes out of
  // scope here.
  const std::string_view bytes(reinterpret_cast<const char*>(picture.Memory()), picture.Bytes().size());
  // A partial write is thrown and caught by RunShot, which turns it into status 1.
  if (!writePicture(bytes)) throw std::runtime_error(StdoutFailedText.Str());
  // No path comes back for "-o -": standard output then carries only the picture's bytes.
  return std::nullopt;
}

}  // namespace

app::TCaptureRequest CaptureRequestOf(const app::TCommandLine& line, app::IShell& shell) {
  app::TCaptureRequest request;
  request.area = line.area.value_or(app::caActiveWindow);
  request.format = line.format.value_or(app::ofBMP);
  // Without --save, the desktop method is used. With smFolder but no --folder, the desktop's own
  // path becomes the folder.
  request.save = line.save.value_or(app::smDesktop);
  // A script's --folder names a folder: one that is missing is an error, never a prefix.
  if (request.save == app::smFolder)
    request.folder = line.folder ? app::WithTrailingDelimiter(*line.folder) : app::GetDesktopPath(shell);
  return request;
}

int RunShot(const app::TCommandLine& line, const TShotPlace& place, const app::TTextStreams& streams,
            const std::function<bool(std::string_view)>& writePicture) {
  try {
    // A fractional delay is kept by duration<double>, so 0.5 waits half a second. Zero or a
    // negative value skips the wait.
    if (line.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(line.delaySeconds));
    if (line.beep) place.desktop.MessageBeep();
    std::optional<std::string> written;
    if (line.output) {
      written = WriteOutput(line, place, writePicture);
      // nullopt here means the picture already went to standard output, so no line is printed.
      if (!written) return 0;
    } else {
      app::TCaptureRequest request = CaptureRequestOf(line, place.shell);
      // The system's path limit is copied in, since CaptureRequestOf knows nothing of the place.
      request.maxPathBytes = place.maxPathBytes;
      written = app::RunCaptureRequest(request, place.desktop, place.shell, place.codePage);
      // No path from RunCaptureRequest is reported with AllTakenText as status 1.
      if (!written) {
        streams.err(Message(AllTakenText.Str()));
        return 1;
      }
    }
    // Success needs the path line to reach stdout as well; a failed write there is status 1.
    if (streams.out(*written + "\n")) return 0;
    streams.err(Message(StdoutFailedText.Str()));
    return 1;
  } catch (const std::exception& e) {
    streams.err(Message(e.what()));
    return 1;
  }
}

}  // namespace shot
