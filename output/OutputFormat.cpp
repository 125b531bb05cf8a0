#include "output/OutputFormat.h"

#include "gfx/PathDelimiters.h"

namespace output {

std::string_view FormatExtension(OutputFormat format) {
  switch (format) {
    case ofBMP: return ".bmp";
    case ofPNG: return ".png";
    case ofGIF: return ".gif";
    case ofJPEG: return ".jpg";
  }
  return ".bmp";
}

std::string PathExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of(gfx::NameDelimiters);
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

std::optional<OutputFormat> FormatFromPath(std::string_view path) {
  const std::string ext = PathExtension(path);
  for (OutputFormat format : {ofBMP, ofPNG, ofGIF, ofJPEG})
    if (ext == FormatExtension(format)) return format;
  return std::nullopt;
}

}  // namespace output
