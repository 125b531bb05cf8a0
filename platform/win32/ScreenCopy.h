#pragma once
// Copies from a device context into a TBitmap through a bitmap of the screen's depth.
#include "gfx/Bitmap.h"
#include "gfx/PixelFormat.h"

#include <windows.h>

namespace win32 {

// The format of a bitmap compatible with the screen: pf32bit, pf24bit, pf16bit (5-6-5) or
// pf15bit (5-5-5). A palette screen (8 bits or fewer) gives pf32bit: the copy then holds
// the colours the palette shows, not its indexes.
gfx::TPixelFormat ScreenPixelFormat();

// BitBlt SRCCOPY | CAPTUREBLT (layered windows included) of the bitmap's size from (originX, originY) of source into a
// device-independent section of the bitmap's format, then into the bitmap's rows.
// False when BitBlt fails. Raises the out-of-resources error when the system cannot make
// the section.
bool CopyFromDC(HDC source, int originX, int originY, gfx::TBitmap& bitmap);

}  // namespace win32
