// The BMP decoder of the system the tests run on here: netpbm's bmptopnm.
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "tests/support/Decoders.h"

namespace testsupport {

RGBImage DecodeBMPWithSystemTool(const std::string& path) {
  const std::string command = "bmptopnm '" + path + "' 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run bmptopnm");
  std::vector<std::uint8_t> data;
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) data.insert(data.end(), buffer, buffer + n);
  if (::pclose(pipe) != 0) throw std::runtime_error("bmptopnm refused " + path);
  // Binary PPM: "P6 <w> <h> <max>" then one whitespace byte, then RGB rows.
  std::size_t pos = 0;
  auto token = [&]() {
    while (pos < data.size() && std::isspace(data[pos])) ++pos;
    std::string t;
    while (pos < data.size() && !std::isspace(data[pos])) t += static_cast<char>(data[pos++]);
    return t;
  };
  if (token() != "P6") throw std::runtime_error("bmptopnm did not give a PPM");
  RGBImage out;
  out.width = std::stoi(token());
  out.height = std::stoi(token());
  if (std::stoi(token()) != 255) throw std::runtime_error("unexpected PPM depth");
  ++pos;
  out.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
  if (out.pixels.size() != std::size_t(out.width) * out.height * 3) throw std::runtime_error("short PPM");
  return out;
}

}  // namespace testsupport
