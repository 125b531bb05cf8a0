#pragma once
// Libraries loaded at run time come from the system folder only. The default search
// starts in the program's own folder (often the Downloads folder, where anyone's files
// land), so a library of the same name placed there would run its code in this process.
// No <windows.h> here: its A/W macros would rename the desktop port's GetWindowText.

struct HINSTANCE__;

namespace win32 {

// Limits the library search of the whole process, the system's own run-time loads
// included, to the system folder. First thing in each program.
void SearchSystemLibrariesOnly();

// The system folder's library of that name (an HMODULE), or nullptr (GetLastError tells why).
HINSTANCE__* LoadSystemLibrary(const wchar_t* name);

}  // namespace win32
