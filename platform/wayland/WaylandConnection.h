#pragma once
// Our own connection to the Wayland compositor, with the globals a screen copy needs: the
// outputs and where they lie on the desktop, shared memory, and the managers of the copy
// protocols the compositor offers (ext-image-copy-capture, wlr-screencopy).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/Types.h"

struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_output;
struct zwlr_screencopy_manager_v1;
struct ext_image_copy_capture_manager_v1;
struct ext_output_image_capture_source_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace wayland {

class ShmPool;

// The protocol screen copies go through.
enum class TCopyProtocol {
  None,              // neither is offered (or no shared memory): nothing can be copied
  ImageCopyCapture,  // ext-image-copy-capture with output capture sources, preferred
  ScreenCopy,        // wlr-screencopy
};
// Its name as the compositors' documentation writes it: "ext-image-copy-capture".
const char* ProtocolName(TCopyProtocol protocol);

// The connection could not be made or broke; the message says which.
class EWaylandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One output and what it told about itself.
struct TOutput {
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  std::uint32_t globalName = 0;
  std::string name;  // "HEADLESS-1", "DP-2": from xdg-output when offered
  int scale = 1;
  // wl_output's own answers: the position of its geometry event and the current mode's
  // size in buffer pixels.
  int geometryX = 0, geometryY = 0;
  int modeWidth = 0, modeHeight = 0;
  // xdg-output's logical position and size, when the compositor offers xdg-output.
  bool hasLogicalPosition = false, hasLogicalSize = false;
  int logicalX = 0, logicalY = 0, logicalWidth = 0, logicalHeight = 0;

  // Where the output lies on the desktop, in logical coordinates: xdg-output's answer,
  // else wl_output's position with the mode's size divided by the scale.
  gfx::TRect Logical() const;
};

class WaylandConnection {
 public:
  // Connects to the compositor (displayName null: WAYLAND_DISPLAY) and collects its
  // globals and every output's description. Raises EWaylandError when there is none.
  explicit WaylandConnection(const char* displayName = nullptr);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* Display() const { return display_; }
  wl_shm* Shm() const { return shm_; }
  // Null when the compositor does not offer wlr-screencopy.
  zwlr_screencopy_manager_v1* ScreenCopyManager() const { return screenCopy_; }
  // Null when the compositor does not offer ext-image-copy-capture, or output capture sources.
  ext_image_copy_capture_manager_v1* ImageCopyCaptureManager() const { return imageCopyCapture_; }
  ext_output_image_capture_source_manager_v1* OutputSourceManager() const { return outputSources_; }
  // The standard protocol where the compositor offers it whole, else wlr-screencopy.
  TCopyProtocol CopyProtocol() const;
  const std::vector<std::unique_ptr<TOutput>>& Outputs() const { return outputs_; }
  // The shared memory screen copies go through, kept from one copy to the next: one pool
  // for each copy under way at once (a slot per output copied together).
  ShmPool& CapturePool(std::size_t slot);

  // Sends every queued request and waits until the compositor has answered them all.
  // Raises EWaylandError when the connection broke.
  void Roundtrip();
  // Waits for and handles the next events. Raises EWaylandError when the connection broke.
  void Dispatch();

  // For the registry listener.
  void AddGlobal(std::uint32_t name, const char* interface, std::uint32_t version);
  void RemoveGlobal(std::uint32_t name);

 private:
  void Close();
  void DescribeOutput(TOutput& output);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  zwlr_screencopy_manager_v1* screenCopy_ = nullptr;
  ext_image_copy_capture_manager_v1* imageCopyCapture_ = nullptr;
  ext_output_image_capture_source_manager_v1* outputSources_ = nullptr;
  zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
  std::vector<std::unique_ptr<TOutput>> outputs_;
  std::vector<std::unique_ptr<ShmPool>> capturePools_;
};

}  // namespace wayland
