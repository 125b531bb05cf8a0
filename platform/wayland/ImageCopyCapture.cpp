#include "platform/wayland/ImageCopyCapture.h"

#include <wayland-client.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/ports/ScreenReadError.h"
#include "platform/wayland/ShmPicture.h"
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
template <auto Destroy>
struct Destroyer {
  template <typename T>
  void operator()(T* object) const { Destroy(object); }
};
template <typename T, auto Destroy>
using Owned = std::unique_ptr<T, Destroyer<Destroy>>;

// The readable format among those offered: 32-bit ones first (the fewest bytes to read
// per pixel of detail kept), then the first offered.
std::optional<std::uint32_t> ChooseFormat(const std::vector<std::uint32_t>& offered) {
  std::optional<std::uint32_t> chosen;
  for (const std::uint32_t format : offered) {
    const std::optional<gfx::TSourceLayout> layout = LayoutOf(format);
    if (!layout) continue;
    if (!chosen || (gfx::SourceBytesPerPixel(*layout) == 4 && gfx::SourceBytesPerPixel(*LayoutOf(*chosen)) != 4))
      chosen = format;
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

class ImageCopy : public TOutputCopy {
 public:
  ImageCopy(WaylandConnection& connection, const TOutput& output, const gfx::TRect& region, std::size_t slot,
            TPictureArrived arrived)
      : connection_(connection), output_(output), region_(region), pool_(connection.CapturePool(slot)),
        arrived_(std::move(arrived)) {
    Begin();
  }

  bool Advance() override {
    if (done_) return true;
    if (!frame_) {
      if (constraints_.stopped) ReadFailed();
      if (constraints_.done) Capture();
      return false;
    }
    if (state_.failed && state_.reason == EXT_IMAGE_COPY_CAPTURE_FRAME_V1_FAILURE_REASON_BUFFER_CONSTRAINTS) {
      // The protocol asks a client whose buffer no longer fits (the output changed) to
      // make a new one and try again; a second misfit in a row fails the press.
      if (++attempts_ == 2) ReadFailed();
      Begin();
      return false;
    }
    if (!state_.ready) {
      if (state_.failed || constraints_.stopped) ReadFailed();
      return false;
    }
    Deliver();
    done_ = true;
    return true;
  }

 private:
  // A fresh session for every copy: a session's later frames may wait for the screen to
  // change, only its first is taken at once.
  void Begin() {
    frame_.reset(), buffer_.reset(), session_.reset(), source_.reset();
    constraints_ = {}, state_ = {};
    source_.reset(ext_output_image_capture_source_manager_v1_create_source(connection_.OutputSourceManager(),
                                                                            output_.output));
    session_.reset(ext_image_copy_capture_manager_v1_create_session(connection_.ImageCopyCaptureManager(),
                                                                     source_.get(), /*options: no pointer painted*/ 0));
    ext_image_copy_capture_session_v1_add_listener(session_.get(), &SessionListener, &constraints_);
  }

  // The session's constraints are known: a buffer that meets them, and its frame.
  void Capture() {
    const std::optional<std::uint32_t> format = ChooseFormat(constraints_.shmFormats);
    if (!format) ReadFailed();
    layout_ = *LayoutOf(*format);
    const int pixelBytes = gfx::SourceBytesPerPixel(layout_);
    if (constraints_.width == 0 || constraints_.height == 0 ||
        constraints_.width > static_cast<std::uint32_t>(INT_MAX / pixelBytes) || constraints_.height > INT_MAX)
      ReadFailed();
    const int width = static_cast<int>(constraints_.width), height = static_cast<int>(constraints_.height);
    stride_ = width * pixelBytes;
    buffer_.emplace(pool_.Buffer(*format, width, height, stride_));
    frame_.reset(ext_image_copy_capture_session_v1_create_frame(session_.get()));
    ext_image_copy_capture_frame_v1_add_listener(frame_.get(), &FrameListener, &state_);
    ext_image_copy_capture_frame_v1_attach_buffer(frame_.get(), buffer_->Buffer());
    // The pool's memory holds an older picture: the whole buffer is to be written.
    ext_image_copy_capture_frame_v1_damage_buffer(frame_.get(), 0, 0, width, height);
    ext_image_copy_capture_frame_v1_capture(frame_.get());
  }

  // The frame is written: the rectangle cut from the whole output's buffer.
  void Deliver() {
    // A rotated or mirrored output's buffer would need turning upright first; we read only
    // buffers as the screen shows them.
    if (state_.transform != WL_OUTPUT_TRANSFORM_NORMAL) ReadFailed();
    const gfx::TRect logical = output_.Logical();
    if (logical.Width() <= 0 || logical.Height() <= 0) ReadFailed();
    const int left = ToBuffer(region_.Left, logical.Width(), constraints_.width);
    const int right = ToBuffer(region_.Right, logical.Width(), constraints_.width);
    const int top = ToBuffer(region_.Top, logical.Height(), constraints_.height);
    const int bottom = ToBuffer(region_.Bottom, logical.Height(), constraints_.height);
    if (right <= left || bottom <= top) ReadFailed();
    arrived_(TShmPicture{buffer_->Row(top) + static_cast<std::size_t>(left) * gfx::SourceBytesPerPixel(layout_),
                         stride_, layout_, right - left, bottom - top, /*yInvert=*/false});
  }

  WaylandConnection& connection_;
  const TOutput& output_;
  const gfx::TRect region_;
  ShmPool& pool_;
  TPictureArrived arrived_;
  SessionState constraints_;
  FrameState state_;
  Owned<ext_image_capture_source_v1, ext_image_capture_source_v1_destroy> source_;
  Owned<ext_image_copy_capture_session_v1, ext_image_copy_capture_session_v1_destroy> session_;
  std::optional<ShmPool::TBuffer> buffer_;
  Owned<ext_image_copy_capture_frame_v1, ext_image_copy_capture_frame_v1_destroy> frame_;
  gfx::TSourceLayout layout_ = gfx::slBGRX;
  int stride_ = 0;
  int attempts_ = 0;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<TOutputCopy> StartImageCopy(WaylandConnection& connection, const TOutput& output,
                                            const gfx::TRect& region, std::size_t slot, TPictureArrived arrived) {
  return std::make_unique<ImageCopy>(connection, output, region, slot, std::move(arrived));
}

}  // namespace wayland
