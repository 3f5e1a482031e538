#pragma once
// Every event handler of the pages runs through runHandler: an error escaping it
// is shown by the exception display and the message loop goes on, so no
// exception ever unwinds through Qt's own frames.

#include "pages/handler_guard.h"
#include "qt/exception_display.h"

#include <QObject>

#include <utility>

namespace gui {

// Runs body; returns false when it failed and its error has been shown.
template <class Body>
bool runHandler(Body&& body) noexcept
{
    return page_rules::runGuarded(std::forward<Body>(body), [] { ExceptionDisplay::showCurrent(); });
}

// Connects a signal to a form's handler (a member taking no arguments, the
// signal's arguments are dropped), run through runHandler.
template <class Sender, class Signal, class Form>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Form* form,
                                       void (Form::*handler)())
{
    return QObject::connect(sender, signal, form,
                            [form, handler] { runHandler([form, handler] { (form->*handler)(); }); });
}

} // namespace gui
