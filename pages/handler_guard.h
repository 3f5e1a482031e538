#pragma once
// How every event handler of the pages runs, whatever the toolkit: an error
// escaping the handler is shown by the exception display and the message loop
// goes on, so no exception unwinds through the toolkit's own frames.

#include <optional>
#include <string>
#include <utility>

namespace page_rules {

// What the exception display says of the exception being handled: nothing for
// the silent kind, its message for ours and for other standard exceptions, an
// empty text for anything else. Only to be called inside a catch block.
std::optional<std::string> messageOfCurrentException();

// Hands the message of the exception being handled to `show`, unless it is of
// the silent kind; a failure of showing itself ends there (out of memory: the
// message loop goes on regardless). Only to be called inside a catch block.
template <class Show>
void showCurrentException(Show&& show) noexcept
{
    try {
        if (const std::optional<std::string> message = messageOfCurrentException())
            std::forward<Show>(show)(*message);
    } catch (...) {
    }
}

// Runs body; when it fails, calls onFailure inside the catch block (where
// messageOfCurrentException answers) and returns false.
template <class Body, class OnFailure>
bool runGuarded(Body&& body, OnFailure&& onFailure) noexcept
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        try {
            std::forward<OnFailure>(onFailure)();
        } catch (...) {
            // Nothing more can be shown when showing itself fails (out of
            // memory); the message loop goes on regardless.
        }
        return false;
    }
}

} // namespace page_rules
