/*
 * Turns image files written by the program back into plain pixel buffers for the tests: PNG
 * through libpng's simplified API, JPEG through libjpeg and GIF through giflib, each reading from
 * an in-memory span. A failure in any decoder is raised as std::runtime_error carrying the
 * library's message. Alongside the decoders sit a comparison that reports the first differing
 * pixel, a converter from gfx::TBitmap to the same RGB layout, whole-file read and write helpers,
 * and a seeded bitmap filled with pseudo-random bytes that reproduces for a given seed.
 */
#include "tests/support/Decoders.h"

#include "gfx/Bytes.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <utility>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace testsupport {

RGBImage DecodePNG(std::span<const std::uint8_t> file) {
  // libpng's simplified API needs the struct zeroed and its version set before begin_read, or the
  // call fails.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
    throw std::runtime_error(std::string("libpng: ") + image.message);
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Setting the format before finish_read makes libpng convert palette and gray images into plain
  // RGB, or RGBA when the file has alpha.
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  RGBImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.channels = alpha ? 4 : 3;
  // PNG_IMAGE_SIZE takes width, height and the chosen format. The 0 stride passed below means
  // tightly packed rows, so a 3x2 RGB image needs 18 bytes.
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("libpng: ") + image.message);
  return out;
}

namespace {
// pub must stay the first member, so the jpeg_error_mgr pointer libjpeg hands back can be cast to
// the whole JpegError to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};
// libjpeg's error_exit must not return; this jumps back to the setjmp in DecodeJPEG instead of
// letting the library exit the process.
void JpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
}  // namespace

RGBImage DecodeJPEG(std::span<const std::uint8_t> file) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = [](j_common_ptr) {};  // warnings are counted and raised below
  RGBImage out;
  // setjmp returns nonzero only when JpegErrorExit jumps here from inside a libjpeg call.
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error("libjpeg could not decode the file");
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(file.data()), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Set between reading the header and starting decompression, this makes grayscale files come out
  // as three channels too.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.channels = 3;
  out.pixels.resize(std::size_t(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Each output row is width*3 bytes, so with width 5 scanline 2 starts at byte 30.
    JSAMPROW row = out.pixels.data() + std::size_t(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  // libjpeg only warns about a file that ends early (and makes up the rest) or about
  // corrupt data: either is a file we did not write whole.
  const bool warned = err.pub.num_warnings > 0;
  jpeg_destroy_decompress(&cinfo);
  if (warned) throw std::runtime_error("libjpeg: the file is cut short or corrupt");
  return out;
}

namespace {
// A read cursor over the span, reached by GifRead through the file's UserData.
struct GifSource {
  std::span<const std::uint8_t> data;
  std::size_t position = 0;
};
int GifRead(GifFileType* gif, GifByteType* buffer, int count) {
  auto* src = static_cast<GifSource*>(gif->UserData);
  // Returns fewer bytes than asked at the end of the data, and 0 once everything is read; with 10
  // bytes left and 16 asked, it copies 10.
  const std::size_t n = std::min<std::size_t>(count, src->data.size() - src->position);
  std::memcpy(buffer, src->data.data() + src->position, n);
  src->position += n;
  return static_cast<int>(n);
}
}  // namespace

GIFImage DecodeGIF(std::span<const std::uint8_t> file) {
  GifSource source{file};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, GifRead, &error);
  if (gif == nullptr) throw std::runtime_error(std::string("giflib: ") + GifErrorString(error));
  if (DGifSlurp(gif) != GIF_OK) {
    // The message is copied before DGifCloseFile, which frees gif and its Error field.
    const std::string message = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    throw std::runtime_error("giflib: " + message);
  }
  GIFImage out;
  out.screenWidth = gif->SWidth;
  out.screenHeight = gif->SHeight;
  // Only the first frame is read; a file without images yields just the screen size.
  if (gif->ImageCount > 0) {
    const SavedImage& frame = gif->SavedImages[0];
    out.left = frame.ImageDesc.Left;
    out.top = frame.ImageDesc.Top;
    out.width = frame.ImageDesc.Width;
    out.height = frame.ImageDesc.Height;
    out.interlaced = frame.ImageDesc.Interlace;
    // RasterBits holds one palette index per pixel, width*height bytes in all.
    out.indices.assign(frame.RasterBits, frame.RasterBits + std::size_t(out.width) * out.height);
    // The frame's own colour map wins over the global one. Either is flattened to R,G,B triples,
    // and colorMap stays empty if neither exists.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (map)
      for (int i = 0; i < map->ColorCount; ++i) {
        out.colorMap.push_back(map->Colors[i].Red);
        out.colorMap.push_back(map->Colors[i].Green);
        out.colorMap.push_back(map->Colors[i].Blue);
      }
  }
  DGifCloseFile(gif, &error);
  return out;
}


RGBImage DecodeImageFile(const std::string& path) {
  // Chooses by the extension alone: ".png" goes to libpng and everything else is treated as BMP.
  if (path.ends_with(".png")) return DecodePNG(ReadFile(path));
  return DecodeBMPWithSystemTool(path);
}

std::string FirstDifference(const RGBImage& actual, const RGBImage& expected) {
  // Returns an empty string when the images match. Sizes are checked first; after that only the
  // first three channels are compared, so any alpha is ignored. A mismatch reads like "(2, 1):
  // ff0000, expected 00ff00".
  if (actual.width != expected.width || actual.height != expected.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::uint8_t* a = actual.At(x, y);
      const std::uint8_t* e = expected.At(x, y);
      if (a[0] != e[0] || a[1] != e[1] || a[2] != e[2]) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %02x%02x%02x, expected %02x%02x%02x", x, y, a[0], a[1], a[2], e[0],
                      e[1], e[2]);
        return text;
      }
    }
  }
  return "";
}

RGBImage ToRGB(const gfx::TBitmap& bitmap) {
  // The copy is converted, so the caller's bitmap keeps its pixel format.
  gfx::TBitmap copy;
  copy.Assign(const_cast<gfx::TBitmap*>(&bitmap));
  copy.SetPixelFormat(gfx::pf24bit);
  RGBImage out;
  out.width = copy.Width();
  out.height = copy.Height();
  out.pixels.reserve(std::size_t(out.width) * out.height * 3);
  for (int y = 0; y < copy.Height(); ++y) {
    const std::uint8_t* row = std::as_const(copy).ScanLine(y);
    for (int x = 0; x < copy.Width(); ++x) {
      // Scanlines store each pixel as B,G,R, so bytes 2, 1, 0 are pushed to give R,G,B.
      out.pixels.push_back(row[3 * x + 2]);
      out.pixels.push_back(row[3 * x + 1]);
      out.pixels.push_back(row[3 * x]);
    }
  }
  return out;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream stays failed after an open failure, so this single check covers both opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::unique_ptr<gfx::TBitmap> NewPatternBitmap(int width, int height, gfx::TPixelFormat format, unsigned seed) {
  auto bitmap = std::make_unique<gfx::TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(width, height);
  std::mt19937 random(seed);
  // bytes is the row stride, and used is what RowStride gives with its third argument 8. The loop
  // writes the smaller of the two on each row, and each random() value is cut to its low byte.
  const int bytes = static_cast<int>(gfx::RowStride(width, gfx::BitsPerPixel(format)));
  const int used = static_cast<int>(gfx::RowStride(width, gfx::BitsPerPixel(format), 8));
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap->ScanLine(y);
    for (int i = 0; i < used && i < bytes; ++i) row[i] = static_cast<std::uint8_t>(random());
  }
  return bitmap;
}

}  // namespace testsupport
