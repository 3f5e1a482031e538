/*
 * Builds a page's native window and keeps it painted, scaled and answering input. Construction
 * creates the window, learns its DPI, sizes it, renders the backdrop into a memory bitmap and
 * registers the page with the application. Elements come afterwards: labels and images are objects
 * that paint() draws over the backdrop, the others are controls found again by id. Messages reach
 * the object through the pointer windowProc stores in the window. Sizes are kept at 100% and
 * converted through dpi_, so a DPI change must set dpi_ first and then call layout() to remake
 * fonts, backdrop and control positions.
 */
#include "win32/page_frame.h"

#include "win32/application.h"
#include "win32/artwork.h"
#include "win32/buffered_paint.h"
#include "win32/dpi.h"
#include "win32/handler.h"
#include "win32/test_log.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"

#include <windows.h>
#include <commctrl.h>

#include <cwctype>

namespace win32 {
namespace {

constexpr wchar_t kPageClass[] = L"OrdivexPage";
// WS_CLIPCHILDREN keeps paint(), which covers the full client area, from drawing over the child
// controls.
constexpr DWORD kPageStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kDialogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Lets dialog-style Tab navigation descend into the page's child windows.
constexpr DWORD kPageExtendedStyle = WS_EX_CONTROLPARENT;

} // namespace

// Has to run before the first page is constructed, because create() uses the page class by name.
void PageFrame::registerClasses(HINSTANCE module)
{
    registerWindowClass(module, kPageClass, windowProc, true);
    GlyphButton::registerClass(module);
}

// The class name is checked before the user data is read, since a window of another class may keep
// something else there. A failed name query or a foreign window gives null.
PageFrame* PageFrame::fromWindow(HWND window)
{
    wchar_t name[32];
    if (GetClassNameW(window, name, 32) == 0 || lstrcmpW(name, kPageClass) != 0)
        return nullptr;
    return reinterpret_cast<PageFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

PageFrame::PageFrame(const PageLook& look)
    : style_(kPageStyle), clientHeight_(look.clientHeight), pictureHeight_(look.pictureHeight),
      background_(look.background)
{
    create(look.caption);
}

// The null background makes rebuildBackdrop() leave out the picture and draw the separator across
// the full client width.
PageFrame::PageFrame(std::string_view caption, DialogFrame frame)
    : style_(kDialogStyle), clientWidth_(frame.width), clientHeight_(frame.height),
      separatorTop_(frame.separatorTop), pictureHeight_(0), background_(nullptr)
{
    create(caption);
}

void PageFrame::create(std::string_view caption)
{
    Application& application = Application::instance();
    // The window starts with no size because its DPI is known only once it exists. Passing `this`
    // lets windowProc connect window and object while CreateWindowExW is still running.
    window_ = CreateWindowExW(kPageExtendedStyle, kPageClass, wide(caption).c_str(), style_, CW_USEDEFAULT,
                              CW_USEDEFAULT, 0, 0, application.window(), nullptr, application.module(), this);
    dpi_ = dpiOf(window_);
    // The client size is fixed, so the commands that would change it leave the system menu.
    HMENU menu = GetSystemMenu(window_, FALSE);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    placeWindow(false);
    rebuildBackdrop();
    application.addPage(this);
}

PageFrame::~PageFrame()
{
    for (auto& entry : fonts_)
        DeleteObject(entry.second);
    if (backdropDc_ != nullptr) {
        // A bitmap cannot be deleted while it is selected into a DC, so the DC's first bitmap goes
        // back in before the cleanup.
        SelectObject(backdropDc_, backdropOld_);
        DeleteDC(backdropDc_);
        DeleteObject(backdrop_);
        DeleteObject(backdropBrush_);
    }
}

template <class Kind, class... Arguments>
Kind* PageFrame::addControl(Arguments&&... arguments)
{
    // The id is the control's future index plus kFirstControlId, so the third control gets 102 and
    // controlById() turns 102 back into index 2. Removing or reordering entries of controls_ would
    // break that.
    const int id = kFirstControlId + static_cast<int>(controls_.size());
    auto control = std::make_unique<Kind>(*this, std::forward<Arguments>(arguments)..., id);
    Kind* made = control.get();
    controls_.push_back(std::move(control));
    made->layout();
    return made;
}

Label* PageFrame::addLabel(Box box, const std::string& text, Font font, unsigned options, COLORREF colour)
{
    labels_.push_back(std::make_unique<Label>(*this, box, text, font, options, colour));
    return labels_.back().get();
}

Image* PageFrame::addImage(Box box, const char* artwork)
{
    images_.push_back(std::make_unique<Image>(*this, box, artwork));
    return images_.back().get();
}

Edit* PageFrame::addEdit(Box box, bool readOnly)
{
    return addControl<Edit>(box, readOnly);
}

CheckBox* PageFrame::addCheckBox(Box box, bool checked)
{
    return addControl<CheckBox>(box, checked);
}

SpinEdit* PageFrame::addSpinEdit(Box box)
{
    return addControl<SpinEdit>(box);
}

GlyphButton* PageFrame::addButton(Box box, const std::string& caption, const char* glyph)
{
    return addControl<GlyphButton>(box, caption, glyph);
}

// The type of the page's member picks the overload. Form-only bits such as kDisabled lie above the
// label's own eight and are masked off before the label sees them.
void PageFrame::place(Label*& made, const ElementLook& look)
{
    made = addLabel(look.box, std::string(look.text), look.font, look.options & kLabelOptions, look.colour);
    made->setEnabled((look.options & kDisabled) == 0);
}

// Only the box and the artwork of the row count for an image; its options are ignored.
void PageFrame::place(Image*& made, const ElementLook& look)
{
    made = addImage(look.box, look.artwork);
}

void PageFrame::place(Edit*& made, const ElementLook& look)
{
    made = addEdit(look.box, (look.options & kReadOnly) != 0);
    made->setName(look.name);
    made->setEnabled((look.options & kDisabled) == 0);
}

void PageFrame::place(CheckBox*& made, const ElementLook& look)
{
    made = addCheckBox(look.box, (look.options & kChecked) != 0);
    made->setName(look.name);
    made->setEnabled((look.options & kDisabled) == 0);
}

void PageFrame::place(SpinEdit*& made, const ElementLook& look)
{
    made = addSpinEdit(look.box);
    made->setName(look.name);
    made->setEnabled((look.options & kDisabled) == 0);
}

void PageFrame::place(GlyphButton*& made, const ElementLook& look)
{
    made = addButton(look.box, std::string(look.text), look.artwork);
    made->setName(look.name);
    made->setEnabled((look.options & kDisabled) == 0);
}

void PageFrame::show()
{
    // The handler runs while the window is still hidden, so what it changes is in place when the
    // page appears. If it fails, its error is displayed and the page is shown all the same.
    runHandler([this] {
        if (showHandler_)
            showHandler_();
    });
    if (!placed_) {
        placeWindow(true);
        placed_ = true;
    }
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    wchar_t caption[256];
    GetWindowTextW(window_, caption, 256);
    TestLog::write({"shown", narrow(caption), std::to_string(origin.x) + "," + std::to_string(origin.y),
                    std::to_string(dpi_)});
}

void PageFrame::hide()
{
    ShowWindow(window_, SW_HIDE);
    // The page that took over stays the active window, whatever the system
    // chose to activate when this one went.
    for (PageFrame* page : Application::instance().pages()) {
        // The first other visible page in the application's list gets the activation; with none
        // visible, the system's choice stands.
        if (page != this && page->visible()) {
            SetForegroundWindow(page->window());
            SetActiveWindow(page->window());
            break;
        }
    }
}

void PageFrame::close()
{
    // Sent rather than posted, so WM_CLOSE has been handled by the time this returns.
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

void PageFrame::setEnabled(bool enabled)
{
    EnableWindow(window_, enabled ? TRUE : FALSE);
}

bool PageFrame::visible() const
{
    return IsWindowVisible(window_) != FALSE;
}

RECT PageFrame::scaled(const Box& box) const
{
    // Edges are scaled, not widths, so touching boxes still touch after rounding. At 144 DPI a box
    // at x 1, width 1 becomes 2 to 3, and its neighbour at x 2 starts at 3; a separately scaled
    // width of 2 would overlap it.
    return RECT{scale(box.x), scale(box.y), scale(box.x + box.width), scale(box.y + box.height)};
}

HFONT PageFrame::font(const Font& font)
{
    // The bitmap face has only a few sizes and no fallback for characters it
    // lacks; its outline twin scales and borrows them (font linking), so any
    // name shows.
    std::wstring face = font.face;
    if (face == L"MS Sans Serif")
        face = L"Microsoft Sans Serif";
    // The key holds the height at 100%, which works only because layout() empties the cache on a
    // DPI change. The page owns the handles: callers must not delete one or keep it past the next
    // layout().
    const auto key = std::make_tuple(face, font.height, font.bold, font.italic);
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second;
    // A negative height asks for the character height without internal leading: 12 at 144 DPI is
    // passed as -18.
    HFONT made = CreateFontW(-scale(font.height), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic ? TRUE : FALSE,
                             FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
    fonts_.emplace(key, made);
    return made;
}

void PageFrame::drawBackdrop(HDC target, const RECT& area) const
{
    // `area` is in the page's client coordinates, while the copy lands at the target's own origin.
    BitBlt(target, 0, 0, area.right - area.left, area.bottom - area.top, backdropDc_, area.left, area.top, SRCCOPY);
}

void PageFrame::invalidate(const RECT& area)
{
    InvalidateRect(window_, &area, FALSE);
}

bool PageFrame::pressAccelerator(wchar_t letter)
{
    // Only the typed letter is lowered here, so accelerator() has to give lower case to match. A
    // matching button that is hidden or disabled is passed over, and the search goes on to later
    // ones.
    const wchar_t wanted = static_cast<wchar_t>(std::towlower(letter));
    for (const auto& control : controls_) {
        auto* button = dynamic_cast<GlyphButton*>(control.get());
        if (button != nullptr && button->accelerator() == wanted && IsWindowVisible(button->window()) &&
            button->enabled() && IsWindowEnabled(window_)) {
            button->click();
            return true;
        }
    }
    return false;
}

bool PageFrame::focusTakesCharacters() const
{
    HWND focus = GetFocus();
    // GA_ROOT follows parents and not owners, so a control's root is its page even though the
    // application window owns that page.
    if (focus == nullptr || GetAncestor(focus, GA_ROOT) != window_)
        return false;
    // An edit takes them even when read-only; a check box does not.
    return (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) != 0;
}

SIZE PageFrame::windowSize() const
{
    // Starts from the client area and grows by the frame at the current DPI, giving the outer size
    // SetWindowPos expects.
    RECT frame{0, 0, scale(clientWidth_), scale(clientHeight_)};
    adjustWindowRect(frame, style_, kPageExtendedStyle, dpi_);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void PageFrame::placeWindow(bool centre)
{
    const SIZE size = windowSize();
    if (!centre) {
        SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // Centres on the whole monitor, taskbar included. On a monitor spanning 1920 to 3840, a window
    // 507 wide goes to 1920 + 1413 / 2 = 2626.
    const RECT& screen = monitor.rcMonitor;
    const int x = screen.left + (screen.right - screen.left - size.cx) / 2;
    const int y = screen.top + (screen.bottom - screen.top - size.cy) / 2;
    SetWindowPos(window_, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The screen's DPI may differ from where the window was made.
    const int now = dpiOf(window_);
    // The size used above belonged to the old DPI, so the window is laid out and centred again;
    // the recursion ends once the DPI read back equals dpi_.
    if (now != dpi_) {
        dpi_ = now;
        layout();
        placeWindow(true);
    }
}

void PageFrame::rebuildBackdrop()
{
    if (backdropDc_ != nullptr) {
        SelectObject(backdropDc_, backdropOld_);
        DeleteDC(backdropDc_);
        DeleteObject(backdrop_);
        DeleteObject(backdropBrush_);
    }
    const int width = scale(clientWidth_);
    const int height = scale(clientHeight_);
    HDC screen = GetDC(nullptr);
    backdropDc_ = CreateCompatibleDC(screen);
    // Made compatible with the screen, because a new memory DC holds a monochrome bitmap and would
    // yield another.
    backdrop_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    backdropOld_ = SelectObject(backdropDc_, backdrop_);

    RECT all{0, 0, width, height};
    FillRect(backdropDc_, &all, GetSysColorBrush(COLOR_BTNFACE));
    RECT header = scaled(Box{0, 0, clientWidth_, kHeaderHeight});
    FillRect(backdropDc_, &header, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (background_ != nullptr) {
        // The picture is drawn whole and cut to the page's picture box.
        const RECT picture = scaled(Box{0, kHeaderHeight, kPictureWidth, 300});
        const RECT shown = scaled(Box{0, kHeaderHeight, kPictureWidth, pictureHeight_});
        // The clip is undone after the picture, or it would also cut the separator drawn below.
        const int saved = SaveDC(backdropDc_);
        IntersectClipRect(backdropDc_, shown.left, shown.top, shown.right, shown.bottom);
        artwork::draw(backdropDc_, background_, picture);
        RestoreDC(backdropDc_, saved);
    }
    const int separatorWidth = background_ != nullptr ? kPictureWidth : clientWidth_;
    // Thickness is rounded apart from the position, so it does not vary with where the line falls:
    // 1 pixel at 120 DPI, 2 at 144.
    RECT separator{0, scale(separatorTop_), scale(separatorWidth), scale(separatorTop_) + scale(1)};
    FillRect(backdropDc_, &separator, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Check boxes are filled with this brush, so it must be remade whenever the bitmap is.
    backdropBrush_ = CreatePatternBrush(backdrop_);
}

void PageFrame::layout()
{
    // Emptying the cache makes the next font() call create its font at the current DPI.
    for (auto& entry : fonts_)
        DeleteObject(entry.second);
    fonts_.clear();
    rebuildBackdrop();
    for (const auto& control : controls_)
        control->layout();
    InvalidateRect(window_, nullptr, TRUE);
}

Control* PageFrame::controlById(int id) const
{
    const int index = id - kFirstControlId;
    if (index < 0 || index >= static_cast<int>(controls_.size()))
        return nullptr;
    return controls_[static_cast<std::size_t>(index)].get();
}

void PageFrame::paint()
{
    const BufferedPaint painting(window_);
    HDC buffer = painting.target();
    const RECT& client = painting.client();
    // The backdrop overwrites the whole buffer first, then images, then labels, so text stays on
    // top of a picture it overlaps.
    BitBlt(buffer, 0, 0, client.right, client.bottom, backdropDc_, 0, 0, SRCCOPY);
    for (const auto& image : images_)
        image->draw(buffer);
    SetBkMode(buffer, TRANSPARENT);
    for (const auto& label : labels_)
        label->draw(buffer);
}

LRESULT CALLBACK PageFrame::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* page = static_cast<PageFrame*>(create->lpCreateParams);
        // window_ is set here because handle() already needs it for messages that arrive before
        // CreateWindowExW returns.
        page->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page));
        enableNonClientScaling(window);
    }
    auto* page = reinterpret_cast<PageFrame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages precede WM_NCCREATE, when no page is attached yet.
    if (page == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return page->handle(message, wParam, lParam);
}

LRESULT PageFrame::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased; paint() covers it, and erasing first would flicker.
        return 1;
    case WM_PAINT:
        paint();
        return 0;
    // Read-only and disabled edits ask for colours with the static message too, so the class name
    // has to tell them from check boxes.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HWND child = reinterpret_cast<HWND>(lParam);
        HDC dc = reinterpret_cast<HDC>(wParam);
        wchar_t name[16];
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"Edit") == 0) {
            // A read-only edit keeps the look of one that can be typed into.
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        // A check box: the page's backdrop shows around the box.
        RECT where;
        GetWindowRect(child, &where);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&where), 2);
        // Shifts the brush so the pattern lines up with the page: for a check box at (20, 60) the
        // origin is (-20, -60), and its top left pixel takes backdrop pixel (20, 60).
        SetBrushOrgEx(dc, -where.left, -where.top, nullptr);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(backdropBrush_);
    }
    case WM_CTLCOLOREDIT:
        break;
    case WM_COMMAND:
        // A zero lParam means a menu or accelerator, not a control.
        if (lParam != 0) {
            if (Control* control = controlById(LOWORD(wParam))) {
                const int code = HIWORD(wParam);
                runHandler([control, code] { control->command(code); });
                return 0;
            }
        }
        break;
    case WM_SETCURSOR:
        if (Application::instance().busy()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            // A child's default procedure asks its parent first, so TRUE keeps the wait cursor
            // over such controls as well.
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // Only a child is remembered; focus on the page window itself would be no use to
            // restore.
            if (focus != nullptr && IsChild(window_, focus))
                lastFocus_ = focus;
        } else {
            HWND target = lastFocus_;
            if (!activated_ || target == nullptr || !IsWindow(target)) {
                // First activation: the first control in tab order.
                target = GetNextDlgTabItem(window_, nullptr, FALSE);
                activated_ = true;
            }
            if (target != nullptr && IsWindowEnabled(target)) {
                SetFocus(target);
                // Returning here skips the default handling, which would move the focus to the
                // page window.
                return 0;
            }
        }
        break;
    case WM_EXITSIZEMOVE: {
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        TestLog::write({"moved", std::to_string(origin.x) + "," + std::to_string(origin.y)});
        break;
    }
    case WM_SYSCOMMAND:
        // The main form minimizes the whole program; another page only itself.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && this == Application::instance().mainForm()) {
            Application::instance().minimize();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Only a main form without a close handler ends the program; with one it is hidden like
        // another page and the handler decides what follows. Default handling is skipped because
        // it would destroy the window.
        if (this == Application::instance().mainForm() && !closeHandler_) {
            Application::instance().terminate();
        } else {
            hide();
            runHandler([this] {
                if (closeHandler_)
                    closeHandler_();
            });
        }
        return 0;
    case kDpiChangedMessage: {
        // dpi_ changes before layout(), which scales by it. The rectangle the system suggests is
        // taken as it is.
        dpi_ = HIWORD(wParam);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        layout();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace win32
