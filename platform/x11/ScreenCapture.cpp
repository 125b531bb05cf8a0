/*
 * Copies the screen's root window into a 24-bit TBitmap. ReadPixelLayout reads how the server
 * stores pixels at the root depth and visual; BitmapFormatFor and RowCopy refuse layouts that are
 * not true colour and choose a row converter, a fixed gfx source layout where the masks match one
 * and the per-mask converter otherwise. Copy clips the rectangle to the screen and fetches it in
 * bands of about bandBytes_, through a SharedSegment kept between calls or, once shared memory is
 * missing or fails, through plain GetImage; shmState_ remembers which. Each band's rows are
 * converted straight into the bitmap's scan lines.
 */
#include "platform/x11/ScreenCapture.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstring>

#include "app/ports/ScreenReadError.h"
#include "gfx/Errors.h"
#include "gfx/PixelRows.h"
#include "platform/x11/Xcb.h"

namespace x11 {

namespace {

// %1: the screen's bits per pixel.
constexpr text::Text DepthUnsupportedText{"screen.depthUnsupported"};


bool Is565(const PixelLayout& l) { return l.redMask == 0xF800 && l.greenMask == 0x07E0 && l.blueMask == 0x001F; }
bool Is555(const PixelLayout& l) { return l.redMask == 0x7C00 && l.greenMask == 0x03E0 && l.blueMask == 0x001F; }
bool Is888(const PixelLayout& l) { return l.redMask == 0xFF0000 && l.greenMask == 0x00FF00 && l.blueMask == 0x0000FF; }

}  // namespace

// Pixmap format and masks stay zero when nothing matches the root depth or visual, and
// BitmapFormatFor then refuses the layout.
PixelLayout ReadPixelLayout(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  PixelLayout layout;
  layout.depth = screen->root_depth;
  layout.lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
    if (formats.data->depth == screen->root_depth) {
      layout.bitsPerPixel = formats.data->bits_per_pixel;
      layout.scanlinePad = formats.data->scanline_pad;
    }
  }
  for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
      if (visuals.data->visual_id != screen->root_visual) continue;
      layout.trueColor = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR;
      layout.redMask = visuals.data->red_mask;
      layout.greenMask = visuals.data->green_mask;
      layout.blueMask = visuals.data->blue_mask;
    }
  }
  return layout;
}

// A depth-8 PseudoColor screen, for one, raises with its depth as %1.
gfx::TPixelFormat BitmapFormatFor(const PixelLayout& layout) {
  const bool packed = layout.bitsPerPixel == 16 || layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32;
  if (!layout.trueColor || !packed || layout.scanlinePad % 8 != 0 || layout.scanlinePad == 0)
    throw gfx::EInvalidGraphicOperation(text::Format(DepthUnsupportedText, {std::to_string(layout.depth)}));
  return gfx::pf24bit;
}

// masked_ is built before the check, but fixed_ is set only after the layout passes; 24 bits per
// pixel and big-endian 32-bit 8-8-8 stay with the masked converter.
RowCopy::RowCopy(const PixelLayout& layout)
    : masked_{layout.bitsPerPixel / 8, layout.lsbFirst, layout.redMask, layout.greenMask, layout.blueMask} {
  BitmapFormatFor(layout);  // refuses what cannot be read
  if (layout.bitsPerPixel == 16 && Is565(layout))
    fixed_ = gfx::ChooseSourceRow(layout.lsbFirst ? gfx::slRGB565 : gfx::slRGB565BigEndian);
  else if (layout.bitsPerPixel == 16 && Is555(layout))
    fixed_ = gfx::ChooseSourceRow(layout.lsbFirst ? gfx::slRGB555 : gfx::slRGB555BigEndian);
  else if (layout.bitsPerPixel == 32 && layout.lsbFirst && Is888(layout))
    fixed_ = gfx::ChooseSourceRow(gfx::slBGRX);
}

void RowCopy::operator()(const std::uint8_t* src, std::uint8_t* dst, int width) const {
  if (fixed_)
    fixed_(src, dst, width);
  else
    gfx::MaskedRowToBGR24(masked_, src, dst, width);
}

// Bits are rounded up to the scanline pad: width 1001 at 24 bits with pad 32 gives 24024 bits, 751
// units of 32, so 3004 bytes.
std::size_t ServerRowBytes(const PixelLayout& layout, int width) {
  const std::size_t bits = static_cast<std::size_t>(width) * layout.bitsPerPixel;
  const std::size_t pad = static_cast<std::size_t>(layout.scanlinePad);
  return (bits + pad - 1) / pad * pad / 8;
}

// A System V shared-memory segment attached to this process and to the server. It is
// marked for removal as soon as the server holds it, so it cannot outlive the program.
class ScreenCapture::SharedSegment {
 public:
  static std::unique_ptr<SharedSegment> Create(xcb_connection_t* connection, std::size_t size) {
    // A private segment readable and writable by this user alone; failure means no segment, and
    // the caller falls back to GetImage.
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
      shmctl(id, IPC_RMID, nullptr);
      return nullptr;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(connection);
    Reply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_shm_attach_checked(connection, seg, static_cast<std::uint32_t>(id), 0)));
    // The mark is made after the server's attach has been checked, and before the error test, so
    // the segment is removed in every case once both sides detach.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
      shmdt(address);
      return nullptr;
    }
#ifdef MADV_POPULATE_READ
    // Every band is read through all of it: its pages mapped in one call rather than one
    // fault each (a kernel older than 5.14 refuses the advice, and the faults come instead).
    madvise(address, size, MADV_POPULATE_READ);
#endif
    return std::unique_ptr<SharedSegment>(new SharedSegment(connection, seg, address, size));
  }
  // Detach is sent to the server and flushed before this process unmaps its own view.
  ~SharedSegment() {
    xcb_shm_detach(connection_, seg_);
    xcb_flush(connection_);
    shmdt(address_);
  }
  xcb_shm_seg_t Seg() const { return seg_; }
  const std::uint8_t* Data() const { return static_cast<const std::uint8_t*>(address_); }
  std::size_t Size() const { return size_; }

 private:
  SharedSegment(xcb_connection_t* c, xcb_shm_seg_t seg, void* address, std::size_t size)
      : connection_(c), seg_(seg), address_(address), size_(size) {}
  xcb_connection_t* connection_;
  xcb_shm_seg_t seg_;
  void* address_;
  std::size_t size_;
};

ScreenCapture::ScreenCapture(xcb_connection_t* connection, const xcb_screen_t* screen, std::size_t bandBytes)
    : connection_(connection),
      screen_(screen),
      layout_(ReadPixelLayout(xcb_get_setup(connection), screen)),
      bandBytes_(bandBytes) {}

ScreenCapture::~ScreenCapture() = default;

// The extension is queried on the first call only; Copy sets shmState_ to 0 when sharing fails
// later.
bool ScreenCapture::UsesSharedMemory() {
  if (shmState_ < 0) {
    shmState_ = 0;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (extension && extension->present) {
      Reply<xcb_shm_query_version_reply_t> version(
          xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr));
      shmState_ = version ? 1 : 0;
    }
  }
  return shmState_ == 1;
}

std::size_t ScreenCapture::SharedSegmentBytes() const { return segment_ ? segment_->Size() : 0; }

void ScreenCapture::Copy(int left, int top, gfx::TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  const gfx::TPixelFormat format = BitmapFormat();
  if (bitmap.PixelFormat() != format) throw gfx::EInvalidGraphicOperation(std::string(gfx::Msg::InvalidPixelFormat));
  // Raises here, before anything is read, for a layout that cannot be converted.
  const RowCopy copyRow(layout_);

  // The part of the rectangle that lies on the screen.
  const std::int64_t x0 = std::max<std::int64_t>(left, 0), y0 = std::max<std::int64_t>(top, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(left) + bitmap.Width(), screen_->width_in_pixels);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(top) + bitmap.Height(), screen_->height_in_pixels);
  if (x0 >= x1 || y0 >= y1) return;
  const int width = static_cast<int>(x1 - x0);
  const std::size_t rowBytes = ServerRowBytes(layout_, width);
  // At least one row per band: 1 MiB over 3840 pixels at 32 bits (15360 bytes a row) gives 68
  // rows, so 2160 rows take 32 bands.
  const int rowsPerBand = static_cast<int>(std::max<std::size_t>(1, bandBytes_ / rowBytes));
  const std::size_t dstOffset = static_cast<std::size_t>(x0 - left) * gfx::BitsPerPixel(format) / 8;

  for (int y = static_cast<int>(y0); y < y1; y += rowsPerBand) {
    const int rows = static_cast<int>(std::min<std::int64_t>(rowsPerBand, y1 - y));
    const std::uint8_t* band = nullptr;
    Reply<xcb_get_image_reply_t> plain;
    if (UsesSharedMemory()) {
      const std::size_t need = std::max(bandBytes_, rowBytes);
      // Rows never exceed rowsPerBand, so a segment of max(bandBytes_, rowBytes) holds every band;
      // one too small is replaced.
      if (!segment_ || segment_->Size() < rowBytes * rows) segment_ = SharedSegment::Create(connection_, need);
      if (segment_) {
        Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(
            connection_,
            xcb_shm_get_image(connection_, screen_->root, static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y),
                              static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), ~0u,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, segment_->Seg(), 0),
            nullptr));
        // The band is read straight from the segment, which the next band's request overwrites
        // only after these rows are converted.
        if (reply) band = segment_->Data();
      }
      if (!band) {  // the server cannot share memory with us (remote, or refused): this band and
                    // every later one come through plain GetImage
        segment_.reset();
        shmState_ = 0;
      }
    }
    if (!band) {
      plain.reset(xcb_get_image_reply(
          connection_,
          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, static_cast<std::int16_t>(x0),
                        static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                        static_cast<std::uint16_t>(rows), ~0u),
          nullptr));
      // A band the server does not give (the connection lost, the screen shrunk under us)
      // ends the capture: a picture with a black band in it would be a wrong picture.
      if (!plain || static_cast<std::size_t>(xcb_get_image_data_length(plain.get())) < rowBytes * rows)
        throw app::EScreenReadError(app::ScreenReadFailedText);
      band = xcb_get_image_data(plain.get());
    }
    // Bitmap row 0 is screen row top, so screen row y + r lands on scan line y - top + r.
    for (int r = 0; r < rows; ++r)
      copyRow(band + rowBytes * r, bitmap.ScanLine(static_cast<int>(y - top + r)) + dstOffset, width);
  }
}

}  // namespace x11
