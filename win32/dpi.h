#pragma once
// Per-monitor DPI, where the system has it (Windows 10 and later); older
// systems report one DPI for every screen. The functions are looked up at run
// time so the program still starts on Windows 7.

#include <windows.h>

namespace win32 {

inline constexpr UINT kDpiChangedMessage = 0x02E0; // WM_DPICHANGED

int dpiOf(HWND window);
void adjustWindowRect(RECT& rect, DWORD style, DWORD extendedStyle, int dpi);
// Caption and borders scale with the screen's DPI (needed before Windows 10
// 1703 gave it to every per-monitor-aware window).
void enableNonClientScaling(HWND window);

} // namespace win32
