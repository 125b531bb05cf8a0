#include "gfx/PathKind.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "gfx/win32/AnsiText.h"

namespace gfx {
namespace {

// A reparse point (a link or junction, also to a folder) is a name of its own.
TPathKind KindOfAttributes(DWORD attributes) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  return folder ? TPathKind::pkFolder : TPathKind::pkOther;
}

// The system's upper case of a name: what its file systems compare names by.
std::wstring UpperCase(std::wstring_view text) {
  std::wstring upper(text.size(), L'\0');
  const int size = static_cast<int>(text.size());
  if (size > 0)
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), size, upper.data(), size, nullptr, nullptr, 0);
  return upper;
}

}  // namespace

// A name the system cannot look at counts as free: creating the file then reports why.
TPathKind PathKindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return TPathKind::pkNone;
  return KindOfAttributes(attributes);
}

// A junction or a folder link carries the folder attribute of its own.
bool NamesFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder part is cut in UTF-16, where no trail byte of a double-byte character passes
// for a "\". The system's pattern also matches short (8.3) names: what the key does not
// start like is left out.
std::vector<std::string> TakenPathsStartingWith(const std::string& namesStart) {
  std::vector<std::string> taken;
  const std::wstring wide = win32::WideFromCodePage(CP_ACP, namesStart);
  if (wide.empty() != namesStart.empty()) return taken;  // bytes the code page cannot read
  const std::size_t cut = wide.find_last_of(L"\\/:");
  const std::string folder = cut == std::wstring::npos
                                 ? std::string()
                                 : win32::CodePageFromWide(CP_ACP, std::wstring_view(wide).substr(0, cut + 1));
  const std::string startKey = PathKey(namesStart);
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = FindFirstFileExW((wide + L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (listing == INVALID_HANDLE_VALUE) return taken;
  do {
    if (KindOfAttributes(entry.dwFileAttributes) != TPathKind::pkOther) continue;
    const std::optional<std::string> name = win32::SpelledInCodePage(CP_ACP, entry.cFileName);
    if (!name) continue;
    std::string path = folder + *name;
    if (PathKey(path).starts_with(startKey)) taken.push_back(std::move(path));
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return taken;
}

// UTF-16 units kept as bytes: every name stays a key of its own.
std::string PathKey(std::string_view path) {
  const std::wstring upper = UpperCase(win32::WideFromCodePage(CP_ACP, path));
  return std::string(reinterpret_cast<const char*>(upper.data()), upper.size() * sizeof(wchar_t));
}

}  // namespace gfx
