/*
 * Brings up the wizard's three pages in-process for a test, with settings in a private folder and
 * with errors and shell calls collected in lists instead of reaching the desktop. Construction
 * ends in restart, which a test can call again to return to the first page with empty lists. The
 * free functions beside it build a small source tree, work the pages, and read results back in a
 * form that can be compared between runs.
 */
#include "running_wizard.h"

#include "wizard/wizard_setup.h"

#include "qt/exception_display.h"
#include "qt/shell.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <array>

RunningWizard::RunningWizard() : application_(std::make_unique<gui::Application>())
{
    // Must come before the application is initialized, because a new path affects just the
    // QSettings objects created after it.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    wizard::initializeApplication(*application_);
    application_->createForm(Form1);
    application_->createForm(Form2);
    application_->createForm(Form3);
    gui::ExceptionDisplay::setRecorder([this](const QString& text) { shownErrors.append(text); });
    gui::Shell::setRecorder([this](const QString& path) { shellPaths.append(path); });
    restart();
}

RunningWizard::~RunningWizard()
{
    // Both recorders write into this object's lists, so they are detached before the application
    // and the lists go.
    gui::ExceptionDisplay::setRecorder({});
    gui::Shell::setRecorder({});
    application_.reset();
}

void RunningWizard::restart()
{
    QFile::remove(settingsFile());
    Form3->hide();
    Form2->hide();
    // Hidden first even if it is already on screen, so that the page gets a fresh show event.
    Form1->hide();
    Form1->show();
    QTest::qWait(0);
    // Cleared last, after pending events have run, so nothing recorded during the reset counts
    // against the test.
    shownErrors.clear();
    shellPaths.clear();
}

QString RunningWizard::settingsFile() const
{
    return settings_.path() + QStringLiteral("/ordivex/ordivex.ini");
}

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, and qFatal ends the process, since later results
    // would mean nothing without the fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture file %s", qPrintable(path));
}

} // namespace

void click(QAbstractButton* button)
{
    // A failure here is recorded but leaves just this helper; the calling test goes on.
    QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

void activateWindow(QWidget* page)
{
    if (QApplication::activeWindow() != page) {
        // The offscreen platform keeps a hidden and re-shown window as its
        // focus window without telling the widgets; passing the focus through
        // another window first makes the activation below a real change.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
    }
    page->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), page);
}

QString makeSourceTree(const QString& root)
{
    const QString source = root + QStringLiteral("/Backup");
    // mkpath also makes the parents, and opening a file does not, so the folders come first. The
    // ampersand, space and apostrophes in the second name are characters that generated pages and
    // links have to escape.
    QDir().mkpath(source + QStringLiteral("/Fotos/2005"));
    QDir().mkpath(source + QStringLiteral("/Docs & 'Cia'"));
    writeFile(source + QStringLiteral("/leia-me.txt"), "x");
    writeFile(source + QStringLiteral("/Fotos/praia.jpg"), "x");
    writeFile(source + QStringLiteral("/Fotos/2005/natal.jpg"), "x");
    writeFile(source + QStringLiteral("/Docs & 'Cia'/nota.txt"), "x");
    return source;
}

namespace {

// The volume's readings of the moment (the date of the run, the volume's free
// space), in its record and on the search page, differ between two runs of the
// same listing; the rest must not.
QByteArray withoutReadingsOfTheMoment(const QByteArray& text)
{
    static const std::array<QByteArray, 4> readings{"data ", "livre ", "<span class=\"campo\">Livre: ",
                                                     "<span class=\"campo\">Gerada em: "};
    QByteArray kept;
    for (const QByteArray& line : text.split('\n'))
        if (std::none_of(readings.begin(), readings.end(), [&](const QByteArray& r) { return line.startsWith(r); }))
            kept += line + '\n';
    return kept;
}

} // namespace

QMap<QString, QByteArray> readTree(const QString& root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // Keys begin with a slash when root is given without a trailing one. Folders also end in a
        // slash and hold no bytes, as in "/Fotos/", so an empty folder still counts in a
        // comparison.
        const QString relative = path.mid(root.size());
        if (entries.fileInfo().isDir()) {
            tree.insert(relative + QLatin1Char('/'), QByteArray());
        } else {
            QFile file(path);
            // An unreadable file keeps its key with a marker as its content, so it shows up as a
            // difference instead of vanishing.
            QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
            if (relative.endsWith(QStringLiteral("/busca/registro.txt")) || relative.endsWith(QStringLiteral("/busca.html")))
                bytes = withoutReadingsOfTheMoment(bytes);
            tree.insert(relative, bytes);
        }
    }
    return tree;
}

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
