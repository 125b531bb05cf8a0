// vantora-save IN.bmp OUT.ext: loads a BMP file and saves its picture through the same
// dispatch a capture goes through (.bmp, .png, .gif, .jpg, chosen by OUT's extension).
// OUT is replaced only by a file written whole; on any failure it is left as it was.
// An error is one line: "vantora-save: <file>: <message>", with the system's reason
// in parentheses when the message does not already give it.
#include <cstdio>
#include <exception>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Errors.h"
#include "output/SaveBitmap.h"
#include "tools/LibrarySearch.h"

namespace {

int Fail(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "vantora-save: %s: %s\n", gfx::PathForMessage(file).c_str(), message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  tools::RestrictLibrarySearch();
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: vantora-save IN.bmp OUT.ext\n"
                 "  Loads IN (an uncompressed BMP of 1, 4, 8, 16, 24 or 32 bits) and writes OUT\n"
                 "  as BMP, PNG, GIF or JPEG, chosen by its extension (.bmp .png .gif .jpg).\n");
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  if (output::FormatFromPath(out) == std::nullopt)
    return Fail(out, "unknown output format (use .bmp, .png, .gif or .jpg)");

  gfx::TBitmap bitmap;
  try {
    bitmap.LoadFromFile(in);
  } catch (const std::exception& e) {
    return Fail(in, gfx::MessageWithReason(e));
  }
  try {
    output::SaveBitmap(bitmap, out);
  } catch (const std::exception& e) {
    return Fail(out, gfx::MessageWithReason(e));
  }
  return 0;
}
