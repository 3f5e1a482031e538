// The page controls and desktop calls of the class-library layer: the depth
// spin edit, accelerator labels, flat glyph buttons, the folder dialog's
// answers and the hand-off's URLs.

#include "qt/application.h"
#include "qt/folder_dialog.h"
#include "qt/glyph_button.h"
#include "qt/label.h"
#include "qt/shell.h"
#include "qt/spin_edit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QToolButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using gui::FolderDialog;
using gui::SpinEdit;

// Exercises each control directly, with simulated keys, clicks and wheel turns, and the desktop
// calls through their test outlets: queued answers stand in for the folder dialog and a recorder
// for the shell. With no answer queued, selectDirectory opens the real dialog and blocks, so those
// tests start timers first and let them inspect and close the dialog from inside its event loop.
// One application object, initialized before the first test, serves the whole run.
class PlatformControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<gui::Application> application;

private slots:
    // Qt's own texts in Portuguese, as the program starts them.
    void initTestCase()
    {
        application = std::make_unique<gui::Application>();
        application->initialize();
    }
    void cleanupTestCase() { application.reset(); }

    void spinEditStepsOnlyWithArrowKeysWithinRange()
    {
        QWidget window;
        auto* spin = new SpinEdit(&window);
        spin->setRange(0, 4);
        window.show();
        spin->setFocus();
        QCOMPARE(spin->value(), 0);
        QCOMPARE(spin->text(), QStringLiteral("0"));
        // Down at the lower bound must not wrap round to 4.
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 0);
        // Six presses on a range of 0 to 4: the first four step, the last two have no effect.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 4);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 3);
        // Typing, paging and the wheel change nothing.
        QTest::keyClicks(spin, QStringLiteral("1"));
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClick(spin, Qt::Key_PageDown);
        QTest::keyClick(spin, Qt::Key_Home);
        QTest::keyClick(spin, Qt::Key_Enter);
        QCOMPARE(spin->value(), 3);
        QCOMPARE(spin->text(), QStringLiteral("3"));
        // An angle delta of 120 is one ordinary wheel notch, which would move a stock spin box by
        // one step. The value is in the middle of the range here, so a step either way would show.
        QWheelEvent wheel(QPointF(5, 5), spin->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &wheel);
        QCOMPARE(spin->value(), 3);
    }

    void spinEditRepeatsAfter400ThenEvery100Ms()
    {
        SpinEdit spin;
        spin.setRange(0, 4);
        // The spin edit is passed along with the hint, so a style that answers differently for
        // this control can tell which one is asking.
        QCOMPARE(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, &spin), 400);
        QCOMPARE(spin.style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, &spin), 100);

        // Holding the up arrow: one step at once, then repeats up to the top.
        spin.show();
        // The option is filled in by hand because the control's own initStyleOption is protected.
        // The style needs the rectangle, button symbols and enabled steps from it to say where the
        // up arrow lies.
        QStyleOptionSpinBox option;
        option.initFrom(&spin);
        option.subControls = QStyle::SC_SpinBoxUp;
        option.buttonSymbols = spin.buttonSymbols();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled;
        const QRect up = spin.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &spin);
        QTest::mousePress(&spin, Qt::LeftButton, Qt::NoModifier, up.center());
        // The press itself gives the first step, before any repeat.
        QCOMPARE(spin.value(), 1);
        // With the two delays above, 2 is due about 400 ms after the press, 3 at 500 and 4 at 600.
        // The five seconds are slack for a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(spin.value(), 4, 5000);
        QTest::mouseRelease(&spin, Qt::LeftButton, Qt::NoModifier, up.center());
    }

    void labelShowsAcceleratorMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("Fotos") << QStringLiteral("Fotos");
        QTest::newRow("marker") << QStringLiteral("&Continuar") << QStringLiteral("Continuar");
        QTest::newRow("doubled") << QStringLiteral("A && B") << QStringLiteral("A & B");
        // A mark is dropped and the character after it is kept, whatever it is. Here that is the
        // second space, so both spaces remain side by side.
        QTest::newRow("marks a space") << QStringLiteral("A & B") << QStringLiteral("A  B");
        // With no character left to mark, the ampersand simply disappears.
        QTest::newRow("trailing") << QStringLiteral("A&") << QStringLiteral("A");
        // Read from the left: the first two make one literal ampersand, the third marks the b,
        // giving "a&b".
        QTest::newRow("three") << QStringLiteral("a&&&b") << QStringLiteral("a&b");
    }
    void labelShowsAcceleratorMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(gui::Label::shownText(text), shown);
    }

    void labelCutsOffAtItsWidthAndAutoSizesToText()
    {
        gui::Label fixed;
        fixed.resize(436, 16);
        // 300 wide letters need far more than 436 pixels, so a label that grew with its text would
        // fail the size check.
        fixed.setText(QString(300, QLatin1Char('W')));
        QCOMPARE(fixed.size(), QSize(436, 16));

        gui::Label fitted;
        fitted.setPixelSize(13);
        fitted.setAutoSize(true);
        fitted.setText(QStringLiteral("Listar arquivos"));
        // The width must equal the text's advance in the label's own 13 pixel font, with no margin
        // added.
        QCOMPARE(fitted.width(), fitted.fontMetrics().horizontalAdvance(QStringLiteral("Listar arquivos")));
        QCOMPARE(fitted.font().pixelSize(), 13);
    }

    void glyphButtonTakesNoFocusAndAnswersItsAccelerator()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* button = new gui::GlyphButton(&window);
        button->setText(QStringLiteral("&Visualizar"));
        button->move(0, 30);
        window.show();
        window.activateWindow();
        // Accelerators are delivered in the active window, so the key press below would be lost if
        // sent before activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // Alt+V comes from the mark before the V in the button's text.
        QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(clicks.size(), 1);
        // Triggering the button from the keyboard must leave the caret where the user was typing.
        QVERIFY(edit->hasFocus());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 2);
        // The count stays at 2: a disabled button swallows the click.
        button->setEnabled(false);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 2);
    }

    void folderDialogAnswersAsAbsoluteFolders_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("path");
        QTest::newRow("absolute") << QStringLiteral("/srv/backup") << QStringLiteral("/srv/backup");
        // Trailing separators are stripped, both of them here, but the root in the next row keeps
        // its single slash, since without it no path would be left.
        QTest::newRow("trailing separator") << QStringLiteral("/srv/backup//") << QStringLiteral("/srv/backup");
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
        // A relative answer is resolved against the current directory, so the expected path is
        // built from it at run time.
        QTest::newRow("relative") << QStringLiteral("fotos") << QDir::currentPath() + QStringLiteral("/fotos");
    }
    void folderDialogAnswersAsAbsoluteFolders()
    {
        QFETCH(QString, answer);
        QFETCH(QString, path);
        FolderDialog::queueAnswer(answer);
        // A value that no row expects, so a call that returned true without writing the path would
        // be noticed.
        QString chosen = QStringLiteral("before");
        QVERIFY(FolderDialog::selectDirectory(QStringLiteral("Selecione um diretório"), chosen));
        QCOMPARE(chosen, path);
        QCOMPARE(FolderDialog::lastCaption(), QStringLiteral("Selecione um diretório"));
    }

    void folderDialogCancelLeavesThePath()
    {
        FolderDialog::queueCancel();
        QString chosen = QStringLiteral("/kept");
        QVERIFY(!FolderDialog::selectDirectory(QStringLiteral("x"), chosen));
        QCOMPARE(chosen, QStringLiteral("/kept"));
        // The cancel is used up by the call. One left in the queue would answer a later test that
        // waits for the real dialog.
        QCOMPARE(FolderDialog::queuedAnswers(), 0);
    }

    void realDialogChoosesFoldersOnly_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void realDialogChoosesFoldersOnly()
    {
        QFETCH(bool, confirm);
        QTemporaryDir folder;
        QString title;
        bool foldersOnly = false;
        QTimer poll;
        // selectDirectory blocks until the dialog closes, so this timer, started beforehand, does
        // its work from the dialog's event loop. It ticks every 10 ms and skips windows that are
        // not a visible file dialog.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(window);
                if (dialog == nullptr || !dialog->isVisible())
                    continue;
                title = dialog->windowTitle();
                foldersOnly = dialog->fileMode() == QFileDialog::Directory &&
                              dialog->testOption(QFileDialog::ShowDirsOnly);
                if (confirm) {
                    dialog->setDirectory(folder.path() + QStringLiteral("/"));
                    // accept is protected in QFileDialog but public in QDialog. The cast gets past
                    // the access check, and as the method is virtual the file dialog's own version
                    // still runs.
                    static_cast<QDialog*>(dialog)->accept();
                } else {
                    dialog->reject();
                }
            }
        });
        poll.start(10);
        QString chosen = QStringLiteral("/kept");
        const bool confirmed = FolderDialog::selectDirectory(QStringLiteral("Selecione um diretório"), chosen);
        poll.stop();
        QCOMPARE(title, QStringLiteral("Selecione um diretório"));
        QVERIFY(foldersOnly);
        QCOMPARE(confirmed, confirm);
        // The canonical form is expected because the temporary folder may be reached through a
        // symbolic link. On cancel the caller's path must come back untouched.
        QCOMPARE(chosen, confirm ? QDir(folder.path()).canonicalPath() : QStringLiteral("/kept"));
    }

    // Whatever the desktop's dialog would do, the picker is Qt's own, starts in
    // the home folder with nothing chosen, speaks Portuguese, and a typed
    // folder that does not exist is refused, not created.
    void realDialogStartsAtHomeAndCreatesNothing()
    {
        QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        // Qt takes the home folder from this variable on Unix, so the dialog opens in an empty
        // folder that the test controls. The old value is kept for restoring afterwards.
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString existing = home.path() + QStringLiteral("/existente");
        const QString missing = home.path() + QStringLiteral("/nova");
        QVERIFY(QDir().mkpath(existing));

        // Collected while the dialog is open and compared once it has closed, because a failing
        // check inside the callback would leave only the callback, not the test.
        struct {
            bool qtsOwn = false;
            bool inHome = false;
            bool nothingChosen = false;
            bool noNewFolder = false;
            QString lookIn;
            bool stillOpen = false;
        } seen;
        // Qt's dialog explains a refusal in a box of its own.
        QString refusal;
        QTimer boxCloser;
        QObject::connect(&boxCloser, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
                    refusal = box->text();
                    box->accept();
                }
        });
        // Has to be a timer of its own: while the refusal box is open, the other callback is stuck
        // inside the key press that raised it, and someone must close the box for it to go on.
        boxCloser.start(10);
        QTimer poll;
        // Single shot, so the body cannot start again while it waits in the refusal box's event
        // loop. It rearms itself as long as the dialog is not up yet.
        poll.setSingleShot(true);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QFileDialog* dialog = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<QFileDialog*>(window); found != nullptr && found->isVisible())
                    dialog = found;
            if (dialog == nullptr) {
                poll.start(10);
                return;
            }
            // These are the object names inside Qt's own widget dialog; a native dialog has no
            // such children to find.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            auto* newFolder = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
            auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
            QVERIFY(edit && list && newFolder && lookIn);
            seen.qtsOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
            seen.inHome = dialog->directory().canonicalPath() == QDir(home.path()).canonicalPath();
            seen.nothingChosen = edit->text().isEmpty() && !list->selectionModel()->hasSelection();
            // Either way of withholding the button is accepted, disabled or hidden.
            seen.noNewFolder = !newFolder->isEnabled() || !newFolder->isVisible();
            seen.lookIn = lookIn->text();
            // Typed as a name in the home folder, where the dialog starts.
            QTest::keyClicks(edit, QStringLiteral("nova"));
            // Refused: the dialog stays open.
            QTest::keyClick(edit, Qt::Key_Return);
            // The key press returns once the refusal box is closed, so this reads the state after
            // the refusal, not during it.
            seen.stillOpen = dialog->isVisible();
            // An existing name, again relative to the home folder, lets the dialog finish and
            // selectDirectory return.
            edit->setText(QStringLiteral("existente"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QVERIFY(buttons != nullptr);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        poll.start(10);
        QString chosen = QStringLiteral("/kept");
        const bool confirmed = FolderDialog::selectDirectory(QStringLiteral("Selecione um diretório"), chosen);
        // Restored before the first check, since a failing check returns and would leave later
        // tests with a home folder that is deleted.
        qputenv("HOME", savedHome);

        QVERIFY(seen.qtsOwn);
        QVERIFY(seen.inHome);
        QVERIFY(seen.nothingChosen);
        QVERIFY(seen.noNewFolder);
        QCOMPARE(seen.lookIn, QStringLiteral("Procurar em:"));
        QVERIFY(seen.stillOpen);
        QVERIFY2(refusal.contains(QStringLiteral("Pasta não encontrada")), qPrintable(refusal));
        QVERIFY(!QFileInfo::exists(missing));
        QVERIFY(confirmed);
        QCOMPARE(chosen, QDir(existing).canonicalPath());
    }

    void shellUrlsNameLocalFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("page") << QStringLiteral("/srv/cat/Fotos/Lista.html")
                              << QStringLiteral("file:///srv/cat/Fotos/Lista.html");
        // A path made by joining the root "/" and "/Fotos" starts with two slashes. Taken
        // literally in a URL, Fotos would be read as a host name, so the pair has to shrink to
        // one.
        QTest::newRow("root destination") << QStringLiteral("//Fotos/Lista.html")
                                          << QStringLiteral("file:///Fotos/Lista.html");
        // Unescaped, the # would start a fragment and the ? a query, cutting the path short. They
        // become %23 and %3F, and the space %20.
        QTest::newRow("characters a URL reserves") << QStringLiteral("/srv/a #1?x/Lista.html")
                                                   << QStringLiteral("file:///srv/a%20%231%3Fx/Lista.html");
        // The é is escaped as its two UTF-8 bytes, C3 and A9.
        QTest::newRow("non-ASCII") << QStringLiteral("/srv/Férias") << QStringLiteral("file:///srv/F%C3%A9rias");
    }
    void shellUrlsNameLocalFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, url);
        const QUrl made = gui::Shell::urlForPath(path);
        QVERIFY(made.isLocalFile());
        QCOMPARE(made.toString(QUrl::FullyEncoded), url);
    }

    void shellRecorderReceivesThePathUnchanged()
    {
        QStringList paths;
        // The lambda refers to a local list, so the recorder is removed before the function ends.
        // Both slashes must arrive: the pair is reduced when the URL is made, not before the
        // recorder is called.
        gui::Shell::setRecorder([&](const QString& path) { paths.append(path); });
        gui::Shell::open(QStringLiteral("//Fotos"));
        gui::Shell::setRecorder({});
        QCOMPARE(paths, QStringList({QStringLiteral("//Fotos")}));
    }
};

QTEST_MAIN(PlatformControlsTest)
#include "platform_controls_test.moc"
