/*
 * Builds the fixed colour tables once: 20 system colours, a 216-colour cube, and a 256-entry
 * halftone made from both plus a gray ramp. The handle functions wrap them in shared, immutable
 * TPaletteObject instances. The stock palette is a function-local static, so every caller shares
 * one object.
 */
#include "gfx/Palette.h"

#include <algorithm>
#include <array>

namespace gfx {

namespace {

constexpr std::array<TPaletteEntry, 20> kSystemColors = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

constexpr std::array<TPaletteEntry, 216> MakeCube() {
  std::array<TPaletteEntry, 216> e{};
  int k = 0;
  // Blue varies fastest, so k = 36r + 6g + b. Steps of 51 give each channel the six levels 0, 51,
  // 102, 153, 204 and 255.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        e[k++] = {static_cast<std::uint8_t>(51 * r), static_cast<std::uint8_t>(51 * g),
                  static_cast<std::uint8_t>(51 * b), 0};
  return e;
}

constexpr std::array<TPaletteEntry, 216> kCube = MakeCube();

std::array<TPaletteEntry, 256> MakeHalftone() {
  std::array<TPaletteEntry, 256> e{};
  // Entries go in the order 10 system colours, 216 cube entries, 20 grays, then 10 system colours,
  // so k ends at exactly 256.
  for (int i = 0; i < 10; ++i) e[i] = kSystemColors[i];
  int k = 10;
  for (const TPaletteEntry& c : kCube) e[k++] = c;
  for (int i = 0; i < 20; ++i) {
    // Gray i = 0 gives 12 and i = 19 gives 240, so neither black nor white is repeated from the
    // system colours.
    const auto v = static_cast<std::uint8_t>(12 * (i + 1));
    e[k++] = {v, v, v, 0};
  }
  for (int i = 10; i < 20; ++i) e[k++] = kSystemColors[i];
  return e;
}

const std::array<TPaletteEntry, 256> kHalftone = MakeHalftone();

}  // namespace

HPALETTE CreatePalette(std::span<const TPaletteEntry> entries, std::uint16_t version) {
  // Returns null rather than an empty or oversized palette, so every non-null handle holds 1 to
  // 256 entries.
  if (entries.empty() || entries.size() > 256) return nullptr;
  return std::make_shared<const TPaletteObject>(entries, version);
}

void DeletePalette(HPALETTE& palette) { palette.reset(); }

std::uint32_t GetPaletteEntryCount(const HPALETTE& palette) {
  return palette ? static_cast<std::uint32_t>(palette->Entries().size()) : 0;
}

std::uint32_t GetPaletteEntries(const HPALETTE& palette, std::uint32_t start, std::uint32_t count,
                                TPaletteEntry* out) {
  const std::uint32_t n = GetPaletteEntryCount(palette);
  // This check also covers a null palette, whose count is 0, before Entries is reached through the
  // pointer.
  if (start >= n) return 0;
  // n - start cannot underflow after the check above. For example, n = 20, start = 15 and count =
  // 10 copy 5 entries.
  const std::uint32_t copied = std::min(count, n - start);
  const auto entries = palette->Entries();
  for (std::uint32_t i = 0; i < copied; ++i) out[i] = entries[start + i];
  return copied;
}

std::uint32_t GetNearestPaletteIndex(const HPALETTE& palette, TColor colour) {
  // Checked first because NearestEntry returns 0 for no entries, which would look like a real
  // index.
  if (GetPaletteEntryCount(palette) == 0) return NoPaletteIndex;
  return static_cast<std::uint32_t>(NearestEntry(palette->Entries(), RedOf(colour), GreenOf(colour), BlueOf(colour)));
}

HPALETTE StockDefaultPalette() {
  // Built on the first call and kept for the life of the program.
  static const HPALETTE stock = CreatePalette(kSystemColors);
  return stock;
}

std::span<const TPaletteEntry, 20> SystemColors() { return kSystemColors; }

HPALETTE CreateHalftonePalette() { return CreatePalette(kHalftone); }

std::span<const TPaletteEntry, 256> HalftoneEntries() { return kHalftone; }

std::span<const TPaletteEntry, 216> ColorCubeEntries() { return kCube; }

}  // namespace gfx
