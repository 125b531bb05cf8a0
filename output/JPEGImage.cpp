#include "output/JPEGImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace output {

namespace {

constexpr std::size_t OutputBufferSize = 64 * 1024;
constexpr int OutOfMemoryCode = -1;

// Our error manager: a fatal error leaves the library's C frames with longjmp, and no C++
// exception ever travels through them. An error of our own callbacks is caught there, kept
// in `failure`, and ends the compression through the library's own error exit; it is
// raised again once we are back in our own code.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  std::exception_ptr* failure;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}
void FormatMessage(j_common_ptr, char* buffer) { buffer[0] = '\0'; }
void ResetErrorManager(j_common_ptr cinfo) {
  cinfo->err->num_warnings = 0;
  cinfo->err->msg_code = 0;
}

// Destination that hands the library's output buffer to our stream.
struct StreamDestination {
  jpeg_destination_mgr pub;
  gfx::TStream* stream;
  JOCTET buffer[OutputBufferSize];
};

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<StreamDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = OutputBufferSize;
}

// Writes count bytes of the buffer onto the stream. Whatever the stream raises (its write
// error, std::bad_alloc) is caught here, at the edge of the library's frames, and becomes
// the library's write error exit; the caught error is what the caller raises.
void DeliverOrExit(j_compress_ptr cinfo, std::size_t count) {
  auto* dest = reinterpret_cast<StreamDestination*>(cinfo->dest);
  bool written = false;
  try {
    dest->stream->WriteBuffer(dest->buffer, count);
    written = true;
  } catch (...) {
    *reinterpret_cast<ErrorManager*>(cinfo->err)->failure = std::current_exception();
  }
  if (!written) ERREXIT(cinfo, JERR_FILE_WRITE);  // outside the handler: nothing of C++ is left in flight
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  DeliverOrExit(cinfo, OutputBufferSize);
  InitDestination(cinfo);
  return TRUE;
}
void TermDestination(j_compress_ptr cinfo) {
  const std::size_t count = OutputBufferSize - cinfo->dest->free_in_buffer;
  if (count != 0) DeliverOrExit(cinfo, count);
}

// Runs the compression onto stream; returns 0 or the library's message code of a fatal
// error (`failure` set when our stream raised it). Only plain C data and what outlives
// the jump live in this frame, so leaving the library by longjmp skips no destructor.
int CompressRows(const gfx::TBitmap& bitmap, gfx::TStream& stream, int quality, std::exception_ptr& failure) {
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  ErrorManager err;
  std::memset(&err.pub, 0, sizeof err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.emit_message = EmitMessage;
  err.pub.output_message = OutputMessage;
  err.pub.format_message = FormatMessage;
  err.pub.reset_error_mgr = ResetErrorManager;
  err.failure = &failure;
  cinfo.err = &err.pub;
  auto* dest = static_cast<StreamDestination*>(std::malloc(sizeof(StreamDestination)));
  if (dest == nullptr) return OutOfMemoryCode;

  if (setjmp(err.jump) != 0) {
    const int code = err.pub.msg_code;
    jpeg_destroy_compress(&cinfo);
    std::free(dest);
    return code;
  }

  jpeg_CreateCompress(&cinfo, 62, sizeof cinfo);
  std::memset(dest, 0, sizeof(StreamDestination));
  dest->pub.init_destination = InitDestination;
  dest->pub.empty_output_buffer = EmptyOutputBuffer;
  dest->pub.term_destination = TermDestination;
  dest->stream = &stream;
  cinfo.dest = &dest->pub;

  if (!bitmap.Empty()) {
    cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width());
    cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height());
    cinfo.input_components = 3;
    // The rows are stored blue, green, red: let the library read them as they are.
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    cinfo.dct_method = JDCT_FLOAT;  // this library's default is the integer DCT
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    for (int y = 0; y < bitmap.Height(); ++y) {
      JSAMPROW row = const_cast<JSAMPROW>(bitmap.ScanLine(y));  // top row first
      jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
  }
  jpeg_destroy_compress(&cinfo);
  std::free(dest);
  return 0;
}

}  // namespace

EJPEG::EJPEG(int messageCode)
    : gfx::EInvalidGraphic("JPEG エラー #" + std::to_string(messageCode)), messageCode_(messageCode) {}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetWidth(int) { throw gfx::EInvalidGraphicOperation("JPEG イメージのサイズは変更できません"); }
void TJPEGImage::SetHeight(int) { throw gfx::EInvalidGraphicOperation("JPEG イメージのサイズは変更できません"); }

void TJPEGImage::Assign(gfx::TPersistent* source) {
  if (auto* bitmap = dynamic_cast<gfx::TBitmap*>(source)) {
    bitmap_.Assign(bitmap);
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TJPEGImage::SaveToStream(gfx::TStream& stream) {
  // The save road brings every picture to 24 bits before an encoder sees it.
  if (!bitmap_.Empty() && bitmap_.PixelFormat() != gfx::pf24bit)
    throw gfx::EInvalidGraphic(std::string(gfx::Msg::InvalidPixelFormat));
  std::exception_ptr failure;
  const int code = CompressRows(bitmap_, stream, CompressionQuality, failure);
  if (failure) std::rethrow_exception(failure);
  if (code == OutOfMemoryCode) throw gfx::EOutOfMemory();
  if (code != 0) throw EJPEG(code);
}

}  // namespace output
