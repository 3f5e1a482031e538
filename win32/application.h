#pragma once
// The application object: a hidden window of its own, titled with the
// application title, that owns every page and alone has the task-bar button;
// the message loop; the busy state of a run.

#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

class PageFrame;

class Application {
public:
    static Application& instance();

    // Common controls, window classes and the application window.
    void initialize(HINSTANCE instance);
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    HWND window() const { return window_; }
    HINSTANCE module() const { return module_; }

    // The first page made is the main form; run() shows it and runs the loop
    // until terminate() is called.
    void addPage(PageFrame* page);
    PageFrame* mainForm() const { return pages_.empty() ? nullptr : pages_.front(); }
    const std::vector<PageFrame*>& pages() const { return pages_; }
    void run();
    // Shows `dialog` with every other page disabled and runs the loop until
    // the dialog is hidden again; `owner` is active again afterwards.
    void runModal(PageFrame& dialog, PageFrame& owner);
    void terminate();
    // Handles what is waiting in the queue, without waiting for more.
    void processMessages();

    // While busy, every window of the program shows the busy cursor.
    void setBusy(bool busy);
    bool busy() const { return busy_; }

    // Minimizes the whole program to its task-bar button.
    void minimize();

    // While one lives, every page is disabled (a modal box or dialog is up).
    class ModalScope {
    public:
        ModalScope();
        ~ModalScope();
        ModalScope(const ModalScope&) = delete;
        ModalScope& operator=(const ModalScope&) = delete;

    private:
        std::vector<HWND> disabled_;
    };

    // Handles one message the way the loop does: the pages' Alt+letter
    // accelerators and keyboard navigation first. Returns false for WM_QUIT.
    bool dispatch(MSG& message);

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // True when the message was a letter the loop has dealt with: pressed a
    // button by its Alt+letter, or dropped where nothing takes it.
    bool handleLetter(const MSG& message);

    HINSTANCE module_ = nullptr;
    HWND window_ = nullptr;
    std::string title_;
    std::vector<PageFrame*> pages_;
    bool busy_ = false;
};

} // namespace win32
