#pragma once
// A program's text with the world: its arguments, its standard output and standard error
// (for text, and for a picture piped on).
#include <string>
#include <string_view>
#include <vector>

namespace text {

// The arguments after the program's name, in UTF-8 (on Windows read from the wide command
// line, so that names in any script arrive whole).
std::vector<std::string> Arguments(int argc, char** argv);

// Writes UTF-8 text whole; false when it could not be written. On Windows a console gets
// it as UTF-16 (through its own code page it would be garbled), a file or a pipe the UTF-8
// bytes, and a window program started from a console writes to that console.
bool WriteOut(std::string_view utf8);
bool WriteErr(std::string_view utf8);

// Writes bytes to standard output as they are (a picture for a pipe); false when they
// could not all be written.
bool WriteOutBytes(std::string_view bytes);

}  // namespace text
