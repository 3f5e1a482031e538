/*
 * The constructor begins the paint and prepares an off-screen bitmap as large as the client area;
 * the destructor copies the invalid rectangle to the screen and ends the paint.
 */
#include "win32/buffered_paint.h"

namespace win32 {

BufferedPaint::BufferedPaint(HWND window) : window_(window), screen_(BeginPaint(window, &painting_))
{
    GetClientRect(window_, &client_);
    buffer_ = CreateCompatibleDC(screen_);
    bits_ = CreateCompatibleBitmap(screen_, client_.right, client_.bottom);
    oldBits_ = SelectObject(buffer_, bits_);
}

BufferedPaint::~BufferedPaint()
{
    const RECT& due = painting_.rcPaint;
    BitBlt(screen_, due.left, due.top, due.right - due.left, due.bottom - due.top, buffer_, due.left, due.top,
           SRCCOPY);
    // A bitmap cannot be deleted while selected, so the old one goes back first.
    SelectObject(buffer_, oldBits_);
    DeleteObject(bits_);
    DeleteDC(buffer_);
    EndPaint(window_, &painting_);
}

} // namespace win32
