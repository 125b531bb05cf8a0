/*
 * Drives one wlr-screencopy frame. The constructor requests the frame at once, and the listener
 * callbacks record the compositor's buffer offer, flags and outcome in FrameState. Advance acts on
 * that state each time the dispatch loop calls it. After the buffer offer, Copy takes a buffer of
 * that format from the slot's pool and asks the compositor to write into it. Once the frame is
 * ready, the picture goes to the callback a single time, guarded by done_.
 */
#include "platform/wayland/ScreenCopy.h"

#include <wayland-client.h>

#include <optional>

#include "app/ports/ScreenReadError.h"
#include "platform/wayland/ShmPool.h"
#include "wayland/wlr-screencopy-unstable-v1-client.h"

namespace wayland {

namespace {

// What the compositor said about one frame so far.
struct FrameState {
  // Set by the buffer event; Copy waits for it before asking for the copy.
  bool bufferOffered = false;
  std::uint32_t format = 0, width = 0, height = 0, stride = 0;
  // Only the y-invert bit is read from these flags.
  std::uint32_t flags = 0;
  bool ready = false, failed = false;
};

void OnBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width, std::uint32_t height,
              std::uint32_t stride) {
  auto* state = static_cast<FrameState*>(data);
  state->bufferOffered = true;
  state->format = format, state->width = width, state->height = height, state->stride = stride;
}
void OnFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) { static_cast<FrameState*>(data)->flags = flags; }
// The time arguments are ignored; only completion matters.
void OnReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
  static_cast<FrameState*>(data)->ready = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameState*>(data)->failed = true; }
// Positional initialisation: the order must follow the listener struct's members, which are
// buffer, flags, ready and failed.
const zwlr_screencopy_frame_v1_listener FrameListener = {OnBuffer, OnFlags, OnReady, OnFailed};

[[noreturn]] void ReadFailed() { throw app::EScreenReadError(app::ScreenReadFailedText); }

class ScreenCopy : public TOutputCopy {
 public:
  // The region is in the output's logical coordinates, and overlay_cursor 0 leaves the pointer
  // out.
  ScreenCopy(WaylandConnection& connection, const TOutput& output, const gfx::TRect& region, std::size_t slot,
             TPictureArrived arrived)
      : pool_(connection.CapturePool(slot)),
        arrived_(std::move(arrived)),
        frame_(zwlr_screencopy_manager_v1_capture_output_region(connection.ScreenCopyManager(), /*overlay_cursor=*/0,
                                                                output.output, region.Left, region.Top,
                                                                region.Width(), region.Height())) {
    // Copying is deleted and so no move is declared, so the address of state_ given to the
    // listener stays fixed for the object's life.
    zwlr_screencopy_frame_v1_add_listener(frame_, &FrameListener, &state_);
  }
  ~ScreenCopy() override { zwlr_screencopy_frame_v1_destroy(frame_); }
  ScreenCopy(const ScreenCopy&) = delete;
  ScreenCopy& operator=(const ScreenCopy&) = delete;

  bool Advance() override {
    if (done_) return true;
    // Failure is checked first, so a failed event raises even if a buffer offer also arrived.
    if (state_.failed) ReadFailed();
    // buffer_ is set once Copy has run, so the copy request is sent at most once.
    if (!buffer_ && state_.bufferOffered) Copy();
    if (!state_.ready) return false;
    // Row(0) is the first row in memory; with y-invert the picture reads it as the bottom row.
    arrived_(TShmPicture{buffer_->Row(0), static_cast<int>(state_.stride), *layout_, static_cast<int>(state_.width),
                         static_cast<int>(state_.height), (state_.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0});
    done_ = true;
    return true;
  }

 private:
  // A buffer in the offered format, for the compositor to write the rectangle into.
  void Copy() {
    layout_ = LayoutOf(state_.format);
    if (!layout_) ReadFailed();
    const std::uint64_t rowBytes = std::uint64_t{state_.width} * gfx::SourceBytesPerPixel(*layout_);
    // The stride must hold a whole row. Example: width 1920 with 4-byte pixels needs at least 7680
    // bytes.
    if (state_.stride < rowBytes) ReadFailed();
    buffer_.emplace(pool_.Buffer(state_.format, static_cast<int>(state_.width), static_cast<int>(state_.height),
                                 static_cast<int>(state_.stride)));
    // The answer comes later as a ready or failed event, which a later Advance sees.
    zwlr_screencopy_frame_v1_copy(frame_, buffer_->Buffer());
  }

  ShmPool& pool_;
  TPictureArrived arrived_;
  zwlr_screencopy_frame_v1* frame_;
  FrameState state_;
  std::optional<gfx::TSourceLayout> layout_;
  std::optional<ShmPool::TBuffer> buffer_;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<TOutputCopy> StartScreenCopy(WaylandConnection& connection, const TOutput& output,
                                             const gfx::TRect& region, std::size_t slot, TPictureArrived arrived) {
  return std::make_unique<ScreenCopy>(connection, output, region, slot, std::move(arrived));
}

}  // namespace wayland
