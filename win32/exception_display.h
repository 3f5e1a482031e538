#pragma once
// The application's exception display: a message box owned by the application
// window, titled with the application title, with the error icon and an OK
// button; the program's other windows are disabled while it is shown. The
// silent kind of error shows nothing.

#include <string_view>

namespace win32 {

class ExceptionDisplay {
public:
    // Shows the exception being handled (call inside a catch block).
    static void showCurrent() noexcept;
    static void show(std::string_view message);
};

} // namespace win32
