#pragma once
// The application's exception display: a message box with the error icon, an OK
// button and the application title, shown for an error that escaped an event
// handler. Tests stand in for the box with a recorder, so no modal box blocks them.

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QMessageBox;

namespace gui {

// The text shown for a message: a "." is appended when the message is not empty
// and its last byte lies above '.', so a sentence gets its full stop while a
// message already ending in a full stop, a space, a quote or most punctuation is
// left as it is.
std::string exceptionDisplayText(std::string_view message);

class ExceptionDisplay {
public:
    using Recorder = std::function<void(const QString& text)>;

    // Shows the exception being handled; call only from inside a catch block.
    // The silent kind shows nothing; an exception without a message shows an
    // empty text. Never throws.
    static void showCurrent() noexcept;
    // Shows a message (file-system bytes) with the display's rule applied.
    static void show(std::string_view message);

    // The box the display shows for a ready text; not yet shown.
    static std::unique_ptr<QMessageBox> makeBox(const QString& text);

    // While a recorder is set, texts go to it instead of a box.
    static void setRecorder(Recorder recorder);
};

} // namespace gui
