#pragma once
// The four file formats a picture can be saved in, the extension each is named with,
// and the reverse: the format a file name asks for.
#include <optional>
#include <string>
#include <string_view>

namespace output {

// Ordinals are the items of the window's format group.
enum OutputFormat { ofBMP, ofPNG, ofGIF, ofJPEG };

// ".bmp", ".png", ".gif", ".jpg".
std::string_view FormatExtension(OutputFormat format);

// The text from the last "." after the last "/" (on Windows "\" or ":"), lower-cased
// (ASCII); empty when there is none.
std::string PathExtension(std::string_view path);
// The format a path's extension names; nullopt for anything but .bmp, .png, .gif, .jpg.
std::optional<OutputFormat> FormatFromPath(std::string_view path);

}  // namespace output
