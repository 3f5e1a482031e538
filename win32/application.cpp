#include "win32/application.h"

#include "win32/artwork.h"
#include "win32/page_window.h"
#include "win32/wide_text.h"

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

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = module_;
    windowClass.hIcon = programIcon(module_, GetSystemMetrics(SM_CXICON));
    windowClass.hIconSm = programIcon(module_, GetSystemMetrics(SM_CXSMICON));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
    PageWindow::registerClasses(module_);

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

void Application::addPage(PageWindow* page)
{
    pages_.push_back(page);
}

void Application::run()
{
    ShowWindow(window_, SW_SHOWNA);
    if (PageWindow* main = mainForm())
        main->show();
    MSG message;
    while (dispatch(message)) {
    }
}

void Application::runModal(PageWindow& dialog, PageWindow& owner)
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
    if (GetMessageW(&message, nullptr, 0, 0) <= 0)
        return false;
    if (handleAccelerator(message))
        return true;
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top != nullptr && PageWindow::fromWindow(top) != nullptr && IsDialogMessageW(top, &message))
        return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

bool Application::handleAccelerator(const MSG& message)
{
    // Alt and a caption's underlined letter press that button; so does the
    // letter alone where the focus is not in an edit that takes it.
    if (message.message != WM_SYSCHAR && message.message != WM_CHAR)
        return false;
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    PageWindow* page = top != nullptr ? PageWindow::fromWindow(top) : nullptr;
    if (page == nullptr)
        return false;
    if (message.message == WM_CHAR && page->focusTakesCharacters())
        return false;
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
    for (PageWindow* page : Application::instance().pages()) {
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
            for (PageWindow* page : instance().pages()) {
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
