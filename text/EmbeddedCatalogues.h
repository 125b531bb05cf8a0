#pragma once
// The compiled catalogues (msgfmt's .mo files) built into the program, one per language,
// in the order of the build's language list. Defined by a source the build generates.
#include <span>
#include <string_view>

namespace text {

struct TEmbeddedCatalogue {
  std::string_view language;
  std::span<const unsigned char> mo;
};

std::span<const TEmbeddedCatalogue> EmbeddedCatalogues();

}  // namespace text
