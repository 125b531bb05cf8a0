#include "platform/wayland/ImageCopyCapture.h"

#include <wayland-client.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/ports/ScreenReadError.h"
#include "platform/wayland/ScreenCopy.h"
#include "platform/wayland/ShmPool.h"
#include "wayland/ext-image-capture-source-v1-client.h"
#include "wayland/ext-image-copy-capture-v1-client.h"

namespace wayland {

namespace {

[[noreturn]] void ReadFailed() { throw app::EScreenReadError(app::ScreenReadFailedText); }

// What the session said: its buffer constraints (the last complete batch) and whether it ended.
struct SessionState {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> shmFormats;
  bool batchOpen = false;  // constraints arrived since the last done: a new batch replaces the old
  bool done = false, stopped = false;

  void Constraint() {
    if (!batchOpen) shmFormats.clear();
    batchOpen = true;
  }
};

void OnBufferSize(void* data, ext_image_copy_capture_session_v1*, std::uint32_t width, std::uint32_t height) {
  auto* state = static_cast<SessionState*>(data);
  state->Constraint();
  state->width = width, state->height = height;
}
void OnShmFormat(void* data, ext_image_copy_capture_session_v1*, std::uint32_t format) {
  auto* state = static_cast<SessionState*>(data);
  state->Constraint();
  state->shmFormats.push_back(format);
}
void OnDmabufDevice(void*, ext_image_copy_capture_session_v1*, wl_array*) {}
void OnDmabufFormat(void*, ext_image_copy_capture_session_v1*, std::uint32_t, wl_array*) {}
void OnSessionDone(void* data, ext_image_copy_capture_session_v1*) {
  auto* state = static_cast<SessionState*>(data);
  state->batchOpen = false;
  state->done = true;
}
void OnStopped(void* data, ext_image_copy_capture_session_v1*) { static_cast<SessionState*>(data)->stopped = true; }
const ext_image_copy_capture_session_v1_listener SessionListener = {OnBufferSize,   OnShmFormat, OnDmabufDevice,
                                                                    OnDmabufFormat, OnSessionDone, OnStopped};

struct FrameState {
  std::uint32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
  bool ready = false, failed = false;
  std::uint32_t reason = EXT_IMAGE_COPY_CAPTURE_FRAME_V1_FAILURE_REASON_UNKNOWN;
};

void OnTransform(void* data, ext_image_copy_capture_frame_v1*, std::uint32_t transform) {
  static_cast<FrameState*>(data)->transform = transform;
}
void OnDamage(void*, ext_image_copy_capture_frame_v1*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void OnPresentationTime(void*, ext_image_copy_capture_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnReady(void* data, ext_image_copy_capture_frame_v1*) { static_cast<FrameState*>(data)->ready = true; }
void OnFailed(void* data, ext_image_copy_capture_frame_v1*, std::uint32_t reason) {
  auto* state = static_cast<FrameState*>(data);
  state->failed = true;
  state->reason = reason;
}
const ext_image_copy_capture_frame_v1_listener FrameListener = {OnTransform, OnDamage, OnPresentationTime, OnReady,
                                                                OnFailed};

// A protocol object destroyed on every way out.
template <typename T, void (*Destroy)(T*)>
struct Owned {
  T* object;
  explicit Owned(T* o) : object(o) {}
  ~Owned() { Destroy(object); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// The readable format among those offered: 32-bit ones first (no conversion), then the first offered.
std::optional<std::uint32_t> ChooseFormat(const std::vector<std::uint32_t>& offered) {
  std::optional<std::uint32_t> chosen;
  for (const std::uint32_t format : offered) {
    const std::optional<TShmLayout> layout = LayoutOf(format);
    if (!layout) continue;
    if (!chosen || (layout->format == gfx::pf32bit && LayoutOf(*chosen)->format != gfx::pf32bit)) chosen = format;
  }
  return chosen;
}

// One edge of the rectangle in buffer pixels: the buffer spans the output's logical
// extent, at whatever scale (integer or fractional) the compositor renders it.
int ToBuffer(int logical, int logicalExtent, std::uint32_t bufferExtent) {
  const std::int64_t scaled =
      (std::int64_t{logical} * bufferExtent * 2 + logicalExtent) / (std::int64_t{logicalExtent} * 2);
  return static_cast<int>(std::clamp<std::int64_t>(scaled, 0, bufferExtent));
}

// One attempt: the picture, or null when the frame failed because the buffer no longer
// matched the session's constraints (the output changed meanwhile: worth another try).
std::unique_ptr<gfx::TBitmap> TryCopy(WaylandConnection& connection, const TOutput& output, const gfx::TRect& region) {
  // A fresh session for every copy: a session's later frames may wait for the screen to
  // change, only its first is taken at once.
  const Owned<ext_image_capture_source_v1, ext_image_capture_source_v1_destroy> source{
      ext_output_image_capture_source_manager_v1_create_source(connection.OutputSourceManager(), output.output)};
  const Owned<ext_image_copy_capture_session_v1, ext_image_copy_capture_session_v1_destroy> session{
      ext_image_copy_capture_manager_v1_create_session(connection.ImageCopyCaptureManager(), source.object,
                                                       /*options: no pointer painted*/ 0)};
  SessionState constraints;
  ext_image_copy_capture_session_v1_add_listener(session.object, &SessionListener, &constraints);
  while (!constraints.done && !constraints.stopped) connection.Dispatch();
  if (constraints.stopped) ReadFailed();

  const std::optional<std::uint32_t> format = ChooseFormat(constraints.shmFormats);
  if (!format) ReadFailed();
  const TShmLayout layout = *LayoutOf(*format);
  if (constraints.width == 0 || constraints.height == 0 ||
      constraints.width > static_cast<std::uint32_t>(INT_MAX / BytesPerPixel(layout)) || constraints.height > INT_MAX)
    ReadFailed();
  const int width = static_cast<int>(constraints.width), height = static_cast<int>(constraints.height);
  const int stride = width * BytesPerPixel(layout);
  const ShmPool::TBuffer buffer = connection.CapturePool().Buffer(*format, width, height, stride);

  const Owned<ext_image_copy_capture_frame_v1, ext_image_copy_capture_frame_v1_destroy> frame{
      ext_image_copy_capture_session_v1_create_frame(session.object)};
  FrameState state;
  ext_image_copy_capture_frame_v1_add_listener(frame.object, &FrameListener, &state);
  ext_image_copy_capture_frame_v1_attach_buffer(frame.object, buffer.Buffer());
  // The pool's memory holds an older picture: the whole buffer is to be written.
  ext_image_copy_capture_frame_v1_damage_buffer(frame.object, 0, 0, width, height);
  ext_image_copy_capture_frame_v1_capture(frame.object);
  while (!state.ready && !state.failed && !constraints.stopped) connection.Dispatch();
  if (state.failed && state.reason == EXT_IMAGE_COPY_CAPTURE_FRAME_V1_FAILURE_REASON_BUFFER_CONSTRAINTS) return nullptr;
  if (!state.ready) ReadFailed();
  // A rotated or mirrored output's buffer would need turning upright first; we read only
  // buffers as the screen shows them.
  if (state.transform != WL_OUTPUT_TRANSFORM_NORMAL) ReadFailed();

  // The rectangle in the buffer's pixels.
  const gfx::TRect logical = output.Logical();
  if (logical.Width() <= 0 || logical.Height() <= 0) ReadFailed();
  const int left = ToBuffer(region.Left, logical.Width(), constraints.width);
  const int right = ToBuffer(region.Right, logical.Width(), constraints.width);
  const int top = ToBuffer(region.Top, logical.Height(), constraints.height);
  const int bottom = ToBuffer(region.Bottom, logical.Height(), constraints.height);
  if (right <= left || bottom <= top) ReadFailed();

  auto bitmap = std::make_unique<gfx::TBitmap>();
  bitmap->SetPixelFormat(PictureFormat(layout));
  bitmap->SetSize(right - left, bottom - top);
  CopyRows(buffer.Row(top) + static_cast<std::size_t>(left) * BytesPerPixel(layout), stride, layout,
           /*yInvert=*/false, *bitmap);
  return bitmap;
}

}  // namespace

std::unique_ptr<gfx::TBitmap> CopyOutputImageRegion(WaylandConnection& connection, const TOutput& output,
                                                    const gfx::TRect& region) {
  // The protocol asks a client whose buffer no longer fits to make a new one and try again;
  // a second misfit in a row fails the press (any other failure fails it at once).
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (std::unique_ptr<gfx::TBitmap> bitmap = TryCopy(connection, output, region)) return bitmap;
  }
  ReadFailed();
}

}  // namespace wayland
