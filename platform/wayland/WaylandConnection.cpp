/*
 * Opens a libwayland client connection, binds the globals a screen copy needs and tracks outputs
 * as they appear and vanish. The listeners are free functions that get the connection or a TOutput
 * as user data: registry events go to AddGlobal and RemoveGlobal, output events write the
 * TOutput's fields directly. The constructor needs two roundtrips, the first to learn the globals
 * and send the binds, the second to receive the events those binds provoke. Close destroys pools,
 * outputs, managers, registry and display in that order, and CopyProtocol picks the protocol from
 * which managers ended up bound.
 */
#include "platform/wayland/WaylandConnection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/wayland/ShmPool.h"
#include "wayland/ext-image-capture-source-v1-client.h"
#include "wayland/ext-image-copy-capture-v1-client.h"
#include "wayland/wlr-screencopy-unstable-v1-client.h"
#include "wayland/xdg-output-unstable-v1-client.h"

namespace wayland {

namespace {

// The versions we speak: the oldest that has what we use.
constexpr std::uint32_t ShmVersion = 1, OutputVersion = 2, ScreenCopyVersion = 1, XdgOutputVersion = 2,
                        ImageCopyCaptureVersion = 1, OutputSourceVersion = 1;

// data is the connection passed to wl_registry_add_listener in the constructor.
void OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
  static_cast<WaylandConnection*>(data)->AddGlobal(name, interface, version);
}
void OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  static_cast<WaylandConnection*>(data)->RemoveGlobal(name);
}
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// Only the position is kept; physical size, subpixel, make, model and transform are ignored.
void OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                const char*, const char*, std::int32_t) {
  auto* output = static_cast<TOutput*>(data);
  output->geometryX = x;
  output->geometryY = y;
}
void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
  // Modes not flagged current are skipped, so modeWidth and modeHeight always hold the current
  // mode in buffer pixels.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<TOutput*>(data);
  output->modeWidth = width;
  output->modeHeight = height;
}
void OnDone(void*, wl_output*) {}
// Clamped to at least 1 so Logical never divides by zero or by a negative factor.
void OnScale(void* data, wl_output*, std::int32_t factor) { static_cast<TOutput*>(data)->scale = std::max(1, factor); }
void OnOutputName(void*, wl_output*, const char*) {}  // version 4; we bind 2
void OnOutputDescription(void*, wl_output*, const char*) {}
// Every slot is filled in the interface's event order, even for handlers that do nothing.
const wl_output_listener OutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnOutputName, OnOutputDescription};

// Setting the has* flags makes Logical prefer xdg-output's answer over wl_output's.
void OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
  auto* output = static_cast<TOutput*>(data);
  output->logicalX = x;
  output->logicalY = y;
  output->hasLogicalPosition = true;
}
void OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
  auto* output = static_cast<TOutput*>(data);
  output->logicalWidth = width;
  output->logicalHeight = height;
  output->hasLogicalSize = true;
}
void OnXdgDone(void*, zxdg_output_v1*) {}
// Copied into the std::string, since libwayland's event string lives only for the callback.
void OnName(void* data, zxdg_output_v1*, const char* name) { static_cast<TOutput*>(data)->name = name; }
void OnDescription(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener XdgOutputListener = {OnLogicalPosition, OnLogicalSize, OnXdgDone, OnName,
                                                   OnDescription};

}  // namespace

// Position and size fall back separately: a 3840x2160 mode at scale 2, geometry (0,0) and no
// xdg-output give (0,0,1920,1080).
gfx::TRect TOutput::Logical() const {
  const int x = hasLogicalPosition ? logicalX : geometryX;
  const int y = hasLogicalPosition ? logicalY : geometryY;
  const int width = hasLogicalSize ? logicalWidth : modeWidth / scale;
  const int height = hasLogicalSize ? logicalHeight : modeHeight / scale;
  return {x, y, x + width, y + height};
}

const char* ProtocolName(TCopyProtocol protocol) {
  switch (protocol) {
    case TCopyProtocol::ImageCopyCapture: return "ext-image-copy-capture";
    case TCopyProtocol::ScreenCopy: return "wlr-screencopy";
    case TCopyProtocol::None: break;
  }
  return "none";
}

// Both protocols draw their buffers from shared memory, so no wl_shm means None; a compositor
// offering both gets ImageCopyCapture, which also needs the output source manager.
TCopyProtocol WaylandConnection::CopyProtocol() const {
  if (shm_ == nullptr) return TCopyProtocol::None;
  if (imageCopyCapture_ != nullptr && outputSources_ != nullptr) return TCopyProtocol::ImageCopyCapture;
  if (screenCopy_ != nullptr) return TCopyProtocol::ScreenCopy;
  return TCopyProtocol::None;
}

WaylandConnection::WaylandConnection(const char* displayName) {
  display_ = wl_display_connect(displayName);
  if (display_ == nullptr) throw EWaylandError("no Wayland compositor to connect to");
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &RegistryListener, this);
  // A failed roundtrip releases what was already bound before rethrowing, as the destructor does
  // not run when the constructor throws.
  try {
    Roundtrip();  // the globals
    Roundtrip();  // every output's description (geometry, mode, scale, xdg-output)
  } catch (...) {
    Close();
    throw;
  }
}

WaylandConnection::~WaylandConnection() { Close(); }

ShmPool& WaylandConnection::CapturePool(std::size_t slot) {
  // Slots grow on demand; each ShmPool is held by unique_ptr, so references handed out earlier
  // stay valid when the vector resizes.
  if (capturePools_.size() <= slot) capturePools_.resize(slot + 1);
  if (!capturePools_[slot]) capturePools_[slot] = std::make_unique<ShmPool>(shm_);
  return *capturePools_[slot];
}

void WaylandConnection::Close() {
  // Pools go first, while the display they were created on is still connected.
  capturePools_.clear();
  // Each xdg output is destroyed before the wl_output it describes.
  for (auto& output : outputs_) {
    if (output->xdgOutput != nullptr) zxdg_output_v1_destroy(output->xdgOutput);
    if (output->output != nullptr) wl_output_destroy(output->output);
  }
  outputs_.clear();
  if (xdgOutputManager_ != nullptr) zxdg_output_manager_v1_destroy(xdgOutputManager_);
  if (screenCopy_ != nullptr) zwlr_screencopy_manager_v1_destroy(screenCopy_);
  if (imageCopyCapture_ != nullptr) ext_image_copy_capture_manager_v1_destroy(imageCopyCapture_);
  if (outputSources_ != nullptr) ext_output_image_capture_source_manager_v1_destroy(outputSources_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  // Disconnecting comes last, after every object made on this connection has been destroyed.
  if (display_ != nullptr) wl_display_disconnect(display_);
  // Nulled so a repeated Close finds nothing left to destroy.
  imageCopyCapture_ = nullptr, outputSources_ = nullptr;
  xdgOutputManager_ = nullptr, screenCopy_ = nullptr, shm_ = nullptr, registry_ = nullptr, display_ = nullptr;
}

void WaylandConnection::AddGlobal(std::uint32_t name, const char* interface, std::uint32_t version) {
  // Binds at the lower of the compositor's advertised version and ours, so an older compositor is
  // bound at what it offers.
  const auto bind = [&](const wl_interface* what, std::uint32_t want) {
    return wl_registry_bind(registry_, name, what, std::min(version, want));
  };
  // Each manager and wl_shm is bound only on its first announcement; later duplicates fall through
  // and are ignored.
  if (std::strcmp(interface, wl_shm_interface.name) == 0 && shm_ == nullptr) {
    shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, ShmVersion));
  } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 && screenCopy_ == nullptr) {
    screenCopy_ = static_cast<zwlr_screencopy_manager_v1*>(bind(&zwlr_screencopy_manager_v1_interface, ScreenCopyVersion));
  } else if (std::strcmp(interface, ext_image_copy_capture_manager_v1_interface.name) == 0 &&
             imageCopyCapture_ == nullptr) {
    imageCopyCapture_ = static_cast<ext_image_copy_capture_manager_v1*>(
        bind(&ext_image_copy_capture_manager_v1_interface, ImageCopyCaptureVersion));
  } else if (std::strcmp(interface, ext_output_image_capture_source_manager_v1_interface.name) == 0 &&
             outputSources_ == nullptr) {
    outputSources_ = static_cast<ext_output_image_capture_source_manager_v1*>(
        bind(&ext_output_image_capture_source_manager_v1_interface, OutputSourceVersion));
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && xdgOutputManager_ == nullptr) {
    xdgOutputManager_ = static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, XdgOutputVersion));
    // Outputs announced before the xdg-output manager get their xdg outputs now; later ones get
    // them in DescribeOutput below.
    for (auto& output : outputs_) DescribeOutput(*output);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    // Heap-held so the pointer given to the listeners stays valid as outputs_ grows.
    auto output = std::make_unique<TOutput>();
    output->globalName = name;
    output->output = static_cast<wl_output*>(bind(&wl_output_interface, OutputVersion));
    wl_output_add_listener(output->output, &OutputListener, output.get());
    DescribeOutput(*output);
    outputs_.push_back(std::move(output));
  }
}

void WaylandConnection::DescribeOutput(TOutput& output) {
  // Returns early without a manager or when the output already has one, so the two call sites
  // never create a second xdg output.
  if (xdgOutputManager_ == nullptr || output.xdgOutput != nullptr) return;
  output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, output.output);
  zxdg_output_v1_add_listener(output.xdgOutput, &XdgOutputListener, &output);
}

// Only outputs are tracked by name; removal of any other global is ignored.
void WaylandConnection::RemoveGlobal(std::uint32_t name) {
  const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                 [&](const auto& output) { return output->globalName == name; });
  if (gone == outputs_.end()) return;
  if ((*gone)->xdgOutput != nullptr) zxdg_output_v1_destroy((*gone)->xdgOutput);
  wl_output_destroy((*gone)->output);
  outputs_.erase(gone);
}

void WaylandConnection::Roundtrip() {
  // libwayland returns -1 when the connection fails.
  if (wl_display_roundtrip(display_) < 0) throw EWaylandError("the connection to the Wayland compositor broke");
}

void WaylandConnection::Dispatch() {
  // Blocks until at least one event is read, then runs its handlers.
  if (wl_display_dispatch(display_) < 0) throw EWaylandError("the connection to the Wayland compositor broke");
}

}  // namespace wayland
