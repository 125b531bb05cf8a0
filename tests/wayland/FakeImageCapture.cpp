/*
 * A fake Wayland compositor that runs on its own thread and serves wl_output,
 * ext-image-capture-source and ext-image-copy-capture, plus, if asked, a wlr-screencopy whose
 * frames all fail. A client binds an output, turns it into a source, and opens a session on that
 * source; the session advertises formats and a buffer size, and each frame attaches a buffer and
 * is captured. Answer then paints the pixels that Pixel also gives the tests, or sends the failure
 * the session was given. The test thread injects faults and reads the record under the mutex,
 * while the waiting list belongs only to the server thread.
 */
#include "tests/wayland/FakeImageCapture.h"

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "tests/support/wayland/TestWindowPixels.h"
#include "wayland/ext-image-capture-source-v1-server.h"
#include "wayland/ext-image-copy-capture-v1-server.h"
#include "wayland/wlr-screencopy-unstable-v1-server.h"

namespace waylandtest {

struct FakeImageCapture::Server {
  // Paint reaches Pixel through this pointer, so the served buffers and the tests' expected pixels
  // come from one function.
  const FakeImageCapture* self;
  TFakeOptions options;
  std::string folder, socket;
  wl_display* display = nullptr;
  // Each output global's user data (and its resources'): the server and the output's index.
  std::vector<std::pair<Server*, int>> outputGlobals;
  // Set by the destructor and checked once per loop pass, so the thread notices it within about
  // one 20 ms dispatch.
  std::atomic<bool> stop{false};
  std::thread thread;

  mutable std::mutex mutex;  // guards what follows: the test's thread reads and sets it
  TFault fault = TFault::None;
  TFakeRecord record;
  // The server thread's own: frames captured and not yet answered (answerTogether).
  std::vector<wl_resource*> waiting;
  // The moment the oldest of the currently waiting frames arrived; AnswerOverdue measures its 500
  // ms from here.
  std::chrono::steady_clock::time_point firstWaiting;

  // Clears the fault as it returns it, so an injected fault reaches only the next session created;
  // with two outputs, only the first output's session gets it.
  TFault TakeFault() {
    const std::lock_guard lock(mutex);
    return std::exchange(fault, TFault::None);
  }
};

namespace {

using Server = FakeImageCapture::Server;

// One session: the output it shows, the constraints it sent, its fault.
struct Session {
  Server* server;
  int output;
  std::vector<std::uint32_t> formats;
  // Fixed when the session is created; frames copy it, so every frame of a faulty session fails
  // the same way.
  TFault fault;
};

struct Frame {
  Server* server;
  Session session;  // a copy: the frame may outlive its session
  // Stays null until attach_buffer; Answer treats a frame captured without a buffer as a
  // buffer-constraints failure.
  wl_resource* buffer = nullptr;
  bool wholeDamaged = false;
};

// The index is always one the server assigned itself: an output global's position in
// options.outputs.
const TFakeOutput& OutputOf(const Server& server, int index) { return server.options.outputs[index]; }

// --- wl_output (version 2: geometry, mode, scale, done) ---

void OutputRelease(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }
const struct wl_output_interface OutputImplementation = {OutputRelease};

void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  const auto* global = static_cast<std::pair<Server*, int>*>(data);
  const TFakeOutput& output = OutputOf(*global->first, global->second);
  // Versions above 2 are capped to 2, and scale and done go only to clients that bound version 2.
  wl_resource* resource = wl_resource_create(client, &wl_output_interface, std::min<std::uint32_t>(version, 2), id);
  wl_resource_set_implementation(resource, &OutputImplementation, data, nullptr);
  wl_output_send_geometry(resource, output.x, output.y, 300, 200, WL_OUTPUT_SUBPIXEL_UNKNOWN, "fake", "fake",
                          WL_OUTPUT_TRANSFORM_NORMAL);
  // The mode carries buffer pixels; at scale 2, an output of 200x160 stands for 100x80 logical
  // pixels.
  wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT | WL_OUTPUT_MODE_PREFERRED, output.width, output.height, 60000);
  if (version >= 2) {
    wl_output_send_scale(resource, output.scale);
    wl_output_send_done(resource);
  }
}

// --- ext_output_image_capture_source_manager_v1 and its sources ---

void DestroyResource(wl_client*, wl_resource* resource) { wl_resource_destroy(resource); }
const struct ext_image_capture_source_v1_interface SourceImplementation = {DestroyResource};

// Frees the index allocated in CreateSource when the source resource is destroyed.
void FreeOutputIndex(wl_resource* resource) { delete static_cast<int*>(wl_resource_get_user_data(resource)); }

void CreateSource(wl_client* client, wl_resource*, std::uint32_t id, wl_resource* output) {
  wl_resource* source = wl_resource_create(client, &ext_image_capture_source_v1_interface, 1, id);
  const auto* global = static_cast<std::pair<Server*, int>*>(wl_resource_get_user_data(output));
  // Keeps its own copy of the output index, which CreateSession later reads back from the source's
  // user data.
  wl_resource_set_implementation(source, &SourceImplementation, new int(global->second), FreeOutputIndex);
}
const struct ext_output_image_capture_source_manager_v1_interface SourceManagerImplementation = {CreateSource,
                                                                                               DestroyResource};

void BindSourceManager(wl_client* client, void* data, std::uint32_t, std::uint32_t id) {
  wl_resource* resource = wl_resource_create(client, &ext_output_image_capture_source_manager_v1_interface, 1, id);
  wl_resource_set_implementation(resource, &SourceManagerImplementation, data, nullptr);
}

// --- ext_image_copy_capture: frames ---

// Writes the output's pixels into the buffer in one of the 32-bit formats, or says no.
bool Paint(const Frame& frame, wl_shm_buffer* shm) {
  // Rejects, in order: a non-32-bit format, a format this session did not advertise, and a buffer
  // whose size differs from the output's.
  const TFakeOutput& output = OutputOf(*frame.server, frame.session.output);
  const std::uint32_t format = wl_shm_buffer_get_format(shm);
  // wl_shm formats name little-endian words, so XBGR8888 puts red in byte 0. Rgb (10,20,30) is
  // written as bytes 10,20,30,255, while XRGB8888 writes 30,20,10,255.
  const bool redFirst = format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
  if (!redFirst && format != WL_SHM_FORMAT_XRGB8888 && format != WL_SHM_FORMAT_ARGB8888) return false;
  if (std::find(frame.session.formats.begin(), frame.session.formats.end(), format) == frame.session.formats.end())
    return false;
  if (wl_shm_buffer_get_width(shm) != output.width || wl_shm_buffer_get_height(shm) != output.height) return false;
  // Rows are addressed through the buffer's own stride, which may be wider than 4 * width.
  const int stride = wl_shm_buffer_get_stride(shm);
  // libwayland requires this begin/end pair around any touch of client shm memory.
  wl_shm_buffer_begin_access(shm);
  auto* data = static_cast<std::uint8_t*>(wl_shm_buffer_get_data(shm));
  for (int y = 0; y < output.height; ++y) {
    std::uint8_t* row = data + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < output.width; ++x) {
      const Rgb rgb = frame.server->self->Pixel(frame.session.output, x, y);
      std::uint8_t* p = row + 4 * x;
      p[0] = redFirst ? rgb.r : rgb.b, p[1] = rgb.g, p[2] = redFirst ? rgb.b : rgb.r, p[3] = 0xFF;
    }
  }
  wl_shm_buffer_end_access(shm);
  return true;
}

void AttachBuffer(wl_client*, wl_resource* resource, wl_resource* buffer) {
  // Only remembered here; the pixels are written at capture time by Answer.
  static_cast<Frame*>(wl_resource_get_user_data(resource))->buffer = buffer;
}
void DamageBuffer(wl_client*, wl_resource* resource, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height) {
  auto* frame = static_cast<Frame*>(wl_resource_get_user_data(resource));
  const TFakeOutput& output = OutputOf(*frame->server, frame->session.output);
  // Set only when the rectangle covers the whole output. On a 160x120 output, (0,0,160,120) counts
  // and (0,0,100,120) does not.
  if (x <= 0 && y <= 0 && x + width >= output.width && y + height >= output.height) frame->wholeDamaged = true;
}
// Answers a captured frame: its pixels, or the failure its session was set to give.
void Answer(wl_resource* resource) {
  auto* frame = static_cast<Frame*>(wl_resource_get_user_data(resource));
  wl_shm_buffer* shm = frame->buffer != nullptr ? wl_shm_buffer_get(frame->buffer) : nullptr;
  // FailFrame is checked first and reports the unknown reason; every other failure below reports
  // buffer constraints.
  if (frame->session.fault == TFault::FailFrame) {
    ext_image_copy_capture_frame_v1_send_failed(resource, EXT_IMAGE_COPY_CAPTURE_FRAME_V1_FAILURE_REASON_UNKNOWN);
    return;
  }
  // A ChangeConstraints session fails every one of its frames, so only a frame from a fresh
  // session, which no longer holds the taken fault, can succeed.
  if (shm == nullptr || frame->session.fault == TFault::ChangeConstraints || !Paint(*frame, shm)) {
    ext_image_copy_capture_frame_v1_send_failed(resource,
                                                EXT_IMAGE_COPY_CAPTURE_FRAME_V1_FAILURE_REASON_BUFFER_CONSTRAINTS);
    return;
  }
  const TFakeOutput& output = OutputOf(*frame->server, frame->session.output);
  // On success the frame reports a normal transform, damage over the whole output and a fixed
  // presentation time, then ready.
  ext_image_copy_capture_frame_v1_send_transform(resource, WL_OUTPUT_TRANSFORM_NORMAL);
  ext_image_copy_capture_frame_v1_send_damage(resource, 0, 0, output.width, output.height);
  ext_image_copy_capture_frame_v1_send_presentation_time(resource, 0, 1, 0);
  ext_image_copy_capture_frame_v1_send_ready(resource);
}

void AnswerWaiting(Server& server) {
  // Takes the whole list and leaves it empty, so the frames that follow start a new batch.
  for (wl_resource* resource : std::exchange(server.waiting, {})) Answer(resource);
}

// Counts every capture request and records this frame's damage state, so the record shows the last
// frame captured.
void Capture(wl_client*, wl_resource* resource) {
  auto* frame = static_cast<Frame*>(wl_resource_get_user_data(resource));
  Server& server = *frame->server;
  {
    const std::lock_guard lock(server.mutex);
    ++server.record.imageCaptures;
    server.record.wholeBufferDamaged = frame->wholeDamaged;
  }
  if (!server.options.answerTogether) return Answer(resource);
  if (server.waiting.empty()) server.firstWaiting = std::chrono::steady_clock::now();
  server.waiting.push_back(resource);
  // Frames are answered only once as many wait as there are outputs. With two outputs, the first
  // frame waits and the second releases both.
  if (server.waiting.size() >= server.options.outputs.size()) AnswerWaiting(server);
}

// Frames that waited too long for the others are answered after all, and counted.
void AnswerOverdue(Server& server) {
  // Nothing is done until the oldest waiting frame has waited 500 ms; then the whole batch is
  // answered and counted as answered alone.
  if (server.waiting.empty() || std::chrono::steady_clock::now() - server.firstWaiting < std::chrono::milliseconds(500))
    return;
  {
    const std::lock_guard lock(server.mutex);
    server.record.framesAnsweredAlone += static_cast<int>(server.waiting.size());
  }
  AnswerWaiting(server);
}

const struct ext_image_copy_capture_frame_v1_interface FrameImplementation = {DestroyResource, AttachBuffer,
                                                                             DamageBuffer, Capture};

void FreeFrame(wl_resource* resource) {
  auto* frame = static_cast<Frame*>(wl_resource_get_user_data(resource));
  // A frame destroyed while waiting is removed first, so AnswerWaiting never answers a freed
  // resource.
  std::erase(frame->server->waiting, resource);
  delete frame;
}

// --- ext_image_copy_capture: sessions and the manager ---

void CreateFrame(wl_client* client, wl_resource* resource, std::uint32_t id) {
  const auto* session = static_cast<Session*>(wl_resource_get_user_data(resource));
  wl_resource* frame = wl_resource_create(client, &ext_image_copy_capture_frame_v1_interface, 1, id);
  // Copies the session, so the frame keeps its output, formats and fault even if the session
  // resource goes away.
  wl_resource_set_implementation(frame, &FrameImplementation, new Frame{session->server, *session}, FreeFrame);
}
const struct ext_image_copy_capture_session_v1_interface SessionImplementation = {CreateFrame, DestroyResource};

void FreeSession(wl_resource* resource) { delete static_cast<Session*>(wl_resource_get_user_data(resource)); }

void CreateSession(wl_client* client, wl_resource* resource, std::uint32_t id, wl_resource* source,
                   std::uint32_t options) {
  auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
  const TFault fault = server->TakeFault();
  {
    const std::lock_guard lock(server->mutex);
    // Records the options of the latest session, which the tests read to see whether the pointer
    // was requested.
    server->record.lastOptions = options;
  }
  auto* session = new Session{server, *static_cast<int*>(wl_resource_get_user_data(source)), server->options.shmFormats,
                              fault};
  // With no formats configured, only XRGB8888 is advertised. Configured lists are advertised as
  // given, though Paint accepts only the four 32-bit formats among them.
  if (session->formats.empty()) session->formats = {WL_SHM_FORMAT_XRGB8888};
  // Neither of these passes Paint's format check, so any buffer the client offers for this session
  // is refused.
  if (fault == TFault::UnreadableFormats) session->formats = {WL_SHM_FORMAT_NV12, WL_SHM_FORMAT_YUYV};
  wl_resource* created = wl_resource_create(client, &ext_image_copy_capture_session_v1_interface, 1, id);
  wl_resource_set_implementation(created, &SessionImplementation, session, FreeSession);
  // A stopped session sends no formats, size or done.
  if (fault == TFault::StopSession) {
    ext_image_copy_capture_session_v1_send_stopped(created);
    return;
  }
  const TFakeOutput& output = OutputOf(*server, session->output);
  for (const std::uint32_t format : session->formats) ext_image_copy_capture_session_v1_send_shm_format(created, format);
  // The buffer size is in output buffer pixels, the same size Paint demands.
  ext_image_copy_capture_session_v1_send_buffer_size(created, output.width, output.height);
  ext_image_copy_capture_session_v1_send_done(created);
}
void CreateCursorSession(wl_client*, wl_resource* resource, std::uint32_t, wl_resource*, wl_resource*) {
  // Any cursor session request ends in a protocol error on the manager.
  wl_resource_post_error(resource, 0, "the fake captures no cursor");
}
const struct ext_image_copy_capture_manager_v1_interface CopyManagerImplementation = {
    CreateSession, CreateCursorSession, DestroyResource};

void BindCopyManager(wl_client* client, void* data, std::uint32_t, std::uint32_t id) {
  wl_resource* resource = wl_resource_create(client, &ext_image_copy_capture_manager_v1_interface, 1, id);
  wl_resource_set_implementation(resource, &CopyManagerImplementation, data, nullptr);
}

// --- wlr-screencopy: every frame fails at once ---

void FailingCopy(wl_client*, wl_resource*, wl_resource*) {}
// The copy request needs no handling, since failed was already sent when the frame was made.
const struct zwlr_screencopy_frame_v1_interface ScreenCopyFrameImplementation = {FailingCopy, DestroyResource};

// Counts the request and fails the frame at once, so any copy through wlr-screencopy ends in
// failure.
void NewFailingFrame(wl_client* client, wl_resource* manager, std::uint32_t id) {
  auto* server = static_cast<Server*>(wl_resource_get_user_data(manager));
  {
    const std::lock_guard lock(server->mutex);
    ++server->record.screenCopyRequests;
  }
  wl_resource* frame = wl_resource_create(client, &zwlr_screencopy_frame_v1_interface, 1, id);
  wl_resource_set_implementation(frame, &ScreenCopyFrameImplementation, nullptr, nullptr);
  zwlr_screencopy_frame_v1_send_failed(frame);
}
void CaptureOutput(wl_client* client, wl_resource* manager, std::uint32_t id, std::int32_t, wl_resource*) {
  NewFailingFrame(client, manager, id);
}
void CaptureOutputRegion(wl_client* client, wl_resource* manager, std::uint32_t id, std::int32_t, wl_resource*,
                         std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  NewFailingFrame(client, manager, id);
}
const struct zwlr_screencopy_manager_v1_interface ScreenCopyImplementation = {CaptureOutput, CaptureOutputRegion,
                                                                             DestroyResource};

void BindScreenCopy(wl_client* client, void* data, std::uint32_t, std::uint32_t id) {
  wl_resource* resource = wl_resource_create(client, &zwlr_screencopy_manager_v1_interface, 1, id);
  wl_resource_set_implementation(resource, &ScreenCopyImplementation, data, nullptr);
}

// The listening socket in the private folder, for wl_display_add_socket_fd.
int Listen(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must also hold the terminating nul, hence >= rather than >.
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // On any failure the descriptor, if one was opened, is closed before throwing.
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot listen on " + path + ": " + std::strerror(errno));
  }
  return fd;
}

}  // namespace

FakeImageCapture::FakeImageCapture(TFakeOptions options) : server_(std::make_unique<Server>()) {
  Server& server = *server_;
  server.self = this;
  server.options = std::move(options);
  char folder[] = "/tmp/vantora-fake-capture-XXXXXX";  // mode 0700: a runtime folder of its own
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make the fake's folder");
  server.folder = folder;
  // Socket() hands this full path to clients in place of a display name.
  server.socket = server.folder + "/wayland-0";
  server.display = wl_display_create();
  // The display takes over the descriptor; a failure in Listen throws before this point.
  if (wl_display_add_socket_fd(server.display, Listen(server.socket)) != 0)
    throw std::runtime_error("the fake cannot serve its socket");
  // init_shm already supports ARGB8888 and XRGB8888; the two red-first formats are added so every
  // format Paint writes can be served.
  wl_display_init_shm(server.display);
  wl_display_add_shm_format(server.display, WL_SHM_FORMAT_XBGR8888);
  wl_display_add_shm_format(server.display, WL_SHM_FORMAT_ABGR8888);

  // All pairs are in place before the next loop hands out their addresses.
  for (std::size_t i = 0; i < server.options.outputs.size(); ++i)
    server.outputGlobals.emplace_back(&server, static_cast<int>(i));
  for (auto& global : server.outputGlobals) wl_global_create(server.display, &wl_output_interface, 2, &global, BindOutput);
  // Without imageCopyCapture, no ext globals exist, which leaves wlr-screencopy, if enabled, as
  // the only copy protocol.
  if (server.options.imageCopyCapture) {
    wl_global_create(server.display, &ext_output_image_capture_source_manager_v1_interface, 1, &server,
                     BindSourceManager);
    wl_global_create(server.display, &ext_image_copy_capture_manager_v1_interface, 1, &server, BindCopyManager);
  }
  if (server.options.failingScreenCopy)
    wl_global_create(server.display, &zwlr_screencopy_manager_v1_interface, 1, &server, BindScreenCopy);

  // The loop flushes first, so events queued by handlers and by AnswerOverdue go out; each
  // dispatch then waits at most 20 ms before the overdue check and the stop flag are looked at
  // again.
  server.thread = std::thread([&server] {
    wl_event_loop* loop = wl_display_get_event_loop(server.display);
    while (!server.stop) {
      wl_display_flush_clients(server.display);
      wl_event_loop_dispatch(loop, 20);
      AnswerOverdue(server);
    }
  });
}

FakeImageCapture::~FakeImageCapture() {
  // The thread must be joined before the display it uses is destroyed.
  server_->stop = true;
  server_->thread.join();
  wl_display_destroy_clients(server_->display);
  wl_display_destroy(server_->display);
  std::error_code error;
  // Errors are collected into error rather than thrown, so removing the folder cannot throw from
  // the destructor.
  std::filesystem::remove_all(server_->folder, error);
}

Rgb FakeImageCapture::Pixel(int output, int x, int y) const {
  const TFakeOutput& size = server_->options.outputs[output];
  // Red and green come from PixelAt for the output's size; blue is XORed with 0x55 times the
  // output index, so output 0 keeps PixelAt's blue and output 1 differs from it.
  const std::uint32_t pixel = testwindow::PixelAt(x, y, size.width, size.height);
  return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
          static_cast<std::uint8_t>((pixel ^ (0x55u * output)) & 0xFF)};
}

const std::string& FakeImageCapture::Socket() const { return server_->socket; }

void FakeImageCapture::InjectFault(TFault fault) {
  const std::lock_guard lock(server_->mutex);
  // Takes effect at the next session creation, not on frames already under way.
  server_->fault = fault;
}

TFakeRecord FakeImageCapture::Record() const {
  const std::lock_guard lock(server_->mutex);
  // Returns a copy taken under the lock, so the test reads a consistent snapshot while the server
  // thread keeps counting.
  return server_->record;
}

}  // namespace waylandtest
