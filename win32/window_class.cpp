/*
 * Fills in and registers a window class, so that windows can then be created under its name.
 */
#include "win32/window_class.h"

#include "win32/artwork.h"

namespace win32 {

void registerWindowClass(HINSTANCE module, const wchar_t* name, WNDPROC procedure, bool withProgramIcon)
{
    // Zeroed, so the fields not set below, both icons included when none is asked for, are null.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    if (withProgramIcon) {
        windowClass.hIcon = programIcon(module, GetSystemMetrics(SM_CXICON));
        windowClass.hIconSm = programIcon(module, GetSystemMetrics(SM_CXSMICON));
    }
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

} // namespace win32
