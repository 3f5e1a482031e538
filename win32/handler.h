#pragma once
// Every event handler of the pages runs through runHandler: an error escaping
// it is shown by the exception display and the message loop goes on, so no
// exception ever unwinds through a window procedure.

#include "pages/handler_guard.h"
#include "win32/exception_display.h"

#include <utility>

namespace win32 {

// Runs body; returns false when it failed and its error has been shown.
template <class Body>
bool runHandler(Body&& body) noexcept
{
    return page_rules::runGuarded(std::forward<Body>(body), [] { ExceptionDisplay::showCurrent(); });
}

} // namespace win32
