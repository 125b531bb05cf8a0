// A native Wayland test window: a surface of known pixels with a Japanese title, asking
// for the compositor's own frame. usage: vantora-wayland-test-window [WIDTH HEIGHT]
// Prints "mapped" once the first picture is shown and "activated" whenever the
// compositor gives it the focus; runs until it is killed or the compositor goes.
#include <sys/mman.h>
#include <unistd.h>
#include <png.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include "tests/wayland/TestWindowPixels.h"

namespace {

// Window state. The width and height start at the defaults and are replaced by the command line or
// a PNG's size. The configured flag releases main's wait, and activated holds the last focus state
// so that only a change to active is printed.
struct TWindow {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  wl_surface* surface = nullptr;
  wl_buffer* buffer = nullptr;
  int width = testwindow::DefaultWidth;
  int height = testwindow::DefaultHeight;
  bool configured = false;
  bool mapped = false;
  bool activated = false;
  std::vector<std::uint32_t> picture;  // when set: these pixels, width x height
};

// A PNG file's pixels as 0xXXRRGGBB words (libpng's BGRA in little-endian memory).
bool LoadPicture(const char* path, TWindow& w) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_BGRA;
  w.picture.resize(static_cast<std::size_t>(image.width) * image.height);
  // A stride of 0 lets libpng use rows of exactly width pixels, matching the vector's width x
  // height layout.
  if (!png_image_finish_read(&image, nullptr, w.picture.data(), 0, nullptr)) return false;
  w.width = static_cast<int>(image.width);
  w.height = static_cast<int>(image.height);
  return true;
}

// Binds the same three required globals as a plain window, plus the decoration manager. That one
// is optional: main asks for a frame only when it was bound.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* w = static_cast<TWindow*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    w->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    w->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    w->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
    w->decorations = static_cast<zxdg_decoration_manager_v1*>(
        wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener RegistryListener{Global, GlobalRemove};

void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener WmBaseListener{Ping};

// Only acks and flags: the buffer is made once by main after the first configure, and later
// configures are acked without a new commit.
void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  static_cast<TWindow*>(data)->configured = true;
}
const xdg_surface_listener SurfaceListener{SurfaceConfigure};

// The suggested size is ignored because the buffer's size is fixed. States is an array of 32-bit
// values, so its element count is size/4. "activated" is printed on a change from inactive to
// active only: two configures that both carry ACTIVATED print one line, and losing the focus in
// between allows another.
void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t, std::int32_t, wl_array* states) {
  auto* w = static_cast<TWindow*>(data);
  bool activated = false;
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i) activated |= state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
  if (activated && !w->activated) std::printf("activated\n");
  w->activated = activated;
  // Flushed so a test reading through a pipe sees the line at once.
  std::fflush(stdout);
}
void ToplevelClose(void*, xdg_toplevel*) {}
// Bound at version 1: the later events (bounds, capabilities) never come.
const xdg_toplevel_listener ToplevelListener{ToplevelConfigure, ToplevelClose, nullptr, nullptr};

// The known picture in a shared-memory buffer, XRGB8888 (opaque).
wl_buffer* MakeBuffer(TWindow& w) {
  // Rows are unpadded, which is why a pixel's index below is y*width+x.
  const int stride = w.width * 4;
  const std::size_t size = static_cast<std::size_t>(stride) * w.height;
  const int fd = memfd_create("vantora-test-window", MFD_CLOEXEC);
  // Any failure yields nullptr, and main reports that no buffer could be made.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(map);
  for (int y = 0; y < w.height; ++y) {
    for (int x = 0; x < w.width; ++x) {
      // With no PNG loaded, the pattern from PixelAt is drawn at the window's size.
      pixels[y * w.width + x] = w.picture.empty() ? testwindow::PixelAt(x, y, w.width, w.height)
                                                  : w.picture[static_cast<std::size_t>(y) * w.width + x];
    }
  }
  munmap(map, size);
  wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, static_cast<std::int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, w.width, w.height, stride, WL_SHM_FORMAT_XRGB8888);
  // Destroying the pool and closing the fd after the buffer is made does not end the buffer.
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  TWindow w;
  // Fullscreen needs exactly "--fullscreen PATH". Any other pair of arguments is read as width and
  // height by atoi, which gives 0 for text that is not a number.
  const bool fullscreen = argc == 3 && std::strcmp(argv[1], "--fullscreen") == 0;
  if (fullscreen) {
    if (!LoadPicture(argv[2], w)) {
      std::fprintf(stderr, "test window: cannot read %s\n", argv[2]);
      return 1;
    }
  } else if (argc == 3) {
    w.width = std::atoi(argv[1]);
    w.height = std::atoi(argv[2]);
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "test window: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, &w);
  wl_display_roundtrip(display);
  if (!w.compositor || !w.shm || !w.wmBase) {
    std::fprintf(stderr, "test window: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
    return 1;
  }
  xdg_wm_base_add_listener(w.wmBase, &WmBaseListener, nullptr);

  w.surface = wl_compositor_create_surface(w.compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
  xdg_surface_add_listener(xdgSurface, &SurfaceListener, &w);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_add_listener(toplevel, &ToplevelListener, &w);
  xdg_toplevel_set_title(toplevel, testwindow::Title);
  xdg_toplevel_set_app_id(toplevel, "vantora-test-window");
  // The compositor's frame, where it offers one.
  if (w.decorations) {
    zxdg_toplevel_decoration_v1* decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(w.decorations, toplevel);
    zxdg_toplevel_decoration_v1_set_mode(decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  // No output is named, so the compositor picks one.
  if (fullscreen) xdg_toplevel_set_fullscreen(toplevel, nullptr);
  wl_surface_commit(w.surface);
  // A dispatch error before the first configure ends the program with 1.
  while (!w.configured) {
    if (wl_display_dispatch(display) < 0) return 1;
  }
  // The buffer keeps its own size, the PNG's or the command line's, whatever size the configure
  // suggested.
  w.buffer = MakeBuffer(w);
  if (!w.buffer) {
    std::fprintf(stderr, "test window: no shared memory buffer\n");
    return 1;
  }
  wl_surface_attach(w.surface, w.buffer, 0, 0);
  wl_surface_damage(w.surface, 0, 0, w.width, w.height);
  wl_surface_commit(w.surface);
  // The roundtrip makes sure the compositor has handled the attach and commit before "mapped" is
  // printed.
  wl_display_roundtrip(display);
  std::printf("mapped\n");
  std::fflush(stdout);

  // Keeps answering pings and configures until the connection fails.
  while (wl_display_dispatch(display) >= 0) {
  }
  wl_display_disconnect(display);
  return 0;
}
