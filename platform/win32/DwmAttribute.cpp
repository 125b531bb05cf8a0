/*
 * Queries compositor window attributes through DwmGetWindowAttribute, which is looked up once in
 * dwmapi from the system folder; with no library or no entry, every query gives false.
 */
#include "platform/win32/DwmAttribute.h"

#include "platform/win32/SystemLibraries.h"

namespace win32 {
namespace {

using DwmGetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);

DwmGetWindowAttributeFn DwmGetWindowAttributeEntry() {
  // A static local, so the lookup runs only once; a nullptr result is kept as well.
  static const DwmGetWindowAttributeFn entry = [] {
    HMODULE dwm = LoadSystemLibrary(L"dwmapi.dll");
    return dwm == nullptr ? nullptr
                          : reinterpret_cast<DwmGetWindowAttributeFn>(
                                reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")));
  }();
  return entry;
}

}  // namespace

bool DwmWindowAttribute(HWND window, DWORD attribute, void* value, DWORD size) {
  const DwmGetWindowAttributeFn query = DwmGetWindowAttributeEntry();
  return query != nullptr && SUCCEEDED(query(window, attribute, value, size));
}

}  // namespace win32
