/*
 * Turns an exception or a message into a modal error box, and writes to the test log before it
 * opens and after it closes.
 */
#include "win32/exception_display.h"

#include "pages/handler_guard.h"
#include "pages/page_rules.h"
#include "platform/exception.h"
#include "win32/application.h"
#include "win32/test_log.h"
#include "win32/wide_text.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <string>

namespace win32 {

void ExceptionDisplay::showCurrent() noexcept
{
    page_rules::showCurrentException([](const std::string& message) { show(message); });
}

void ExceptionDisplay::show(std::string_view message)
{
    const std::string text = page_rules::exceptionText(message);
    TestLog::write({"error", text});
    Application& application = Application::instance();
    {
        // Both guards live only in this block, so the modal state has ended before the closing
        // entry is written.
        const Application::ModalScope modal;
        const TestLog::ModalReady ready("error-ready");
        MessageBoxW(application.window(), wide(text).c_str(), wide(application.title()).c_str(),
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }
    TestLog::write({"error-closed"});
}

} // namespace win32
