/*
 * Looks up the newer DPI functions in user32 and falls back to older calls where they are absent
 * or fail. Each result is kept in a function's static variable, so the lookup happens once.
 */
#include "win32/dpi.h"

namespace win32 {
namespace {

template <class Function>
Function user32Function(const char* name)
{
    // Takes no reference on the module, so there is nothing to release.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                             : nullptr;
}

} // namespace

int dpiOf(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0)
            return static_cast<int>(dpi);
    }
    // Reached without the function, without a window or when it answers 0; then the screen's DPI
    // counts, and 96, which is 100%, if even that is unavailable.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

void adjustWindowRect(RECT& rect, DWORD style, DWORD extendedStyle, int dpi)
{
    using AdjustFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32Function<AdjustFunction>("AdjustWindowRectExForDpi");
    if (adjustForDpi != nullptr && adjustForDpi(&rect, style, FALSE, extendedStyle, static_cast<UINT>(dpi)))
        return;
    // This older call knows no DPI, so the argument is ignored here.
    AdjustWindowRectEx(&rect, style, FALSE, extendedStyle);
}

void enableNonClientScaling(HWND window)
{
    using EnableFunction = BOOL(WINAPI*)(HWND);
    static const auto enable = user32Function<EnableFunction>("EnableNonClientDpiScaling");
    if (enable != nullptr)
        enable(window);
}

} // namespace win32
