#pragma once
// Text of the Windows A functions (bytes of the ANSI code page) as UTF-8, the encoding of
// every message this program raises.
#include <string>
#include <string_view>

namespace gfx::win32 {

std::string Utf8FromAnsi(std::string_view ansi);

}  // namespace gfx::win32
