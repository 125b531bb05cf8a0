// vantora-save IN.bmp OUT.ext: loads a BMP file and saves its picture through the same
// dispatch a capture goes through (.bmp, .png, .gif, .jpg, chosen by OUT's extension).
// OUT is replaced only by a file written whole; on any failure it is left as it was.
// An error is one line: "vantora-save: <file>: <message>", with the system's reason
// in parentheses when the message does not already give it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Errors.h"
#include "output/OutputFormat.h"
#include "output/SaveBitmap.h"
#include "text/Catalogue.h"
#include "text/Language.h"
#include "tools/LibrarySearch.h"

namespace {

// %1: the formats' names; %2: their extensions.
constexpr text::Text UsageText{"save.usage"};
// %1: the extensions a name may end in.
constexpr text::Text UnknownFormatText{"save.unknownFormat"};

std::vector<std::string> Column(std::string_view output::TFormatRow::*field) {
  std::vector<std::string> values;
  for (const output::TFormatRow& row : output::OutputFormats) values.emplace_back(row.*field);
  return values;
}

int Fail(const std::string& file, const std::string& message) {
  std::fprintf(stderr, "vantora-save: %s: %s\n", gfx::PathForMessage(file).c_str(), message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  text::UseSystemLanguage();
  tools::RestrictLibrarySearch();
  if (argc != 3) {
    std::string extensions;
    for (const std::string& extension : Column(&output::TFormatRow::extension))
      extensions += (extensions.empty() ? "" : " ") + extension;
    const std::string usage = text::Format(UsageText, {text::OrList(Column(&output::TFormatRow::label)), extensions});
    std::fprintf(stderr, "%s\n", usage.c_str());
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  if (output::FormatFromPath(out) == std::nullopt)
    return Fail(out, text::Format(UnknownFormatText, {text::OrList(Column(&output::TFormatRow::extension))}));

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
