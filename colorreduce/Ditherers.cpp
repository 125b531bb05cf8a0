/*
 * Reduces pixels to palette indices one at a time and can spread each channel's error (wanted
 * minus matched) onto pixels not yet visited. The base engine only matches through its
 * TColorLookup and steps the column. Its NextRow reverses direction, so successive rows are walked
 * in opposite directions. Floyd-Steinberg keeps one error row per channel plus running registers.
 * The kernel ditherers keep a stack of rows per channel in TErrorRows and rotate it at each new
 * row. Callers feed pixels in walk order and call NextRow between rows.
 */
#include "colorreduce/Ditherers.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "gfx/Errors.h"

namespace colorreduce {

namespace {

// An input plus its rounded error can fall below 0 or rise above 255, so the sum is pinned to a
// byte.
std::uint8_t Clamp(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Zero-filled signed entries; a refused allocation is the platform's out-of-memory error.
std::vector<std::int32_t> ZeroedRow(int entries) {
  // A negative or huge count that exceeds the vector's maximum size, and a refused allocation,
  // both become EOutOfMemory.
  try {
    return std::vector<std::int32_t>(static_cast<std::size_t>(entries), 0);
  } catch (const std::bad_alloc&) {
    throw gfx::EOutOfMemory();
  } catch (const std::length_error&) {
    throw gfx::EOutOfMemory();
  }
}

// The kernels by their taps, {dx along the walk, dy rows down, weight}, one line per row.
constexpr TKernelTap kStuckiTaps[] = {
    {1, 0, 8}, {2, 0, 4},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
    {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}};
// Sierra reaches two columns each side but only one column each side two rows down.
constexpr TKernelTap kSierraTaps[] = {
    {1, 0, 5}, {2, 0, 3},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
    {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}};
constexpr TKernelTap kJaJuNiTaps[] = {
    {1, 0, 7}, {2, 0, 5},
    {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
    {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}};
constexpr TKernelTap kSteveArcheTaps[] = {
    {2, 0, 32},
    {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16},
    {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
    {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}};
constexpr TKernelTap kBurkesTaps[] = {
    {1, 0, 8}, {2, 0, 4},
    {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}};

// Each divisor equals the sum of its kernel's weights (42, 32, 48, 200, 32), so the whole error is
// handed on before rounding.
const TDiffusionKernel kStucki{42, kStuckiTaps};
const TDiffusionKernel kSierra{32, kSierraTaps};
const TDiffusionKernel kJaJuNi{48, kJaJuNiTaps};
const TDiffusionKernel kSteveArche{200, kSteveArcheTaps};
const TDiffusionKernel kBurkes{32, kBurkesTaps};

// Steve Arche's taps reach dy 3, which needs four rows. The rows array in
// TKernelDitherer::DitherPixel is sized by this.
constexpr int kMaxDepth = 4;  // the deepest kernel reaches three rows down

// Rows the kernel writes: the current one and every row its taps reach down to.
int DepthOf(const TDiffusionKernel& kernel) {
  // Burkes gives a depth of 2, Steve Arche gives 4, and the other kernels give 3.
  int depth = 1;
  for (const TKernelTap& t : kernel.taps) depth = std::max(depth, t.dy + 1);
  return depth;
}

// Spare entries the kernel needs beyond either edge of a row.
int MarginOf(const TDiffusionKernel& kernel) {
  // Steve Arche needs 3 spare entries and the others need 2.
  int margin = 0;
  for (const TKernelTap& t : kernel.taps) margin = std::max(margin, std::abs(t.dx));
  return margin;
}

}  // namespace

// ---- TDitherEngine ----

std::uint8_t TDitherEngine::DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                        std::uint8_t& matchedRed, std::uint8_t& matchedGreen,
                                        std::uint8_t& matchedBlue) {
  // The base spreads no error, so dkNearest is plain nearest-colour matching.
  const std::uint8_t index = matcher_.MatchColor(red, green, blue, matchedRed, matchedGreen, matchedBlue);
  StepColumn();
  return index;
}

void TDitherEngine::NextRow() {
  // The first column of the new row is 0 when walking right and width-1 when walking left.
  direction_ = -direction_;
  column_ = direction_ == 1 ? 0 : width_ - 1;
}

// ---- TErrorRows ----

TErrorRows::TErrorRows(int width, int depth, int margin)
    : width_(width), depth_(depth), margin_(margin), cursor_(margin) {
  // Channel c owns rows c*depth to c*depth+depth-1, and its row 0 is the current row. Each row
  // carries margin spare entries on both sides, so taps that reach past an edge write into spare
  // entries.
  rows_.reserve(static_cast<std::size_t>(3 * depth));
  for (int i = 0; i < 3 * depth; ++i) rows_.push_back(ZeroedRow(width + 2 * margin));
}

void TErrorRows::NextRow(int direction) {
  // The finished current row is zeroed and rotated to the back. At depth 3, [r0, r1, r2] becomes
  // [r1, r2, r0], so r1 is now current and a clean row sits at the bottom.
  for (int c = 0; c < 3; ++c) {
    auto first = rows_.begin() + c * depth_;
    std::fill(first->begin(), first->end(), 0);
    std::rotate(first, first + 1, first + depth_);  // moves the buffers, copies no entries
  }
  // With width 100 and margin 2, the cursor starts at 2 going right or at 101 going left, which is
  // the first real column either way.
  cursor_ = direction == 1 ? margin_ : width_ - 1 + margin_;
}

// ---- TFloydSteinbergDitherer ----

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int width, TColorLookup& matcher) : TDitherEngine(width, matcher) {
  // Each channel's row has one spare entry past each edge, so the flush after a row's last pixel
  // stays inside the row.
  for (auto& row : errors_) row = ZeroedRow(width + 2);
}

std::uint8_t TFloydSteinbergDitherer::DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                                  std::uint8_t& matchedRed, std::uint8_t& matchedGreen,
                                                  std::uint8_t& matchedBlue) {
  const std::uint8_t in[3] = {red, green, blue};
  std::int32_t wanted[3];
  // Errors are kept in sixteenths. The row entry and the 7/16 carried from the previous pixel are
  // summed, and +8 rounds before dividing by 16.
  for (int c = 0; c < 3; ++c) wanted[c] = Clamp(in[c] + (errors_[c][cursor_] + carry_[c] + 8) / 16);
  const std::uint8_t index =
      TDitherEngine::DitherPixel(static_cast<std::uint8_t>(wanted[0]), static_cast<std::uint8_t>(wanted[1]),
                                 static_cast<std::uint8_t>(wanted[2]), matchedRed, matchedGreen, matchedBlue);
  const std::uint8_t matched[3] = {matchedRed, matchedGreen, matchedBlue};
  for (int c = 0; c < 3; ++c) {
    const std::int32_t e = wanted[c] - matched[c];
    if (e != 0) {
      // For a non-zero error, the slot just read takes 3e plus what the two previous pixels left
      // in belowPrev_ (their 5 and 1 sixteenths). belowPrev_ and below_ pass this pixel's share
      // along, and carry_ holds 7e for the next pixel.
      errors_[c][cursor_] = belowPrev_[c] + 3 * e;
      belowPrev_[c] = below_[c] + 5 * e;
      below_[c] = e;
      carry_[c] = 7 * e;
    } else {
      carry_[c] = 0;
    }
  }
  cursor_ += direction_;
  return index;
}

void TFloydSteinbergDitherer::NextRow() {
  for (int c = 0; c < 3; ++c) {
    // After the row ends, belowPrev_ still holds a finished sum, which is written into the slot
    // past the last pixel. The registers are then cleared so nothing carries into the new row.
    errors_[c][cursor_] = belowPrev_[c];
    carry_[c] = below_[c] = belowPrev_[c] = 0;
  }
  TDitherEngine::NextRow();
  // The cursor restarts at a spare end entry: 0 going right, width+1 going left.
  cursor_ = direction_ == 1 ? 0 : width_ + 1;
}

// ---- TKernelDitherer and its kernels ----

TKernelDitherer::TKernelDitherer(int width, TColorLookup& matcher, const TDiffusionKernel& kernel)
    : TDitherEngine(width, matcher), kernel_(kernel), rows_(width, DepthOf(kernel), MarginOf(kernel)) {}

std::uint8_t TKernelDitherer::DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                          std::uint8_t& matchedRed, std::uint8_t& matchedGreen,
                                          std::uint8_t& matchedBlue) {
  const int divisor = kernel_.divisor;
  const std::uint8_t in[3] = {red, green, blue};
  std::uint8_t wanted[3];
  // The current row's sum is rounded by half the divisor. With Stucki, 84 gives (84 + 21) / 42 =
  // 2.
  for (int c = 0; c < 3; ++c) wanted[c] = Clamp(in[c] + (*rows_.At(c, 0) + divisor / 2) / divisor);
  const std::uint8_t index =
      TDitherEngine::DitherPixel(wanted[0], wanted[1], wanted[2], matchedRed, matchedGreen, matchedBlue);
  const std::uint8_t matched[3] = {matchedRed, matchedGreen, matchedBlue};
  for (int c = 0; c < 3; ++c) {
    const std::int32_t error = wanted[c] - matched[c];
    if (error == 0) continue;  // a zero error changes nothing
    // Pointers are taken at the cursor in each row. Each tap's dx is multiplied by direction_, so
    // the kernel mirrors when walking left. Burkes {1, 0, 8} with an error of 4 adds 32 one pixel
    // ahead, and that pixel reads +1 after dividing by 32.
    std::int32_t* rows[kMaxDepth];
    for (int r = 0; r < rows_.Depth(); ++r) rows[r] = rows_.At(c, r);
    for (const TKernelTap& t : kernel_.taps) rows[t.dy][t.dx * direction_] += t.weight * error;
  }
  rows_.Step(direction_);
  return index;
}

void TKernelDitherer::NextRow() {
  TDitherEngine::NextRow();
  rows_.NextRow(direction_);
}

// Stucki, Sierra and JaJuNi reach two columns each side and two rows down. Steve Arche and Burkes
// use TKernelDitherer directly.
TStuckiDitherer::TStuckiDitherer(int width, TColorLookup& matcher) : T5by3Ditherer(width, matcher, kStucki) {}
TSierraDitherer::TSierraDitherer(int width, TColorLookup& matcher) : T5by3Ditherer(width, matcher, kSierra) {}
TJaJuNiDitherer::TJaJuNiDitherer(int width, TColorLookup& matcher) : T5by3Ditherer(width, matcher, kJaJuNi) {}
TSteveArcheDitherer::TSteveArcheDitherer(int width, TColorLookup& matcher)
    : TKernelDitherer(width, matcher, kSteveArche) {}
TBurkesDitherer::TBurkesDitherer(int width, TColorLookup& matcher) : TKernelDitherer(width, matcher, kBurkes) {}

// ---- Choice by kind ----

std::unique_ptr<TDitherEngine> CreateDitherer(TDitherKind kind, int width, TColorLookup& matcher) {
  switch (kind) {
    case dkNearest: return std::make_unique<TDitherEngine>(width, matcher);
    case dkFloydSteinberg: return std::make_unique<TFloydSteinbergDitherer>(width, matcher);
    case dkStucki: return std::make_unique<TStuckiDitherer>(width, matcher);
    case dkSierra: return std::make_unique<TSierraDitherer>(width, matcher);
    case dkJaJuNi: return std::make_unique<TJaJuNiDitherer>(width, matcher);
    case dkSteveArche: return std::make_unique<TSteveArcheDitherer>(width, matcher);
    case dkBurkes: return std::make_unique<TBurkesDitherer>(width, matcher);
  }
  // A kind outside the listed cases, such as one cast from an integer, gets a null engine.
  return nullptr;
}

}  // namespace colorreduce
