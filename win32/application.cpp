#include "win32/application.h"

#include "win32/page_frame.h"
#include "win32/test_log.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"

#include <windows.h>
#include <commctrl.h>

namespace win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"OrdivexApplication";

} // namespace

Application& Application::instance()
{
    static Application application;
    return application;
}


void Application::initialize(HINSTANCE instance)
{
    module_ = instance;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);

    registerWindowClass(module_, kWindowClass, windowProc, true);
    PageFrame::registerClasses(module_);

    // Visible but of no size: it is the task-bar button and nothing else, and
    // the pages it owns have none of their own.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2;
    window_ = CreateWindowExW(0, kWindowClass, L"", WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              x, y, 0, 0, nullptr, nullptr, module_, nullptr);
    HMENU menu = GetSystemMenu(window_, FALSE);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
}

void Application::setTitle(const std::string& title)
{
    title_ = title;
    SetWindowTextW(window_, wide(title_).c_str());
}

void Application::addPage(PageFrame* page)
{
    pages_.push_back(page);
}

void Application::run()
{
    ShowWindow(window_, SW_SHOWNA);
    if (PageFrame* main = mainForm())
        main->show();
    MSG message;
    while (dispatch(message)) {
    }
}

void Application::runModal(PageFrame& dialog, PageFrame& owner)
{
    {
        const ModalScope modal;
        dialog.setEnabled(true);
        dialog.show();
        MSG message;
        while (dialog.visible()) {
            if (!dispatch(message)) {
                // The program is ending: the outer loop must see it too.
                dialog.hide();
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
        }
    }
    SetForegroundWindow(owner.window());
    SetActiveWindow(owner.window());
}

bool Application::dispatch(MSG& message)
{
    TestLog::idle();
    if (GetMessageW(&message, nullptr, 0, 0) <= 0)
        return false;
    if (handleLetter(message))
        return true;
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top != nullptr && PageFrame::fromWindow(top) != nullptr && IsDialogMessageW(top, &message))
        return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

bool Application::handleLetter(const MSG& message)
{
    // Alt and a caption's underlined letter press that button, wherever the
    // focus is. A letter alone belongs to the focused control: an edit takes
    // it, and anywhere else it does nothing, so a word typed while a check box
    // has the focus never presses a button (the dialog manager would take it
    // for a caption's letter).
    if (message.message != WM_SYSCHAR && message.message != WM_CHAR)
        return false;
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    PageFrame* page = top != nullptr ? PageFrame::fromWindow(top) : nullptr;
    if (page == nullptr)
        return false;
    if (message.message == WM_CHAR)
        return !page->focusTakesCharacters();
    // Where no window has the focus, the system sends a letter alone as
    // WM_SYSCHAR too, without the Alt flag.
    constexpr LPARAM kAltDown = LPARAM{1} << 29;
    if ((message.lParam & kAltDown) == 0)
        return true;
    return page->pressAccelerator(static_cast<wchar_t>(message.wParam));
}

void Application::processMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Application::terminate()
{
    PostQuitMessage(0);
}

void Application::setBusy(bool busy)
{
    busy_ = busy;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
    if (!busy) {
        // Let the window under the mouse choose its own cursor again.
        POINT where;
        GetCursorPos(&where);
        SetCursorPos(where.x, where.y);
    }
}

void Application::minimize()
{
    ShowWindow(window_, SW_MINIMIZE);
}

Application::ModalScope::ModalScope()
{
    for (PageFrame* page : Application::instance().pages()) {
        HWND window = page->window();
        if (window != nullptr && IsWindowEnabled(window)) {
            EnableWindow(window, FALSE);
            disabled_.push_back(window);
        }
    }
}

Application::ModalScope::~ModalScope()
{
    for (HWND window : disabled_)
        EnableWindow(window, TRUE);
}

LRESULT CALLBACK Application::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // The task-bar button activates this window: pass it on to the page
        // the user sees.
        if (LOWORD(wParam) != WA_INACTIVE) {
            for (PageFrame* page : instance().pages()) {
                if (page->window() != nullptr && IsWindowVisible(page->window()) && !IsIconic(window)) {
                    SetActiveWindow(page->window());
                    return 0;
                }
            }
        }
        break;
    case WM_CLOSE:
        instance().terminate();
        return 0;
    case WM_SETCURSOR:
        if (instance().busy()) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace win32
