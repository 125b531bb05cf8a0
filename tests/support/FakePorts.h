/*
 * Fakes of the desktop, window-view and shell ports for the capture logic's tests, each one
 * returning what the test put in its public fields and adding to recording fields what the logic
 * asked. FakeDesktop logs each operation's name in calls, except ScreenPixelFormat, and keeps a
 * live set of hotkey ids that refuses a second registration of the same id. Its CopyToBitmap
 * paints a fixed four-quadrant pattern and, when copyFailure is set, throws after painting only
 * the top half. FakeView's setters overwrite the same fields its getters read, and its error box
 * runs a test callback while it is open.
 */
#pragma once
// Plain fakes of the capture logic's ports: they hold what a test sets up and record
// what the logic asked of them, in order.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ports/RegionCopyDesktop.h"
#include "app/ports/ScreenReadError.h"
#include "app/ports/ErrorBox.h"
#include "app/ports/MainWindowView.h"
#include "app/ports/Shell.h"
#include "tests/support/Platform.h"

namespace testsupport {

// The hotkey table is liveRegistrations, while registerCalls and unregisterCalls keep every
// attempt, refused ones included.
class FakeDesktop : public app::TRegionCopyDesktop {
 public:
  struct Registration {
    int id;
    unsigned modifiers;
    std::uint8_t key;
    friend bool operator==(const Registration&, const Registration&) = default;
  };
  struct Copy {
    app::TCaptureRegion region;
    int width, height;
    gfx::TPixelFormat format;
  };

  // Set up by the test.
  app::WindowHandle activeWindow = app::NoWindow;
  app::WindowHandle foregroundWindow = app::NoWindow;
  app::WindowHandle desktopWindow = 1;
  // Where each window's surfaces lie on the screen (Desktop uses windowRects).
  std::map<app::WindowHandle, gfx::TRect> windowRects;
  std::map<app::WindowHandle, gfx::TRect> clientRects;
  std::map<app::WindowHandle, std::string> titles;
  gfx::TPixelFormat screenFormat = gfx::pf32bit;
  bool refuseRegistrations = false;
  // When set, CopyToBitmap paints half the bitmap and then fails with this message, as a
  // screen that could not be read whole.
  std::optional<std::string> copyFailure;

  // Recorded.
  std::vector<std::string> calls;  // names of the operations, in order
  std::vector<Registration> registerCalls;
  std::vector<int> unregisterCalls;
  std::set<int> liveRegistrations;  // what the desktop holds now
  std::vector<Copy> copies;
  int beeps = 0;

  // The attempt is recorded before the refusal check, so registering id 1 twice leaves two entries
  // in registerCalls, one live id and a false result for the second call.
  bool RegisterHotKey(int id, unsigned modifiers, std::uint8_t key) override {
    calls.push_back("RegisterHotKey");
    registerCalls.push_back({id, modifiers, key});
    if (refuseRegistrations || liveRegistrations.count(id)) return false;
    liveRegistrations.insert(id);
    return true;
  }
  bool UnregisterHotKey(int id) override {
    calls.push_back("UnregisterHotKey");
    unregisterCalls.push_back(id);
    // Only an id that was live gives true; an unknown id is still recorded.
    return liveRegistrations.erase(id) > 0;
  }
  app::WindowHandle GetActiveWindow() override { calls.push_back("GetActiveWindow"); return activeWindow; }
  app::WindowHandle GetForegroundWindow() override {
    calls.push_back("GetForegroundWindow");
    return foregroundWindow;
  }
  app::WindowHandle GetDesktopWindow() override { calls.push_back("GetDesktopWindow"); return desktopWindow; }
  app::TCaptureRegion CaptureRegion(app::WindowHandle window, app::TSurface surface) override {
    calls.push_back("CaptureRegion");
    // The maps are read with operator[], so a window the test never set gets an empty rect, which
    // is also added to the map; the Client surface takes clientRects and any other surface takes
    // windowRects.
    return {window, surface, surface == app::TSurface::Client ? clientRects[window] : windowRects[window]};
  }
  gfx::TPixelFormat ScreenPixelFormat() override { return screenFormat; }
  // Paints four solid quadrants (reddish left, bluish right, darker top) at the screen's
  // depth, so a red/blue swap or a flipped row order shows in any encoder's output.
  void CopyToBitmap(const app::TCaptureRegion& region, gfx::TBitmap& bitmap) override {
    calls.push_back("CopyToBitmap");
    // The size and format are recorded before painting, even for an empty bitmap.
    copies.push_back({region, bitmap.Width(), bitmap.Height(), bitmap.PixelFormat()});
    if (bitmap.Empty()) return;
    // With copyFailure set, a bitmap 5 rows high gets rows 0 and 1 painted, and rows 2 to 4 keep
    // whatever they held.
    const int paintedRows = copyFailure ? bitmap.Height() / 2 : bitmap.Height();
    for (int y = 0; y < paintedRows; ++y) {
      std::uint8_t* row = bitmap.ScanLine(y);
      for (int x = 0; x < bitmap.Width(); ++x) {
        // Rounding up puts the middle column or row of an odd size in the left or top half: with
        // width 5, columns 0 to 2 are left.
        const bool left = x < (bitmap.Width() + 1) / 2, top = y < (bitmap.Height() + 1) / 2;
        PutPixel(row, x, bitmap.PixelFormat(), left ? 200 : 32, top ? 64 : 176, left ? 24 : 224);
      }
    }
    // The throw comes after the painting, so a test can see the partly painted bitmap that the
    // logic is left with.
    if (copyFailure) throw app::EScreenReadError(*copyFailure);
  }
  // Pixels are stored blue, green, red; at 32 bits the fourth byte is left untouched. At 16 bits
  // (5-6-5) the colour r=200, g=64, b=24 packs to 25<<11 | 16<<5 | 3 = 0xCA03, stored low byte
  // first as 0x03, 0xCA.
  static void PutPixel(std::uint8_t* row, int x, gfx::TPixelFormat format, int r, int g, int b) {
    switch (format) {
      case gfx::pfDevice:
      case gfx::pf32bit:
        row[4 * x] = std::uint8_t(b), row[4 * x + 1] = std::uint8_t(g), row[4 * x + 2] = std::uint8_t(r);
        break;
      case gfx::pf24bit:
        row[3 * x] = std::uint8_t(b), row[3 * x + 1] = std::uint8_t(g), row[3 * x + 2] = std::uint8_t(r);
        break;
      case gfx::pf16bit:
      case gfx::pf15bit: {
        const unsigned v = format == gfx::pf16bit ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                                  : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        row[2 * x] = std::uint8_t(v), row[2 * x + 1] = std::uint8_t(v >> 8);
        break;
      }
      default:
        break;  // no screen runs at an indexed depth here
    }
  }
  std::string GetWindowText(app::WindowHandle window) override {
    calls.push_back("GetWindowText");
    // An unset window's title is an empty string.
    return titles[window];
  }
  void MessageBeep() override {
    calls.push_back("MessageBeep");
    ++beeps;
  }
};

// Each getter returns its field, so a test can read back what the logic set, and can set a field
// to stand for what a user typed or chose.
class FakeView : public app::IMainWindowView, public app::IErrorBox {
 public:
  // The controls, with the window's initial state.
  bool ctrl = true, shift = true, alt = false, win = false;
  std::string hot = "W";
  std::string dir;
  app::CaptureArea area = app::caActiveWindow;
  app::SaveMethod save = app::smDesktop;
  app::OutputFormat format = app::ofBMP;

  int minimizeCount = 0;
  struct ErrorBox {
    std::string caption, message;
  };
  std::vector<ErrorBox> errorBoxes;
  // Runs while the error box is open, as its event loop would run queued events.
  std::function<void()> whileErrorBoxOpen;

  bool chkCtrl() const override { return ctrl; }
  bool chkShift() const override { return shift; }
  bool chkAlt() const override { return alt; }
  bool chkWin() const override { return win; }
  std::string edtHot() const override { return hot; }
  std::string edtDir() const override { return dir; }
  void SetEdtDir(const std::string& text) override { dir = text; }
  app::CaptureArea radioArea() const override { return area; }
  app::SaveMethod radioSave() const override { return save; }
  app::OutputFormat radioFormat() const override { return format; }
  void SetHotkeyControls(const app::THotkeyControls& c) override {
    ctrl = c.ctrl, shift = c.shift, alt = c.alt, win = c.win, hot = c.key;
  }
  void SetRadioArea(app::CaptureArea a) override { area = a; }
  void SetRadioSave(app::SaveMethod s) override { save = s; }
  void SetRadioFormat(app::OutputFormat f) override { format = f; }
  void Minimize() override { ++minimizeCount; }
  std::vector<app::THotkeyOutcome> hotkeyOutcomes;
  void ShowHotkeyOutcome(const app::THotkeyOutcome& outcome) override { hotkeyOutcomes.push_back(outcome); }
  // The box is recorded before the callback runs, so the callback already finds it in errorBoxes;
  // the callback runs inside this call, before ShowErrorBox returns.
  void ShowErrorBox(const std::string& caption, const std::string& message) override {
    errorBoxes.push_back({caption, message});
    if (whileErrorBoxOpen) whileErrorBoxOpen();
  }
};

class FakeShell : public app::IShell {
 public:
  std::map<int, std::string> specialFolders;
  std::string programFileName = Native("/opt/vantora/bin/vantora");
  std::optional<std::string> browseAnswer;

  std::vector<int> specialFolderCalls;
  std::vector<std::string> opened;
  std::vector<std::string> browseTitles;
  std::vector<std::string> preparedFolders;

  std::string SpecialFolderPath(int csidl) override {
    specialFolderCalls.push_back(csidl);
    // A csidl with no entry gives an empty path and is added to the map.
    return specialFolders[csidl];
  }
  std::string ProgramFileName() override { return programFileName; }
  void PrepareCaptureFolder(const std::string& folder) override { preparedFolders.push_back(folder); }
  void ShellOpen(const std::string& path) override { opened.push_back(path); }
  std::optional<std::string> BrowseForFolder(const std::string& title) override {
    browseTitles.push_back(title);
    // Nothing is returned unless the test set browseAnswer.
    return browseAnswer;
  }
};

}  // namespace testsupport
