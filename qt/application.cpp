#include "qt/application.h"

#include "qt/artwork.h"
#include "qt/fonts.h"
#include "qt/qt_start.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

namespace gui {
namespace {

Application* current = nullptr;
QString currentTitle;

const QString kEmblem = QStringLiteral(":/artwork/emblem.svg");

// Qt's own texts (the folder dialog's buttons and messages, the message box's
// OK) in the pages' language, from the translations Debian ships with Qt.
void installQtTranslations()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

Application::Application(int& argc, char** argv) : ownedQt_(startQt(argc, argv))
{
    current = this;
}

Application::Application()
{
    current = this;
}

Application::~Application()
{
    // Last created first; each global reference is cleared with its form.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        delete it->form;
        it->clearReference();
    }
    forms_.clear();
    if (current == this)
        current = nullptr;
    ownedQt_.reset();
}

Application* Application::instance()
{
    return current;
}

QString Application::title()
{
    return currentTitle;
}

void Application::initialize()
{
    installFontSubstitutes();
    installQtTranslations();
    QGuiApplication::setDesktopFileName(QStringLiteral("ordivex"));
    // Windows are hidden and shown as the pages change; the program ends only
    // when asked to, or when the main form is closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const QIcon emblem = artworkIcon(kEmblem, {16, 22, 24, 32, 48, 64, 128});
    if (!emblem.isNull())
        QApplication::setWindowIcon(emblem);
}

void Application::setTitle(const QString& title)
{
    currentTitle = title;
}

void Application::adopt(QWidget* form, std::function<void()> clearReference)
{
    forms_.push_back({form, std::move(clearReference)});
}

QWidget* Application::mainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().form;
}

void Application::run()
{
    if (terminateRequested_)
        return;
    if (QWidget* main = mainForm())
        main->show();
    QApplication::exec();
}

void Application::terminate()
{
    terminateRequested_ = true;
    QCoreApplication::quit();
}

} // namespace gui
