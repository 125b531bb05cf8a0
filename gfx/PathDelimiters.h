#pragma once
// How the file system spells a path: the separator folder paths end in, and the characters
// after which a file's own name begins.
#include <string_view>

namespace gfx {

#ifdef _WIN32
inline constexpr char PathDelimiter = '\\';
inline constexpr std::string_view NameDelimiters = "\\:";  // a drive's "C:" too
#else
inline constexpr char PathDelimiter = '/';
inline constexpr std::string_view NameDelimiters = "/";
#endif

}  // namespace gfx
