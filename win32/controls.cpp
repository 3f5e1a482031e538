/*
 * Draws labels and pictures directly on the page and wraps child windows for everything the user
 * operates. Boxes are turned into pixels by the page, at creation and again in layout when the
 * scale changes. Notifications from the standard controls reach command, which runs the stored
 * handler before the new state goes to the test log. GlyphButton instead has its own window class:
 * its procedure finds the object through the window's user data, follows the mouse in three flags
 * and ends a completed press in click.
 */
#include "win32/controls.h"

#include "pages/page_rules.h"
#include "win32/application.h"
#include "win32/artwork.h"
#include "win32/buffered_paint.h"
#include "win32/handler.h"
#include "win32/page_frame.h"
#include "win32/test_log.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <cwctype>

namespace win32 {

// ---- Label

Label::Label(PageFrame& page, Box box, const std::string& text, Font font, unsigned options, COLORREF colour)
    : page_(page), box_(box), text_(text), font_(font), options_(options), colour_(colour)
{
}

// A width of 0 stretches the area to the right and bottom edges of the page, ignoring the box's
// height as well. At 100% a label at x 10 on a page 400 wide covers 10 to 400, so invalidating it
// also wipes a longer old text.
RECT Label::area() const
{
    RECT area = page_.scaled(box_);
    if (box_.width == 0) {
        RECT client;
        GetClientRect(page_.window(), &client);
        area.right = client.right;
        area.bottom = client.bottom;
    }
    return area;
}

void Label::setText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    page_.invalidate(area());
}

void Label::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    page_.invalidate(area());
}

// The background mode is not set here, so the caller must hand over a target already set to
// transparent. The text colour stays changed afterwards; only the font is put back.
void Label::draw(HDC target)
{
    RECT where = area();
    UINT format = 0;
    format |= (options_ & kRight) != 0 ? DT_RIGHT : DT_LEFT;
    if ((options_ & kWordWrap) != 0)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE;
    if ((options_ & kPathEllipsis) != 0)
        format |= DT_PATH_ELLIPSIS;
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    if ((options_ & kCentreVertically) != 0)
        format |= DT_VCENTER | DT_SINGLELINE;
    HGDIOBJ old = SelectObject(target, page_.font(font_));
    // Being disabled outranks a colour of the label's own.
    const COLORREF colour = !enabled_ ? GetSysColor(COLOR_GRAYTEXT)
                            : colour_ == kDefaultColour ? GetSysColor(COLOR_BTNTEXT)
                                                     : colour_;
    SetTextColor(target, colour);
    const std::wstring shown = wide(text_);
    DrawTextW(target, shown.c_str(), static_cast<int>(shown.size()), &where, format);
    SelectObject(target, old);
}

// ---- Image

void Image::draw(HDC target)
{
    artwork::draw(target, artwork_, page_.scaled(box_));
}

// ---- Control

void Control::createWindow(const wchar_t* windowClass, const std::wstring& text, DWORD style, DWORD extendedStyle,
                           int id)
{
    id_ = id;
    const RECT where = page_.scaled(box_);
    // For a child window the menu argument carries its id, which comes back in WM_COMMAND.
    window_ = CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, where.left,
                              where.top, where.right - where.left, where.bottom - where.top, page_.window(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Application::instance().module(),
                              nullptr);
}

void Control::changed(const std::string& state) const
{
    TestLog::write({"changed", name_, state});
}

void Control::setEnabled(bool enabled)
{
    EnableWindow(window_, enabled ? TRUE : FALSE);
}

bool Control::enabled() const
{
    return IsWindowEnabled(window_) != FALSE;
}

// Also gives the window its font: createWindow sets none, so a new control shows the system's
// default font until this has run.
void Control::layout()
{
    const RECT where = page_.scaled(box_);
    SetWindowPos(window_, nullptr, where.left, where.top, where.right - where.left, where.bottom - where.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(page_.font(kPageFont)), TRUE);
}

// ---- Edit

Edit::Edit(PageFrame& page, Box box, bool readOnly, int id) : Control(page, box)
{
    createWindow(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0), WS_EX_CLIENTEDGE, id);
}

std::string Edit::text() const
{
    // The reported length excludes the terminating null, hence the extra character, and may exceed
    // the real length, so the text is cut to what was actually copied.
    const int length = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return narrow(text);
}

void Edit::setText(const std::string& text)
{
    // The edit itself raises its change event only when the text differs.
    SetWindowTextW(window_, wide(text).c_str());
}

void Edit::command(int code)
{
    if (code != EN_CHANGE)
        return;
    if (onChange_)
        onChange_();
    // The text is read back only for an active log, which spares a copy on every keystroke.
    if (TestLog::active())
        changed(text());
}

// ---- CheckBox

CheckBox::CheckBox(PageFrame& page, Box box, bool checked, int id) : Control(page, box)
{
    createWindow(L"BUTTON", L"", WS_TABSTOP | BS_AUTOCHECKBOX, 0, id);
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CheckBox::checked() const
{
    return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::setChecked(bool checked)
{
    // Stops here when nothing changes, so a handler that sets the same state again does not call
    // itself without end.
    if (checked == this->checked())
        return;
    // BM_SETCHECK sends no BN_CLICKED, so the handler and the log entry that command would produce
    // are raised by hand below.
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (onClick_)
        onClick_();
    changed(checked ? "1" : "0");
}

void CheckBox::command(int code)
{
    if (code != BN_CLICKED)
        return;
    if (onClick_)
        onClick_();
    changed(this->checked() ? "1" : "0");
}

// ---- SpinEdit

SpinEdit::SpinEdit(PageFrame& page, Box box, int id) : Control(page, box)
{
    createWindow(L"EDIT", L"0", WS_TABSTOP | ES_READONLY | ES_NUMBER, WS_EX_CLIENTEDGE, id);
    // Created without a size because attaching it to the edit places it at the edit's right side.
    // UDS_SETBUDDYINT makes it write its position into the edit as text, and UDS_NOTHOUSANDS keeps
    // separators out of that text.
    spin_ = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                            WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                            0, 0, 0, 0, page.window(), nullptr, Application::instance().module(), nullptr);
    SendMessageW(spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
    // The range precedes the position, since a position outside the current range is pulled back
    // to its nearest end.
    SendMessageW(spin_, UDM_SETRANGE32, page_rules::kMinDepth, page_rules::kMaxDepth);
    // One step per press and per repeat, never faster while held.
    UDACCEL step{0, static_cast<UINT>(page_rules::kDepthStep)};
    SendMessageW(spin_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
    SendMessageW(spin_, UDM_SETPOS32, 0, page_rules::kMinDepth);
}

int SpinEdit::value() const
{
    const int length = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return page_rules::depthFromText(narrow(text));
}

void SpinEdit::setValue(int value)
{
    // The spin control writes the number into the edit, whose EN_CHANGE then arrives in command.
    SendMessageW(spin_, UDM_SETPOS32, 0, page_rules::depthAfterStep(value, 0));
}

void SpinEdit::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    EnableWindow(spin_, enabled ? TRUE : FALSE);
}

void SpinEdit::command(int code)
{
    if (code == EN_CHANGE && TestLog::active())
        changed(std::to_string(value()));
}

// The base class gives the edit the full width of the box again. Attaching the spin control
// afterwards makes it take its strip from the edit and adopt the new height; the other order would
// leave the two overlapping.
void SpinEdit::layout()
{
    Control::layout();
    if (spin_ != nullptr)
        SendMessageW(spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
}

// ---- GlyphButton

namespace {
constexpr wchar_t kButtonClass[] = L"OrdivexGlyphButton";
constexpr int kGlyphTextGap = 4;
} // namespace

// Must run before the first button is constructed, as its window cannot be created from an unknown
// class.
void GlyphButton::registerClass(HINSTANCE module)
{
    registerWindowClass(module, kButtonClass, windowProc, false);
}

GlyphButton::GlyphButton(PageFrame& page, Box box, const std::string& caption, const char* glyph, int id)
    : Control(page, box), caption_(wide(caption)), glyph_(glyph)
{
    // Finds the letter to press, in lower case: "&Save" gives "s". Comparing i + 1 with the size,
    // rather than i with size - 1, keeps an empty caption from wrapping the unsigned size round.
    for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] == L'&' && caption_[i + 1] != L'&') {
            accelerator_ = static_cast<wchar_t>(std::towlower(caption_[i + 1]));
            break;
        }
    }
    createWindow(kButtonClass, caption_, 0, 0, id);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void GlyphButton::click()
{
    // A child window keeps its own enabled state while its page is disabled, as during a
    // background run, so both are asked.
    if (!enabled() || !IsWindowEnabled(page_.window()))
        return;
    if (onClick_)
        runHandler(onClick_);
}

void GlyphButton::setHot(bool hot)
{
    // Mouse moves call this continually; only a real change repaints and is logged.
    if (hot == hot_)
        return;
    hot_ = hot;
    InvalidateRect(window_, nullptr, FALSE);
    changed(hot ? "1" : "0");
}

void GlyphButton::paint()
{
    const BufferedPaint painting(window_);
    HDC buffer = painting.target();
    RECT client = painting.client();

    // Flat: the page shows through; a raised edge under the mouse, a sunken
    // one while pressed.
    RECT onPage;
    GetWindowRect(window_, &onPage);
    // A RECT is two points, so this converts the button's screen rectangle to page coordinates,
    // and the piece of backdrop drawn lines up with the page around it.
    MapWindowPoints(nullptr, page_.window(), reinterpret_cast<POINT*>(&onPage), 2);
    page_.drawBackdrop(buffer, onPage);
    const bool enabledNow = enabled();
    // Dragging off the button while holding it down turns the edge from sunken back to raised,
    // showing that letting go there does nothing.
    const bool sunken = pressed_ && hot_;
    if (enabledNow && (hot_ || pressed_))
        DrawEdge(buffer, &client, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);

    const int shift = sunken ? page_.scale(1) : 0;
    HGDIOBJ oldFont = SelectObject(buffer, page_.font(kPageFont));
    RECT measured{0, 0, 0, 0};
    // DT_CALCRECT only measures. An empty caption keeps a width of 0, which also drops the gap and
    // centres the glyph alone.
    if (!caption_.empty())
        DrawTextW(buffer, caption_.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    const int glyph = glyph_ != nullptr ? page_.scale(kGlyphSize) : 0;
    const int textWidth = measured.right - measured.left;
    const int gap = glyph > 0 && textWidth > 0 ? page_.scale(kGlyphTextGap) : 0;
    // Glyph, gap and text are centred as one block. At 100% in a client 100 wide with a text of
    // 40: (100 - (16 + 4 + 40)) / 2 = 20, so the glyph starts at 20 and the text at 40.
    const int left = (client.right - (glyph + gap + textWidth)) / 2 + shift;
    if (glyph > 0) {
        const int top = (client.bottom - glyph) / 2 + shift;
        artwork::draw(buffer, glyph_, RECT{left, top, left + glyph, top + glyph}, !enabledNow);
    }
    if (textWidth > 0) {
        RECT text{left + glyph + gap, shift, left + glyph + gap + textWidth + 1, client.bottom + shift};
        SetBkMode(buffer, TRANSPARENT);
        SetTextColor(buffer, GetSysColor(enabledNow ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextW(buffer, caption_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    SelectObject(buffer, oldFont);
}

LRESULT CALLBACK GlyphButton::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* button = reinterpret_cast<GlyphButton*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages sent during CreateWindowExW arrive before the constructor has stored the object.
    if (button == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        button->paint();
        return 0;
    // Claims the erasing as done: paint covers the whole client area, and a separate erase would
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    // A button disabled in the middle of a press forgets it, so the later release does not count
    // as a click.
    case WM_ENABLE:
        button->setHot(false);
        button->pressed_ = false;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_MOUSEMOVE: {
        // Each request yields a single WM_MOUSELEAVE, so a new one is made on the first move after
        // every leave.
        if (!button->tracking_) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
            TrackMouseEvent(&track);
            button->tracking_ = true;
        }
        RECT client;
        GetClientRect(window, &client);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // While the mouse is captured, moves outside the button arrive too, with coordinates that
        // may be negative, so the position has to be tested.
        button->setHot(PtInRect(&client, at) != FALSE);
        return 0;
    }
    case WM_MOUSELEAVE:
        button->tracking_ = false;
        // During a press the captured moves decide whether the button is hot.
        if (!button->pressed_)
            button->setHot(false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The focus stays where it was: a flat button never takes it.
        button->pressed_ = true;
        button->setHot(true);
        // Without the capture a release outside the button would go to another window and leave
        // the press hanging.
        SetCapture(window);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        // Remembered first because ReleaseCapture sends WM_CAPTURECHANGED at once, and that case
        // treats a press still recorded as cancelled.
        const bool wasPressed = button->pressed_;
        button->pressed_ = false;
        if (GetCapture() == window)
            ReleaseCapture();
        InvalidateRect(window, nullptr, FALSE);
        RECT client;
        GetClientRect(window, &client);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (wasPressed && PtInRect(&client, at))
            button->click();
        return 0;
    }
    // Another window has taken the mouse, so the press ends without a click.
    case WM_CAPTURECHANGED:
        if (button->pressed_) {
            button->pressed_ = false;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace win32
