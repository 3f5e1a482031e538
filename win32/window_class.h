#pragma once
// The program's window classes are registered alike: the arrow cursor and, for
// a top-level window, the program's icon at the system's two sizes.

#include <windows.h>

namespace win32 {

void registerWindowClass(HINSTANCE module, const wchar_t* name, WNDPROC procedure, bool withProgramIcon);

} // namespace win32
