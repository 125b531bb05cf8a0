#include "platform/wayland/ScreenCopy.h"

#include <wayland-client.h>

#include <cstring>

#include "app/ports/ScreenReadError.h"
#include "platform/wayland/ImageCopyCapture.h"
#include "platform/wayland/ShmPool.h"
#include "wayland/wlr-screencopy-unstable-v1-client.h"

namespace wayland {

namespace {

// What the compositor said about one frame so far.
struct FrameState {
  bool bufferOffered = false;
  std::uint32_t format = 0, width = 0, height = 0, stride = 0;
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
void OnReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {
  static_cast<FrameState*>(data)->ready = true;
}
void OnFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameState*>(data)->failed = true; }
const zwlr_screencopy_frame_v1_listener FrameListener = {OnBuffer, OnFlags, OnReady, OnFailed};

// The frame object, destroyed on every way out.
struct Frame {
  zwlr_screencopy_frame_v1* frame;
  ~Frame() { zwlr_screencopy_frame_v1_destroy(frame); }
};

[[noreturn]] void ReadFailed() { throw app::EScreenReadError(app::ScreenReadFailedText); }

// wlr-screencopy copies the rectangle itself, in the output's buffer pixels.
std::unique_ptr<gfx::TBitmap> CopyThroughScreenCopy(WaylandConnection& connection, const TOutput& output,
                                                    const gfx::TRect& region) {
  FrameState state;
  const Frame frame{zwlr_screencopy_manager_v1_capture_output_region(
      connection.ScreenCopyManager(), /*overlay_cursor=*/0, output.output, region.Left, region.Top, region.Width(),
      region.Height())};
  zwlr_screencopy_frame_v1_add_listener(frame.frame, &FrameListener, &state);

  // The compositor first offers a buffer of its choice; we hand it one in that format.
  while (!state.bufferOffered && !state.failed) connection.Dispatch();
  if (state.failed) ReadFailed();
  const std::optional<TShmLayout> layout = LayoutOf(state.format);
  if (!layout) ReadFailed();
  const int width = static_cast<int>(state.width), height = static_cast<int>(state.height);
  const std::uint64_t rowBytes = std::uint64_t{state.width} * BytesPerPixel(*layout);
  if (state.stride < rowBytes) ReadFailed();
  const ShmPool::TBuffer buffer = connection.CapturePool().Buffer(state.format, width, height, static_cast<int>(state.stride));
  zwlr_screencopy_frame_v1_copy(frame.frame, buffer.Buffer());
  while (!state.ready && !state.failed) connection.Dispatch();
  if (state.failed) ReadFailed();

  auto bitmap = std::make_unique<gfx::TBitmap>();
  bitmap->SetPixelFormat(PictureFormat(*layout));
  bitmap->SetSize(width, height);
  CopyRows(buffer.Row(0), static_cast<int>(state.stride), *layout,
           (state.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0, *bitmap);
  return bitmap;
}

}  // namespace

std::optional<TShmLayout> LayoutOf(std::uint32_t shmFormat) {
  switch (shmFormat) {
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XRGB8888: return TShmLayout{gfx::pf32bit, false};
    case WL_SHM_FORMAT_ABGR8888:
    case WL_SHM_FORMAT_XBGR8888: return TShmLayout{gfx::pf32bit, true};
    case WL_SHM_FORMAT_RGB565: return TShmLayout{gfx::pf16bit, false};
    case WL_SHM_FORMAT_ARGB1555:
    case WL_SHM_FORMAT_XRGB1555: return TShmLayout{gfx::pf15bit, false};
    default: return std::nullopt;
  }
}

void CopyRows(const std::uint8_t* pixels, int stride, const TShmLayout& layout, bool yInvert, gfx::TBitmap& bitmap) {
  const int width = bitmap.Width(), height = bitmap.Height();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * BytesPerPixel(layout);
  const bool to24 = bitmap.PixelFormat() == gfx::pf24bit && layout.format == gfx::pf32bit;
  // Where blue and red lie in the buffer's pixel.
  const int blue = layout.swapRedBlue ? 2 : 0, red = layout.swapRedBlue ? 0 : 2;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = pixels + static_cast<std::size_t>(yInvert ? height - 1 - y : y) * stride;
    std::uint8_t* to = bitmap.ScanLine(y);
    if (to24) {
      for (int x = 0; x < width; ++x, from += 4, to += 3) to[0] = from[blue], to[1] = from[1], to[2] = from[red];
    } else if (!layout.swapRedBlue) {
      std::memcpy(to, from, rowBytes);
    } else {
      for (int x = 0; x < width; ++x, from += 4, to += 4) to[0] = from[2], to[1] = from[1], to[2] = from[0], to[3] = from[3];
    }
  }
}

std::unique_ptr<gfx::TBitmap> CopyOutputRegion(WaylandConnection& connection, const TOutput& output,
                                               const gfx::TRect& region) {
  switch (connection.CopyProtocol()) {
    case TCopyProtocol::ImageCopyCapture: return CopyOutputImageRegion(connection, output, region);
    case TCopyProtocol::ScreenCopy: return CopyThroughScreenCopy(connection, output, region);
    case TCopyProtocol::None: break;
  }
  ReadFailed();
}

}  // namespace wayland
