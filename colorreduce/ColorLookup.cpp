/*
 * Maps one RGB colour to a palette index and the colour stored at that index, by four means: a
 * colour cube stepped by 51, gray levels, black or white, and a nearest-entry search of any
 * palette through gfx. The Netscape palette built here is made from the cube entries that gfx
 * supplies.
 */
#include "colorreduce/ColorLookup.h"

#include <algorithm>

#include "gfx/Gray.h"

namespace colorreduce {

std::uint8_t TNetscapeColorLookup::MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                              std::uint8_t& matchedRed, std::uint8_t& matchedGreen,
                                              std::uint8_t& matchedBlue) {
  // Each channel's level becomes a step of 51 in the colour and a base-6 digit in the index.
  // Levels 1, 2, 3 give the colour (51, 102, 153) and the index 36 + 12 + 3 = 51.
  const unsigned r = Level(red), g = Level(green), b = Level(blue);
  matchedRed = static_cast<std::uint8_t>(51 * r);
  matchedGreen = static_cast<std::uint8_t>(51 * g);
  matchedBlue = static_cast<std::uint8_t>(51 * b);
  return static_cast<std::uint8_t>(36 * r + 6 * g + b);
}

std::uint8_t TGrayScaleLookup::MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                          std::uint8_t& matchedRed, std::uint8_t& matchedGreen,
                                          std::uint8_t& matchedBlue) {
  // The gray level is the index and also all three matched channels.
  const std::uint8_t i = gfx::GrayLevel(red, green, blue);
  matchedRed = matchedGreen = matchedBlue = i;
  return i;
}

std::uint8_t TMonochromeLookup::MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                           std::uint8_t& matchedRed, std::uint8_t& matchedGreen,
                                           std::uint8_t& matchedBlue) {
  // Only a weight strictly above the threshold counts as white (index 1). A weight at or below it
  // is black (index 0).
  const bool white = gfx::GrayWeight(red, green, blue) > 32512;
  matchedRed = matchedGreen = matchedBlue = white ? 255 : 0;
  return white ? 1 : 0;
}

TSlowColorLookup::TSlowColorLookup(const gfx::HPALETTE& palette) : TColorLookup(0), palette_(palette) {
  // At most 256 entries are read. ColorCount then becomes the count GetPaletteEntries actually
  // returned, and entries_ shrinks to match, so an empty palette leaves ColorCount at 0 with no
  // entries.
  const std::uint32_t count = std::min<std::uint32_t>(gfx::GetPaletteEntryCount(palette_), 256);
  ColorCount = static_cast<int>(count);
  if (count > 0) {
    entries_.resize(count);
    ColorCount = static_cast<int>(gfx::GetPaletteEntries(palette_, 0, count, entries_.data()));
    entries_.resize(static_cast<std::size_t>(ColorCount));
  }
}

std::uint8_t TSlowColorLookup::MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                          std::uint8_t& matchedRed, std::uint8_t& matchedGreen,
                                          std::uint8_t& matchedBlue) {
  const auto index = static_cast<std::uint8_t>(gfx::GetNearestPaletteIndex(palette_, gfx::RGBColor(red, green, blue)));
  // An index beyond the copied entries leaves the matched outputs as the caller passed them in.
  if (index < entries_.size()) {
    matchedRed = entries_[index].Red;
    matchedGreen = entries_[index].Green;
    matchedBlue = entries_[index].Blue;
  }
  return index;
}

std::vector<gfx::TPaletteEntry> NetscapeEntries() {
  const auto cube = gfx::ColorCubeEntries();
  return {cube.begin(), cube.end()};
}

gfx::HPALETTE MakeNetscapePalette() { return gfx::CreatePalette(NetscapeEntries(), gfx::PaletteVersion); }

}  // namespace colorreduce
