#pragma once
// Answering WM_PAINT through an off-screen buffer of the window's size: the
// window is drawn there whole, then the part the system asked for is copied to
// the screen at once, so nothing drawn in layers (labels over the picture, a
// caption over the backdrop) ever flickers.

#include <windows.h>

namespace win32 {

class BufferedPaint {
public:
    explicit BufferedPaint(HWND window);
    ~BufferedPaint();
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;

    // Where to draw, in client coordinates.
    HDC target() const { return buffer_; }
    const RECT& client() const { return client_; }

private:
    HWND window_;
    PAINTSTRUCT painting_{};
    HDC screen_;
    RECT client_{};
    HDC buffer_;
    HBITMAP bits_;
    HGDIOBJ oldBits_;
};

} // namespace win32
