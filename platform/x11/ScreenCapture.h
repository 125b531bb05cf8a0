#pragma once
// Copies pixels of the root window (what the screen shows) into a TBitmap.
// The rectangle is read in horizontal bands through one small MIT-SHM segment that is
// kept between captures, so a full-screen capture never holds a second full-size copy
// of the picture; where MIT-SHM is missing (a remote server, or the extension turned
// off) each band comes through an ordinary GetImage request.
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/PixelFormat.h"
#include "gfx/PixelRows.h"
#include "gfx/Types.h"

namespace x11 {

// How the server stores the root window's pixels.
struct PixelLayout {
  int depth = 0;
  int bitsPerPixel = 0;
  int scanlinePad = 0;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  bool trueColor = false;
  bool lsbFirst = true;
};

PixelLayout ReadPixelLayout(const xcb_setup_t* setup, const xcb_screen_t* screen);

// The bitmap format a layout is captured into: pf24bit, the encoders' own, for every
// true-colour screen. A screen with a colour map (8-bit) raises an error that says so.
gfx::TPixelFormat BitmapFormatFor(const PixelLayout& layout);

// Converts one row of server pixels into the bitmap's 24-bit row: the screen's layout as
// one of gfx's source layouts where it is one (8-8-8, 5-6-5, 5-5-5), else channel by mask.
class RowCopy {
 public:
  explicit RowCopy(const PixelLayout& layout);  // raises as BitmapFormatFor does
  void operator()(const std::uint8_t* src, std::uint8_t* dst, int width) const;

 private:
  gfx::SourceRowToBGR24 fixed_ = nullptr;
  gfx::TMaskedLayout masked_;
};

// Bytes per row of an image of that width as the server sends it.
std::size_t ServerRowBytes(const PixelLayout& layout, int width);

class ScreenCapture {
 public:
  // bandBytes: the largest band the shared segment holds (at least one row is always allowed).
  ScreenCapture(xcb_connection_t* connection, const xcb_screen_t* screen, std::size_t bandBytes = DefaultBandBytes);
  ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  // Small enough that a band is still in the processor's cache when its rows are converted,
  // and its pages few; large enough that a 3840x2160 screen takes some thirty requests.
  static constexpr std::size_t DefaultBandBytes = 1u << 20;

  const PixelLayout& Layout() const { return layout_; }
  gfx::TPixelFormat BitmapFormat() const { return BitmapFormatFor(layout_); }

  // Copies the screen from (left, top) in root coordinates into the bitmap, which has the
  // size to capture and BitmapFormat(). Parts outside the screen are left as they are
  // (black in a new bitmap). A band the server does not give, through shared memory nor
  // through plain GetImage, raises app::EScreenReadError.
  void Copy(int left, int top, gfx::TBitmap& bitmap);

  // Whether captures go through MIT-SHM (false once it failed or is missing).
  bool UsesSharedMemory();
  // The size of the shared segment held between captures (0 when there is none).
  std::size_t SharedSegmentBytes() const;

 private:
  class SharedSegment;

  xcb_connection_t* connection_;
  const xcb_screen_t* screen_;
  PixelLayout layout_;
  std::size_t bandBytes_;
  int shmState_ = -1;  // -1 unknown, 0 unusable, 1 usable
  std::unique_ptr<SharedSegment> segment_;
};

}  // namespace x11
