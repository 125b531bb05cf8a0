/*
 * Decides once per image how the writer lays out PNG samples, from the source pixel format, the
 * grayscale setting and whether an alpha mask was accepted.
 */
#include "png/PNGFormat.h"

namespace png {

int SourceBitsOf(gfx::TPixelFormat format) {
  switch (format) {
    case gfx::pf1bit: return 1;
    case gfx::pf4bit: return 4;
    case gfx::pf8bit: return 8;
    case gfx::pf15bit: return 15;
    case gfx::pf16bit: return 16;
    case gfx::pf24bit: return 24;
    case gfx::pf32bit: return 32;
    case gfx::pfDevice: return 24;
    case gfx::pfCustom: return 15;
  }
  return 24;
}

TPNGFormat DecideFormat(gfx::TPixelFormat pixelFormat, bool grayscale, bool maskAccepted) {
  TPNGFormat f;
  f.SourceBits = SourceBitsOf(pixelFormat);
  // 15- and 16-bit sources are expanded to 24-bit rows.
  f.PNGBits = (f.SourceBits == 15 || f.SourceBits == 16) ? 24 : f.SourceBits;
  const bool indexed = f.SourceBits <= 8;
  if (!grayscale) {
    // Palette output takes its depth from the source and ignores the mask, so it never carries
    // alpha.
    if (indexed) {
      f.BitDepth = f.SourceBits;
      f.ColourType = ctPalette;
      f.PixelBits = f.SourceBits;
    } else {
      f.BitDepth = 8;
      f.AlphaOut = maskAccepted;
      f.ColourType = maskAccepted ? ctRGBA : ctRGB;
      f.PixelBits = maskAccepted ? 32 : 24;
    }
    return f;
  }
  f.GrayOut = true;
  // Gray below 8 bits keeps the source depth and also ignores the mask. Example: pf16bit gray with
  // a mask gives ctGrayAlpha at depth 8 with 16 bits per pixel.
  if (f.SourceBits < 8) {
    f.BitDepth = f.SourceBits;
    f.ColourType = ctGray;
    f.PixelBits = f.SourceBits;
    return f;
  }
  f.PNGBits = 8;
  f.BitDepth = 8;
  f.AlphaOut = maskAccepted;
  f.ColourType = maskAccepted ? ctGrayAlpha : ctGray;
  f.PixelBits = maskAccepted ? 16 : 8;
  return f;
}

bool AcceptsMask(const gfx::TBitmap& source, const gfx::TBitmap* mask) {
  return mask != nullptr && mask != &source && !mask->Empty() && mask->Width() == source.Width() &&
         mask->Height() == source.Height() && mask->PixelFormat() == gfx::pf8bit;
}

}  // namespace png
