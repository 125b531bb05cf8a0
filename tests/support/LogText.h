#pragma once
// Reading the logs and files the services under test write, for checks and for failure
// messages.
#include <cstddef>
#include <string>

namespace testsupport {

// The contents of a text file ("" when missing).
std::string ReadText(const std::string& path);

// The last `lines` lines of `text` (all of it when it has fewer), for a failure message.
std::string LastLines(const std::string& text, std::size_t lines = 15);

}  // namespace testsupport
