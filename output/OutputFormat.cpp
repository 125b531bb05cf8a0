/*
 * Looks formats up in the one format table by value, by path extension or by command-line name.
 */
#include "output/OutputFormat.h"

#include "gfx/PathDelimiters.h"

namespace output {

const TFormatRow& FormatRow(OutputFormat format) {
  const auto index = static_cast<std::size_t>(format);
  // An out-of-range value falls back to the first row (BMP) instead of reading past the table.
  return OutputFormats[index < std::size(OutputFormats) ? index : 0];
}

std::string_view FormatExtension(OutputFormat format) { return FormatRow(format).extension; }

std::string PathExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of(gfx::NameDelimiters);
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last separator belongs to a folder: "a.d/file" has slash 3 and dot 1, so no
  // extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

std::optional<OutputFormat> FormatFromPath(std::string_view path) {
  const std::string ext = PathExtension(path);
  for (const TFormatRow& row : OutputFormats)
    if (ext == row.extension || (!row.alias.empty() && ext.size() > 1 && ext.substr(1) == row.alias)) return row.format;
  return std::nullopt;
}

std::optional<OutputFormat> FormatFromName(std::string_view name) {
  for (const TFormatRow& row : OutputFormats)
    if (name == row.name || (!row.alias.empty() && name == row.alias)) return row.format;
  return std::nullopt;
}

}  // namespace output
