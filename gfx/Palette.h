#pragma once
// Palette objects: immutable lists of up to 256 entries, shared by handle.
// Deleting a handle only drops this holder's share, so the stock palette stays intact.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gfx/Types.h"

namespace gfx {

class TPaletteObject {
 public:
  TPaletteObject(std::span<const TPaletteEntry> entries, std::uint16_t version)
      : entries_(entries.begin(), entries.end()), version_(version) {}
  std::span<const TPaletteEntry> Entries() const { return entries_; }
  std::uint16_t Version() const { return version_; }

 private:
  std::vector<TPaletteEntry> entries_;
  std::uint16_t version_;
};

using HPALETTE = std::shared_ptr<const TPaletteObject>;

constexpr std::uint16_t PaletteVersion = 0x300;
constexpr std::uint8_t PaletteNoCollapse = 4;
constexpr std::uint32_t NoPaletteIndex = 0xFFFFFFFF;

// Null when entries is empty or holds more than 256 entries.
HPALETTE CreatePalette(std::span<const TPaletteEntry> entries, std::uint16_t version = PaletteVersion);
void DeletePalette(HPALETTE& palette);

// Number of entries (0 for a null palette).
std::uint32_t GetPaletteEntryCount(const HPALETTE& palette);
// Copies up to count entries from start into out; returns how many were copied.
std::uint32_t GetPaletteEntries(const HPALETTE& palette, std::uint32_t start, std::uint32_t count,
                                TPaletteEntry* out);
// Index of the entry nearest to colour (NearestEntry); NoPaletteIndex for a null or empty palette.
std::uint32_t GetNearestPaletteIndex(const HPALETTE& palette, TColor colour);

// The one nearest-colour search: the index of the entry at the smallest squared RGB distance,
// the lowest index on ties; 0 for no entries. Entries are anything with Red, Green and Blue
// (palette entries, colour-table quads).
template <class Entry>
std::size_t NearestEntry(std::span<const Entry> entries, int red, int green, int blue) {
  std::size_t best = 0;
  int bestDistance = 3 * 256 * 256;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int dr = entries[i].Red - red, dg = entries[i].Green - green, db = entries[i].Blue - blue;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;  // nothing can be nearer
    }
  }
  return best;
}

// The 20 standard system colours, one shared object.
HPALETTE StockDefaultPalette();
std::span<const TPaletteEntry, 20> SystemColors();

// A 256-entry general-purpose palette:
//   0..9     the first 10 system colours
//   10..225  the 6x6x6 colour cube, entry 10 + 36r + 6g + b = (51r, 51g, 51b)
//   226..245 20 grays, entry 226 + i = (12(i+1), 12(i+1), 12(i+1)) for i = 0..19 (12 to 240)
//   246..255 the last 10 system colours
HPALETTE CreateHalftonePalette();
std::span<const TPaletteEntry, 256> HalftoneEntries();

// The 6x6x6 colour cube: entry 36r + 6g + b = (51r, 51g, 51b), blue fastest, flags 0.
std::span<const TPaletteEntry, 216> ColorCubeEntries();

}  // namespace gfx
