/*
 * Copies screen pixels into a gfx::TBitmap. ScreenPixelFormat reads the screen's depth and probes
 * the green mask to tell 5-5-5 from 5-6-5. SectionInfo describes a top-down DIB in the bitmap's
 * format. CopyFromDC blits the source into a DIB section owned by SectionDC, then copies its rows
 * into the bitmap. If the section or its device context cannot be made, the out-of-resources error
 * is raised.
 */
#include "platform/win32/ScreenCopy.h"

#include <cstring>

#include "gfx/Errors.h"

namespace win32 {
namespace {

// A BITMAPINFOHEADER followed by the three colour masks of a BI_BITFIELDS bitmap.
struct MaskedBitmapInfo {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

// The green mask of the screen's 16-bit layout: 0x07E0 for 5-6-5, 0x03E0 for 5-5-5.
DWORD ScreenGreenMask(HDC screen) {
  MaskedBitmapInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  HBITMAP probe = CreateCompatibleBitmap(screen, 1, 1);
  // Without a probe bitmap, the layout is assumed to be 5-6-5.
  if (probe == nullptr) return 0x07E0;
  // The first call fills the header, the second the masks.
  GetDIBits(screen, probe, 0, 1, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  if (info.header.biCompression == BI_BITFIELDS)
    GetDIBits(screen, probe, 0, 1, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(probe);
  // A 16-bit BI_RGB answer means 5-5-5 under the DIB rules, hence 0x03E0 when no masks came back.
  return info.header.biCompression == BI_BITFIELDS ? info.masks[1] : 0x03E0;
}

MaskedBitmapInfo SectionInfo(const gfx::TBitmap& bitmap) {
  MaskedBitmapInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = bitmap.Width();
  info.header.biHeight = -bitmap.Height();  // top-down: row y is the y-th from the top
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(gfx::BitsPerPixel(bitmap.PixelFormat()));
  info.header.biCompression = BI_RGB;
  // 16-bit formats need explicit masks, because with BI_RGB a 16-bit section would be read as
  // 5-5-5.
  if (bitmap.PixelFormat() == gfx::pf16bit) {
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800, info.masks[1] = 0x07E0, info.masks[2] = 0x001F;
  } else if (bitmap.PixelFormat() == gfx::pf15bit) {
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
  }
  return info;
}

[[noreturn]] void RaiseOutOfResources() {
  const std::string text = gfx::SystemErrorText(static_cast<int>(GetLastError()));
  // With no system text, the error keeps its default message.
  if (text.empty()) throw gfx::EOutOfResources();
  throw gfx::EOutOfResources(text);
}

// Owns a memory device context with a section selected into it.
class SectionDC {
 public:
  SectionDC(HDC compatibleWith, const MaskedBitmapInfo& info) {
    section_ = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits_,
                                nullptr, 0);
    // Nothing else has been made yet, so nothing needs freeing before the raise.
    if (section_ == nullptr) RaiseOutOfResources();
    dc_ = CreateCompatibleDC(compatibleWith);
    if (dc_ == nullptr) {
      DeleteObject(section_);
      RaiseOutOfResources();
    }
    // The previous object is kept so the destructor can select it back first; GDI cannot delete a
    // bitmap that is still selected into a DC.
    previous_ = SelectObject(dc_, section_);
  }
  ~SectionDC() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(section_);
  }
  SectionDC(const SectionDC&) = delete;
  SectionDC& operator=(const SectionDC&) = delete;

  HDC Handle() const { return dc_; }
  const std::uint8_t* Bits() const { return static_cast<const std::uint8_t*>(bits_); }

 private:
  HBITMAP section_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

}  // namespace

gfx::TPixelFormat ScreenPixelFormat() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  gfx::TPixelFormat format = gfx::pf32bit;
  // Any other depth, such as 32, or 8 and fewer with a palette, stays pf32bit.
  if (bits == 24)
    format = gfx::pf24bit;
  else if (bits == 16)
    format = ScreenGreenMask(screen) == 0x03E0 ? gfx::pf15bit : gfx::pf16bit;
  else if (bits == 15)
    format = gfx::pf15bit;
  ReleaseDC(nullptr, screen);
  return format;
}

bool CopyFromDC(HDC source, int originX, int originY, gfx::TBitmap& bitmap) {
  // An empty bitmap needs no copy and counts as success.
  if (bitmap.Empty()) return true;
  const MaskedBitmapInfo info = SectionInfo(bitmap);
  SectionDC section(source, info);
  if (!BitBlt(section.Handle(), 0, 0, bitmap.Width(), bitmap.Height(), source, originX, originY,
              SRCCOPY | CAPTUREBLT))
    return false;
  // GDI may batch drawing calls, so the flush makes the blit's pixels present in the section's
  // bits before they are read.
  GdiFlush();

  // The section's rows and the bitmap's rows are both padded to 4 bytes.
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Stride());
  // Both buffers share width, format and padding, so each row is one copy of Stride bytes.
  for (int y = 0; y < bitmap.Height(); ++y)
    std::memcpy(bitmap.ScanLine(y), section.Bits() + rowBytes * static_cast<std::size_t>(y), rowBytes);
  return true;
}

}  // namespace win32
