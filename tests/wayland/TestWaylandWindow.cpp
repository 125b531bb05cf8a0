// A native Wayland window with known pixels and a Japanese title, for the compositor
// tests: xdg-shell over libwayland-client, drawn into shared memory at whatever size the
// compositor configures. Every pixel's colour follows from its place (PatternPixel), so
// a test can check a capture of the client area without asking this program.
//   vantora-testwaylandwin TITLE
// Prints "ready" on standard output once the first frame is committed.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/wayland/Pattern.h"
#include "wayland/xdg-shell-client.h"

namespace {

// Shared by every listener through its data pointer. The toplevel configure fills pendingWidth and
// pendingHeight, and the surface configure turns them into width and height, the size of the
// buffer drawn last. The closed flag ends main's loop, and drawn lets main print "ready" once.
struct Window {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  int pendingWidth = 0, pendingHeight = 0;
  int width = 0, height = 0;
  bool configured = false, closed = false, drawn = false;
  // The buffer attached last. Each redraw destroys it before making a new one of the new size.
  wl_buffer* buffer = nullptr;
};

// Binds the compositor, shm and xdg_wm_base globals by their interface names, at fixed versions,
// and ignores every other global. A global announced twice overwrites the earlier pointer.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* w = static_cast<Window*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    w->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    w->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    w->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

// The compositor pings the client, and a client that never answers with a pong may be treated as
// unresponsive.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener WmBaseListener = {OnPing};

// Only records the size. xdg-shell follows it with xdg_surface.configure, where the size takes
// effect. A width or height of 0 leaves the choice to the client.
void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
  auto* w = static_cast<Window*>(data);
  w->pendingWidth = width, w->pendingHeight = height;
}
// The main loop sees the flag only after the current dispatch returns.
void OnToplevelClose(void* data, xdg_toplevel*) { static_cast<Window*>(data)->closed = true; }
const xdg_toplevel_listener ToplevelListener = {OnToplevelConfigure, OnToplevelClose};

// Releases are ignored: a buffer lives until the next redraw replaces it.
void OnBufferRelease(void*, wl_buffer*) {}
const wl_buffer_listener BufferListener = {OnBufferRelease};

// A buffer of the window's size painted with the pattern; the pool's memory goes with it.
void Draw(Window& w) {
  // Four bytes a pixel, rows unpadded: 320x240 gives a stride of 1280 and a size of 307200 bytes.
  const int stride = w.width * 4;
  const std::size_t size = static_cast<std::size_t>(stride) * w.height;
  const int fd = memfd_create("testwin", MFD_CLOEXEC);
  // If the memfd cannot be made, nothing is attached or committed.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return;
  auto* pixels = static_cast<std::uint8_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  for (int y = 0; y < w.height; ++y) {
    for (int x = 0; x < w.width; ++x) {
      const waylandtest::Rgb c = waylandtest::PatternPixel(x, y);
      std::uint8_t* p = pixels + static_cast<std::size_t>(y) * stride + 4 * x;
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 0xFF;  // XRGB8888: B, G, R, X in memory
    }
  }
  // The compositor reads the pixels through the pool made from the fd, so the client's own mapping
  // is no longer needed.
  munmap(pixels, size);
  wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, static_cast<std::int32_t>(size));
  // The old buffer is dropped only once its replacement is ready to be made.
  if (w.buffer != nullptr) wl_buffer_destroy(w.buffer);
  w.buffer = wl_shm_pool_create_buffer(pool, 0, w.width, w.height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_buffer_add_listener(w.buffer, &BufferListener, nullptr);
  wl_shm_pool_destroy(pool);
  close(fd);
  // The whole surface is damaged because every pixel is new.
  wl_surface_attach(w.surface, w.buffer, 0, 0);
  wl_surface_damage(w.surface, 0, 0, w.width, w.height);
  wl_surface_commit(w.surface);
}

// Acks first, so the commit below answers this configure. A size of 0 falls back to 320x240. The
// pattern is redrawn only for a new size or the first frame: a first 0x0 draws 320x240, and a
// later 800x600 redraws. A configure at the same size only commits the buffer already attached.
void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto* w = static_cast<Window*>(data);
  xdg_surface_ack_configure(surface, serial);
  const int width = w->pendingWidth > 0 ? w->pendingWidth : 320;
  const int height = w->pendingHeight > 0 ? w->pendingHeight : 240;
  if (width != w->width || height != w->height || !w->drawn) {
    w->width = width, w->height = height;
    Draw(*w);
    w->drawn = true;
  } else {
    wl_surface_commit(w->surface);
  }
  w->configured = true;
}
const xdg_surface_listener SurfaceListener = {OnSurfaceConfigure};

}  // namespace

int main(int argc, char** argv) {
  const std::string title = argc > 1 ? argv[1] : "テスト窓";
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "testwaylandwin: no Wayland display\n");
    return 1;
  }
  Window w;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, &w);
  // After the roundtrip, every global has been announced and bound, so the check below is final.
  wl_display_roundtrip(display);
  if (w.compositor == nullptr || w.shm == nullptr || w.wmBase == nullptr) {
    std::fprintf(stderr, "testwaylandwin: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
    return 1;
  }
  xdg_wm_base_add_listener(w.wmBase, &WmBaseListener, nullptr);
  w.surface = wl_compositor_create_surface(w.compositor);
  w.xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
  xdg_surface_add_listener(w.xdgSurface, &SurfaceListener, &w);
  w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
  xdg_toplevel_add_listener(w.toplevel, &ToplevelListener, &w);
  xdg_toplevel_set_title(w.toplevel, title.c_str());
  xdg_toplevel_set_app_id(w.toplevel, "vantora-testwaylandwin");
  // A commit with no buffer asks for the first configure, and drawing happens in
  // OnSurfaceConfigure.
  wl_surface_commit(w.surface);

  bool announced = false;
  // Exits on a close request or a dispatch error.
  while (!w.closed && wl_display_dispatch(display) >= 0) {
    if (w.drawn && !announced) {
      // The roundtrip makes sure the compositor has handled the first commit before "ready"
      // reaches the test.
      wl_display_roundtrip(display);
      std::printf("ready\n");
      std::fflush(stdout);
      announced = true;
    }
  }
  wl_display_disconnect(display);
  return 0;
}
