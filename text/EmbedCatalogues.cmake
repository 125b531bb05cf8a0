# Writes a C++ source that holds the compiled catalogues FOLDER/<language>.mo of every
# language in LANGUAGES as byte arrays, and the table text::EmbeddedCatalogues() returns.
set(source "// Generated from the compiled catalogues; do not edit.\n#include \"text/EmbeddedCatalogues.h\"\n\nnamespace text {\nnamespace {\n")
set(table "")
foreach(language ${LANGUAGES})
  file(READ ${FOLDER}/${language}.mo hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n  " bytes "${bytes}")
  string(APPEND source "const unsigned char mo_${language}[] = {\n  ${bytes}\n};\n")
  string(APPEND table "    {\"${language}\", mo_${language}},\n")
endforeach()
string(APPEND source "const TEmbeddedCatalogue catalogues[] = {\n${table}};\n}  // namespace\n\n"
       "std::span<const TEmbeddedCatalogue> EmbeddedCatalogues() { return catalogues; }\n\n}  // namespace text\n")
file(WRITE ${OUTPUT} "${source}")
