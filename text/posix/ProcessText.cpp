/*
 * Takes the arguments straight from argv and writes whole byte strings to the C standard streams,
 * flushing after each write so that a buffered failure shows in the result.
 */
#include "text/ProcessText.h"

#include <cstdio>

namespace text {
namespace {

bool WriteWhole(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

bool WriteOut(std::string_view utf8) { return WriteWhole(stdout, utf8); }
bool WriteErr(std::string_view utf8) { return WriteWhole(stderr, utf8); }
bool WriteOutBytes(std::string_view bytes) { return WriteWhole(stdout, bytes); }

}  // namespace text
