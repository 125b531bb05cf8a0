#pragma once
// The file formats a picture can be saved in: one table, one row per format. Everything
// that names or lists a format reads it from here; the encoders are Encoders.h's, so what
// only names formats (the window's design) links none of them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace output {

// Ordinals are the items of the window's format group.
enum OutputFormat { ofBMP, ofPNG, ofGIF, ofJPEG };

struct TFormatRow {
  OutputFormat format;          // its item index in the window's format group
  std::string_view extension;   // what its file names end with
  std::string_view name;        // its spelling on a command line
  std::string_view label;       // its item's text in the window
  std::string_view alias = {};  // another name it is known by, also read as an extension
};

// In the order of the window's items: iterate it for the items and the names.
inline constexpr TFormatRow OutputFormats[] = {
    {ofBMP, ".bmp", "bmp", "BMP"},
    {ofPNG, ".png", "png", "PNG"},
    {ofGIF, ".gif", "gif", "GIF"},
    {ofJPEG, ".jpg", "jpg", "JPEG", "jpeg"},
};

constexpr bool RowsAreInItemOrder() {
  for (std::size_t i = 0; i < std::size(OutputFormats); ++i)
    if (static_cast<std::size_t>(OutputFormats[i].format) != i) return false;
  return true;
}
static_assert(RowsAreInItemOrder(), "a row's place in the table is its item index");

const TFormatRow& FormatRow(OutputFormat format);

// ".bmp", ".png", ".gif", ".jpg".
std::string_view FormatExtension(OutputFormat format);

// The text from the last "." after the last "/" (on Windows "\" or ":"), lower-cased
// (ASCII); empty when there is none.
std::string PathExtension(std::string_view path);
// The format a path's extension names (a row's extension, or "." and its alias); nullopt
// for an extension no row has.
std::optional<OutputFormat> FormatFromPath(std::string_view path);
// The format a command line names ("bmp", ..., or an alias: "jpeg"); nullopt for a name
// no row has.
std::optional<OutputFormat> FormatFromName(std::string_view name);

}  // namespace output
