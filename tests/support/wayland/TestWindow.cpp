// The native Wayland test window for the compositor tests: an xdg-shell toplevel over
// libwayland-client with a title, asking for the compositor's own frame, drawn into
// shared memory.
//   vantora-wayland-test-window [--title TITLE] [--fullscreen PICTURE.png]
// Without a picture it shows testwindow::PixelAt at the size the compositor configures,
// or at the default size when the compositor leaves the size to it; with one, full
// screen, that picture at its own size. Prints MappedLine once the first picture is
// shown and ActivatedLine whenever the compositor gives it the focus; runs until the
// compositor closes it or goes, or it is killed.
#include <png.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/wayland/TestWindowPixels.h"
#include "wayland/xdg-decoration-unstable-v1-client.h"
#include "wayland/xdg-shell-client.h"

namespace {

struct TWindow {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  wl_surface* surface = nullptr;
  wl_buffer* buffer = nullptr;
  int proposedWidth = 0, proposedHeight = 0;  // the last toplevel configure's; 0: ours to choose
  int width = 0, height = 0;                  // of the picture shown
  bool activated = false, closed = false;
  std::vector<std::uint32_t> picture;  // when set: these pixels, pictureWidth x pictureHeight
  int pictureWidth = 0, pictureHeight = 0;
};

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// A PNG file's pixels as 0xXXRRGGBB words (libpng's BGRA in little-endian memory).
bool LoadPicture(const char* path, TWindow& w) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  image.format = PNG_FORMAT_BGRA;
  w.picture.resize(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, w.picture.data(), 0, nullptr)) return false;
  w.pictureWidth = static_cast<int>(image.width);
  w.pictureHeight = static_cast<int>(image.height);
  return true;
}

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

void BufferRelease(void*, wl_buffer*) {}
const wl_buffer_listener BufferListener{BufferRelease};

// The window's pixels at its current size in a shared-memory buffer, XRGB8888 (opaque).
wl_buffer* MakeBuffer(const TWindow& w) {
  const int stride = w.width * 4;
  const std::size_t size = static_cast<std::size_t>(stride) * w.height;
  const int fd = memfd_create("vantora-test-window", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  void* map = ftruncate(fd, static_cast<off_t>(size)) == 0
                  ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                  : MAP_FAILED;
  if (map == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  auto* pixels = static_cast<std::uint32_t*>(map);
  for (int y = 0; y < w.height; ++y) {
    for (int x = 0; x < w.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w.width + x;
      pixels[i] = w.picture.empty() ? testwindow::PixelAt(x, y, w.width, w.height) : w.picture[i];
    }
  }
  munmap(map, size);
  wl_shm_pool* pool = wl_shm_create_pool(w.shm, fd, static_cast<std::int32_t>(size));
  wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, w.width, w.height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_buffer_add_listener(buffer, &BufferListener, nullptr);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

// Answers a configure: a new picture when the size changed (or none was shown yet).
void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto* w = static_cast<TWindow*>(data);
  xdg_surface_ack_configure(surface, serial);
  int width = w->pictureWidth, height = w->pictureHeight;
  if (w->picture.empty()) {
    width = w->proposedWidth > 0 ? w->proposedWidth : testwindow::DefaultWidth;
    height = w->proposedHeight > 0 ? w->proposedHeight : testwindow::DefaultHeight;
  }
  if (w->buffer != nullptr && width == w->width && height == w->height) {
    wl_surface_commit(w->surface);
    return;
  }
  w->width = width, w->height = height;
  wl_buffer* buffer = MakeBuffer(*w);
  if (buffer == nullptr) {
    std::fprintf(stderr, "test window: no shared memory buffer of %dx%d\n", width, height);
    w->closed = true;
    return;
  }
  wl_surface_attach(w->surface, buffer, 0, 0);
  wl_surface_damage(w->surface, 0, 0, width, height);
  wl_surface_commit(w->surface);
  if (w->buffer != nullptr) wl_buffer_destroy(w->buffer);
  w->buffer = buffer;
}
const xdg_surface_listener SurfaceListener{SurfaceConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array* states) {
  auto* w = static_cast<TWindow*>(data);
  w->proposedWidth = width, w->proposedHeight = height;
  bool activated = false;
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i) activated |= state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
  if (activated && !w->activated) Say(testwindow::ActivatedLine);
  w->activated = activated;
}
void ToplevelClose(void* data, xdg_toplevel*) { static_cast<TWindow*>(data)->closed = true; }
// xdg_wm_base is bound at version 1: the later toplevel events never come.
const xdg_toplevel_listener ToplevelListener{ToplevelConfigure, ToplevelClose, nullptr, nullptr};

}  // namespace

int main(int argc, char** argv) {
  TWindow w;
  std::string title = testwindow::Title;
  const char* picture = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--title" && i + 1 < argc) {
      title = argv[++i];
    } else if (option == "--fullscreen" && i + 1 < argc) {
      picture = argv[++i];
    } else {
      std::fprintf(stderr, "usage: vantora-wayland-test-window [--title TITLE] [--fullscreen PICTURE.png]\n");
      return 2;
    }
  }
  if (picture != nullptr && !LoadPicture(picture, w)) {
    std::fprintf(stderr, "test window: cannot read %s\n", picture);
    return 1;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "test window: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, &w);
  wl_display_roundtrip(display);
  if (w.compositor == nullptr || w.shm == nullptr || w.wmBase == nullptr) {
    std::fprintf(stderr, "test window: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
    return 1;
  }
  xdg_wm_base_add_listener(w.wmBase, &WmBaseListener, nullptr);

  w.surface = wl_compositor_create_surface(w.compositor);
  xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
  xdg_surface_add_listener(xdgSurface, &SurfaceListener, &w);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
  xdg_toplevel_add_listener(toplevel, &ToplevelListener, &w);
  xdg_toplevel_set_title(toplevel, title.c_str());
  xdg_toplevel_set_app_id(toplevel, "vantora-wayland-test-window");
  // The compositor's frame, where it offers one.
  if (w.decorations != nullptr) {
    zxdg_toplevel_decoration_v1* decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(w.decorations, toplevel);
    zxdg_toplevel_decoration_v1_set_mode(decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  if (picture != nullptr) xdg_toplevel_set_fullscreen(toplevel, nullptr);
  wl_surface_commit(w.surface);

  bool mapped = false;
  while (!w.closed && wl_display_dispatch(display) >= 0) {
    if (w.buffer != nullptr && !mapped) {
      wl_display_roundtrip(display);
      Say(testwindow::MappedLine);
      mapped = true;
    }
  }
  wl_display_disconnect(display);
  return w.buffer != nullptr ? 0 : 1;
}
