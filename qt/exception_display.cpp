/*
 * Turns an error into text and shows it in a modal message box. showCurrent() gets the message of
 * the exception being handled and passes it to show(), which applies the text rule, decodes the
 * bytes and offers the result to the recorder before it makes a box.
 */
#include "qt/exception_display.h"

#include "pages/handler_guard.h"
#include "pages/page_rules.h"
#include "platform/exception.h"
#include "qt/application.h"
#include "qt/file_system_text.h"
#include "qt/recorder_seam.h"

#include <QMessageBox>

#include <exception>
#include <optional>

namespace gui {

std::string exceptionDisplayText(std::string_view message)
{
    return page_rules::exceptionText(message);
}

void ExceptionDisplay::showCurrent() noexcept
{
    page_rules::showCurrentException([](const std::string& message) { show(message); });
}

void ExceptionDisplay::show(std::string_view message)
{
    const std::string text = exceptionDisplayText(message);
    // Decoded only after the rule has run, since the rule looks at bytes and not at characters.
    const QString shown = displayText(text);
    if (RecorderSeam<ExceptionDisplay>::record(shown))
        return;
    // exec() blocks until the box is closed; the temporary pointer owns the box until then and
    // deletes it afterwards.
    makeBox(shown)->exec();
}

std::unique_ptr<QMessageBox> ExceptionDisplay::makeBox(const QString& text)
{
    auto box = std::make_unique<QMessageBox>();
    box->setWindowTitle(Application::title());
    box->setIcon(QMessageBox::Critical);
    // A path may hold "<" or "&": it is shown as written, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void ExceptionDisplay::setRecorder(Recorder recorder)
{
    RecorderSeam<ExceptionDisplay>::set(std::move(recorder));
}

} // namespace gui
