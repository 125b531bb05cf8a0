// The BMP decoder of the system the tests run on here: the Windows user interface's own
// LoadImage, read back from the device-independent bitmap it builds.
#include "tests/support/Decoders.h"  // first: windows.h defines macros that gfx names use

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdexcept>

namespace testsupport {

RGBImage DecodeBMPWithSystemTool(const std::string& path) {
  const auto bitmap = static_cast<HBITMAP>(
      LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bitmap == nullptr) throw std::runtime_error("LoadImage refused " + path);
  DIBSECTION dib{};
  const bool described = GetObjectA(bitmap, sizeof dib, &dib) == sizeof dib;
  RGBImage out;
  if (described && dib.dsBmih.biBitCount == 24 && dib.dsBm.bmBits != nullptr) {
    out.width = dib.dsBm.bmWidth;
    out.height = dib.dsBm.bmHeight;
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    for (int y = 0; y < out.height; ++y) {
      const std::uint8_t* row = bits + std::size_t(bottomUp ? out.height - 1 - y : y) * dib.dsBm.bmWidthBytes;
      for (int x = 0; x < out.width; ++x) {
        out.pixels.push_back(row[3 * x + 2]);
        out.pixels.push_back(row[3 * x + 1]);
        out.pixels.push_back(row[3 * x]);
      }
    }
  }
  DeleteObject(bitmap);
  if (out.pixels.empty()) throw std::runtime_error("LoadImage gave no 24-bit picture for " + path);
  return out;
}

}  // namespace testsupport
