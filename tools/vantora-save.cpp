// vantora-save IN.bmp OUT.ext: loads a BMP file and saves its picture through the same
// dispatch a capture goes through (.bmp, .png, .gif, .jpg or .jpeg, chosen by OUT's
// extension). OUT is replaced only by a file written whole; on any failure it is left as
// it was. An error is one line: "vantora-save: <file>: <message>", with the system's
// reason in parentheses when the message does not already give it; exit status 1, or 2
// for a command line it cannot read.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "gfx/Bitmap.h"
#include "gfx/Errors.h"
#include "output/OutputFormat.h"
#include "output/SaveBitmap.h"
#include "text/Catalogue.h"
#include "text/Language.h"
#include "text/ProcessText.h"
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
  text::WriteErr("vantora-save: " + gfx::PathForMessage(file) + ": " + message + "\n");
  return 1;
}

std::string Usage() {
  std::string extensions;
  for (const std::string& extension : Column(&output::TFormatRow::extension))
    extensions += (extensions.empty() ? "" : " ") + extension;
  return text::Format(UsageText, {text::OrList(Column(&output::TFormatRow::label)), extensions}) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  text::UseSystemLanguage();
  tools::RestrictLibrarySearch();
  const std::string_view first = argc == 2 ? argv[1] : "";
  if (first == "-h" || first == "--help") return text::WriteOut(Usage()) ? 0 : 1;
  if (first == "-V" || first == "--version") return text::WriteOut(app::VersionLine("vantora-save")) ? 0 : 1;
  if (argc != 3) {
    text::WriteErr(Usage());
    return 2;
  }
  // The names as the file calls take them: the process's code page's bytes (on Windows
  // UTF-8 too, where the manifest's code page is honoured).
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
