// The wizard through its real windows: page 1 picks the source, page 2 names the
// listing, picks the destination and options and runs, page 3 hands the result to
// the desktop or starts again. Dialogs, the desktop and the error box are stood
// in for; everything else is the program's own code.

#include "running_wizard.h"

#include "wizard/run_progress.h"

#include "qt/exception_display.h"
#include "qt/folder_dialog.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QSemaphore>
#include <QTimer>

#include <atomic>
#include <memory>

using gui::FolderDialog;

namespace {

// Types text as the keyboard would; characters beyond ASCII arrive the way an
// input method commits them.
void typeInto(QLineEdit* edit, const QString& text)
{
    // One character at a time keeps the order when both ways mix: in "Férias" the F is a key
    // press, the é is inserted at the cursor, and "rias" is typed after it.
    for (const QChar character : text) {
        if (character.unicode() < 0x80)
            QTest::keyClicks(edit, QString(character));
        else
            edit->insert(QString(character));
    }
}

// True only if the given page is shown and the two others are hidden, so a page left open behind
// the next one fails as well.
bool onlyVisible(QWidget* page)
{
    return Form1->isVisible() == (page == Form1) && Form2->isVisible() == (page == Form2) &&
           Form3->isVisible() == (page == Form3);
}

} // namespace

class WizardFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RunningWizard> wizard;
    // Lives as long as the whole series, so what one test writes is still there for the next.
    // Tests that run a listing therefore use folder names of their own.
    std::unique_ptr<QTemporaryDir> work;
    // Built once and read by nearly all the tests, some of which count its entries, so no test may
    // change it.
    QString source;

    // Page 1 with `folder` chosen, then on to page 2.
    void goToPage2(const QString& folder)
    {
        // The answer has to be queued first, because the dialog takes it while the click is being
        // handled. Page 1 must be showing, as it is after init(). A failed check in this helper
        // returns from the helper only: the test is marked failed but its next lines still run.
        FolderDialog::queueAnswer(folder);
        click(Form1->btSelecionar);
        QCOMPARE(Form1->e->text(), folder);
        click(Form1->btContinuar);
        QVERIFY(onlyVisible(Form2));
    }

    void fillPage2(const QString& name, const QString& destination)
    {
        // The name is added at the cursor, so this expects a page 2 just shown, whose name is
        // still empty. With both the name and the destination given, Continuar becomes enabled.
        typeInto(Form2->eNome, name);
        FolderDialog::queueAnswer(destination);
        click(Form2->btSelecionar);
        QCOMPARE(Form2->eDir->text(), destination);
    }

    QString newFolder(const QString& name)
    {
        // An existing folder is fine for mkpath, so two tests, or two rows of one test, may ask
        // for the same name.
        const QString path = work->path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        wizard = std::make_unique<RunningWizard>();
        work = std::make_unique<QTemporaryDir>();
        // A failure in initTestCase makes Qt Test skip the test functions, so none of them runs
        // without its folder.
        QVERIFY(work->isValid());
        source = makeSourceTree(work->path());
    }
    void init() { wizard->restart(); }
    // An answer left over means that a dialog the test counted on never opened, and it could be
    // handed to a dialog of a later test.
    void cleanup() { QCOMPARE(FolderDialog::queuedAnswers(), 0); }
    void cleanupTestCase()
    {
        wizard.reset();
        work.reset();
    }

    void startsOnPage1WithNothingChosen()
    {
        QVERIFY(onlyVisible(Form1));
        QVERIFY(Form1->e->text().isEmpty());
        QVERIFY(Form1->e->isReadOnly());
        QVERIFY(!Form1->btContinuar->isEnabled());
        QCOMPARE(gui::Application::instance()->mainForm(), Form1);
        // Centred the first time (give or take the window frame the platform
        // adds); where the user put it afterwards.
        const QPoint screenCentre = Form1->screen()->availableGeometry().center();
        // manhattanLength adds the horizontal and vertical distances: a centre off by 3 and 5
        // pixels gives 8 and passes, one off by 5 and 4 gives 9 and fails.
        QVERIFY((Form1->geometry().center() - screenCentre).manhattanLength() <= 8);
        Form1->move(10, 20);
        // Hiding and showing again is what happens to a page when the user goes on and comes back;
        // centring at each show would move it away from 10, 20.
        Form1->hide();
        Form1->show();
        QCOMPARE(Form1->pos(), QPoint(10, 20));
    }

    void firstControlInTabOrderTakesTheFocus()
    {
        activateWindow(Form1);
        QCOMPARE(QApplication::focusWidget(), Form1->e);
        goToPage2(source);
        activateWindow(Form2);
        QCOMPARE(QApplication::focusWidget(), Form2->eNome);
        QWidget* next = Form2->eNome;
        for (QWidget* expected : {static_cast<QWidget*>(Form2->cSub), static_cast<QWidget*>(Form2->c22),
                                  static_cast<QWidget*>(Form2->cArquivos), static_cast<QWidget*>(Form2->eDir)}) {
            // The focus chain holds labels and inner parts of controls too, such as the line edit
            // inside a spin box, which hands its focus to the box. These are passed over, as are
            // hidden widgets. Disabled ones are not: c22 is still disabled here, because cSub is
            // unchecked, and yet it has its place in the order. The do loop steps on at least
            // once, away from the control found before.
            do
                next = next->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus || !next->isVisible() || next->focusProxy() != nullptr);
            QCOMPARE(next, expected);
        }
    }

    void runWaitsWithAnHourglassOnADisabledPage()
    {
        goToPage2(source);
        fillPage2(QStringLiteral("Espera"), newFolder(QStringLiteral("espera")));
        // Runs at the first moment the run lets pending events through.
        bool seen = false;
        // Both start with the values that would fail the test, so they pass only if the timer
        // below really saw the page in the middle of a run.
        bool enabledDuringRun = true;
        Qt::CursorShape cursorDuringRun = Qt::ArrowCursor;
        // A zero timer fires only when events are processed. The test itself processes none
        // between here and the check of `seen`, so it can fire only inside the click, while the
        // run is under way.
        QTimer::singleShot(0, Form2, [&] {
            seen = true;
            enabledDuringRun = Form2->isEnabled();
            cursorDuringRun = Form2->cursor().shape();
        });
        click(Form2->btContinuar);
        QVERIFY(seen);
        QVERIFY(!enabledDuringRun);
        QCOMPARE(cursorDuringRun, Qt::WaitCursor);
        QVERIFY(onlyVisible(Form3));
        QVERIFY(Form2->isEnabled());
        QCOMPARE(Form2->cursor().shape(), Qt::ArrowCursor);
    }

    void inputDuringARunIsDroppedWhileThePageShowsProgress()
    {
        goToPage2(source);
        fillPage2(QStringLiteral("Uma vez"), newFolder(QStringLiteral("uma-vez")));
        activateWindow(Form2);
        // Depth 0 writes one page: the hook runs once per run, at its end, and
        // holds the run there until the test has tried everything.
        QSemaphore reached;
        // The hook waits on this while the timers below, on the test's own thread, release it.
        // That works only because the run writes its pages on another thread; on this one the wait
        // would never end.
        QSemaphore proceed;
        std::atomic<int> pagesWritten{0};
        wizard::RunProgress::setFolderWrittenHook([&] {
            // Only the first page written is held. A second run, started by mistake, would pass
            // straight through and show up as a count of 2 instead of hanging the test.
            if (pagesWritten.fetch_add(1) == 0) {
                reached.release();
                proceed.acquire();
            }
        });
        // The findings are kept here and checked after the run. A failed check inside the timer
        // would return before proceed.release() and leave the run waiting for ever.
        struct {
            bool disabled = false;
            bool busyCursor = false;
            QString progress;
            bool closed = true;
        } during;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Must not block: this thread also has to redraw the page while the run is held.
            if (!reached.tryAcquire())
                return;
            poll.stop();
            // Long enough for the progress line to be redrawn at least once.
            QTimer::singleShot(400, [&] {
                during.disabled = !Form2->isEnabled();
                during.busyCursor = QGuiApplication::overrideCursor() != nullptr &&
                                    QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
                during.progress = Form2->eProgresso->isVisible() ? Form2->eProgresso->text() : QString();
                // Each attempt would leave its own trace if it got through: Continuar a second
                // page written, Sair a request to terminate, the X a changed name, and close() a
                // result of true.
                QTest::mouseClick(Form2->btContinuar, Qt::LeftButton);
                QTest::mouseClick(Form2->btSair, Qt::LeftButton);
                QTest::keyClick(Form2, Qt::Key_C, Qt::AltModifier);
                QTest::keyClick(Form2, Qt::Key_A, Qt::AltModifier);
                QTest::keyClick(Form2->eNome, Qt::Key_X);
                during.closed = Form2->close();
                proceed.release();
            });
        });
        poll.start(10);
        click(Form2->btContinuar);
        // The hook refers to local variables of this test, so it is taken out before the first
        // check that could return early; a later run would otherwise call it after they are gone.
        wizard::RunProgress::setFolderWrittenHook({});

        QVERIFY(during.disabled);
        QVERIFY(during.busyCursor);
        // Backup holds three entries; its ".." line is not counted.
        QVERIFY2(during.progress.startsWith(QStringLiteral("1 diretório, 3 itens: ")), qPrintable(during.progress));
        QVERIFY2(during.progress.endsWith(QStringLiteral("/Backup")), qPrintable(during.progress));
        QVERIFY(!during.closed);
        // None of it was acted on, then or afterwards: one run, page 3 shown.
        QTest::qWait(50);
        // The short wait above gives input that was only put off, not dropped, the time to arrive
        // before the count is read.
        QCOMPARE(pagesWritten.load(), 1);
        QVERIFY(!gui::Application::instance()->terminateRequested());
        QVERIFY(onlyVisible(Form3));
        QCOMPARE(Form2->eNome->text(), QStringLiteral("Uma vez"));
        QVERIFY(!Form2->eProgresso->isVisible());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void wholeFlowWritesTheTreeAndHandsItToTheDesktop()
    {
        goToPage2(source);
        QCOMPARE(FolderDialog::lastCaption(), QStringLiteral("Selecione um diretório"));
        // The engine works on the bytes of the file name as the disk has them, not on a QString,
        // hence the encoding before the comparison.
        QCOMPARE(Form1->list->path, QFile::encodeName(source).toStdString());
        QCOMPARE(Form1->list->level, 0);

        const QString destination = newFolder(QStringLiteral("catalogos"));
        fillPage2(QStringLiteral("Fotos"), destination);
        QVERIFY(Form2->cArquivos->isChecked());
        // Entering sub-folders enables the depth box, which starts at 0; one press of Up makes it
        // 1.
        click(Form2->cSub);
        QTest::keyClick(Form2->c22, Qt::Key_Up);
        QCOMPARE(Form2->c22->value(), 1);
        click(Form2->btContinuar);

        QVERIFY(wizard->shownErrors.isEmpty());
        QVERIFY(onlyVisible(Form3));
        const QString top = destination + QStringLiteral("/Fotos");
        const QString page = readFile(top + QStringLiteral("/Lista.html"));
        QVERIFY(page.startsWith(QStringLiteral("<link rel='stylesheet' href='res\\estilo.css' type='text/css'>\r\n"
                                               "<h2>Listando ")
                                + source + QStringLiteral("</h2>\r\n")));
        QVERIFY(page.contains(QStringLiteral("<a href='sub/Fotos/Lista.html'>")));
        // The ampersand and the apostrophe are written as references, the latter because an
        // apostrophe also closes the attribute. On disk the folder keeps its plain name, as
        // checked further down.
        QVERIFY(page.contains(QStringLiteral("<a href='sub/Docs &amp; &#39;Cia&#39;/Lista.html'>")));
        QVERIFY(page.contains(QStringLiteral("src='res\\ImgArq.bmp'> leia-me.txt<br>")));
        QVERIFY(page.endsWith(QStringLiteral("<div id=info>Listagem gerada com o Ordivex</div>\r\n")));
        // Depth 1: the sub-folder's page exists and lists 2005 without a page of its own.
        const QString fotos = readFile(top + QStringLiteral("/sub/Fotos/Lista.html"));
        // This page lies in sub/Fotos below the top folder, so its parent's page is two levels up.
        QVERIFY(fotos.contains(QStringLiteral("<a href='../../Lista.html'>")));
        QVERIFY(fotos.contains(QStringLiteral("src='res\\ImgDir.bmp'> 2005<br>")));
        QVERIFY(!fotos.contains(QStringLiteral("sub/2005")));
        QVERIFY(!QFileInfo::exists(top + QStringLiteral("/sub/Fotos/sub")));
        QVERIFY(QFileInfo::exists(top + QStringLiteral("/sub/Docs & 'Cia'/Lista.html")));
        // The page folder's own copies of what page 2 holds.
        QCOMPARE(QFileInfo(top + QStringLiteral("/res/estilo.css")).size(), 229);
        QCOMPARE(QFileInfo(top + QStringLiteral("/res/ImgDir.bmp")).size(), 822);
        QCOMPARE(QFileInfo(top + QStringLiteral("/sub/Fotos/res/ImgArq.bmp")).size(), 822);

        // The whole tree is what the engine writes for these settings and the
        // style sheet and icons the program carries.
        const QString direct = newFolder(QStringLiteral("direto"));
        // The same source, name, file option and depth as chosen on the pages; only the
        // destination differs. readTree's keys are relative to each listing's folder, so the two
        // maps must be equal, and a file too many or too few shows as well as a changed byte.
        DirList expected(QFile::encodeName(source).toStdString());
        expected.listName = "Fotos";
        expected.outDir = QFile::encodeName(direct).toStdString();
        expected.generate(true, 1, platform::Picture(resources::folderIconBmp()),
                          platform::Picture(resources::fileIconBmp()),
                          platform::StringList(resources::styleSheetLines()));
        QCOMPARE(readTree(top), readTree(direct + QStringLiteral("/Fotos")));

        QCOMPARE(Form3->eNome->text(), QStringLiteral("Fotos"));
        QCOMPARE(Form3->eLocal->text(), top);
        click(Form3->btVisualizar);
        click(Form3->SpeedButton1);
        // The order is that of the clicks: btVisualizar hands over the page itself, SpeedButton1
        // the folder it lies in.
        QCOMPARE(wizard->shellPaths, QStringList({top + QStringLiteral("/Lista.html"), top}));

        click(Form3->SpeedButton2);
        QVERIFY(onlyVisible(Form1));
        QVERIFY(Form1->e->text().isEmpty());
        QVERIFY(!Form1->btContinuar->isEnabled());
    }

    void filesUncheckedListsFoldersOnly()
    {
        goToPage2(source);
        const QString destination = newFolder(QStringLiteral("sem-arquivos"));
        fillPage2(QStringLiteral("Pastas"), destination);
        // The box starts checked, so one click turns the files off.
        click(Form2->cArquivos);
        QVERIFY(!Form2->cArquivos->isChecked());
        click(Form2->btContinuar);
        QVERIFY(onlyVisible(Form3));
        const QString page = readFile(destination + QStringLiteral("/Pastas/Lista.html"));
        // At depth 0 the folder's name is plain text; in the depth 1 run above it was a link to a
        // page of its own.
        QVERIFY(page.contains(QStringLiteral("> Fotos<br>")));
        QVERIFY(!page.contains(QStringLiteral("ImgArq")));
        // Depth 0: nothing below gets a page.
        QVERIFY(!QFileInfo::exists(destination + QStringLiteral("/Pastas/sub")));
    }

    void continueOnPage1NeedsAChosenFolder()
    {
        QVERIFY(!Form1->btContinuar->isEnabled());
        FolderDialog::queueCancel();
        click(Form1->btSelecionar);
        QVERIFY(Form1->e->text().isEmpty());
        QVERIFY(!Form1->btContinuar->isEnabled());

        FolderDialog::queueAnswer(source);
        click(Form1->btSelecionar);
        // Shows that the refusal above came from the missing folder and that a cancelled dialog
        // does not block a later choice.
        QVERIFY(Form1->btContinuar->isEnabled());
        // A second dialog cancelled changes nothing either.
        FolderDialog::queueCancel();
        click(Form1->btSelecionar);
        QCOMPARE(Form1->e->text(), source);
        QVERIFY(Form1->btContinuar->isEnabled());
        // Only the dialog fills the edit.
        QTest::keyClicks(Form1->e, QStringLiteral("xyz"));
        QCOMPARE(Form1->e->text(), source);
    }

    void continueOnPage2NeedsNameAndDestination_data()
    {
        QTest::addColumn<bool>("nameFirst");
        QTest::newRow("name, then destination") << true;
        QTest::newRow("destination, then name") << false;
    }
    void continueOnPage2NeedsNameAndDestination()
    {
        // Either order must work, so neither handler may take it for granted that the other field
        // is already filled; the button stays disabled after the first of the two.
        QFETCH(bool, nameFirst);
        goToPage2(source);
        QVERIFY(!Form2->btContinuar->isEnabled());
        const QString destination = newFolder(QStringLiteral("destino"));
        if (nameFirst) {
            QTest::keyClicks(Form2->eNome, QStringLiteral("Lista"));
            QVERIFY(!Form2->btContinuar->isEnabled());
            FolderDialog::queueAnswer(destination);
            click(Form2->btSelecionar);
        } else {
            FolderDialog::queueAnswer(destination);
            click(Form2->btSelecionar);
            QVERIFY(!Form2->btContinuar->isEnabled());
            QTest::keyClicks(Form2->eNome, QStringLiteral("Lista"));
        }
        QVERIFY(Form2->btContinuar->isEnabled());
        // Emptying the name afterwards leaves it enabled.
        Form2->eNome->selectAll();
        // Delete removes the selected text, leaving the name empty while the destination stays.
        QTest::keyClick(Form2->eNome, Qt::Key_Delete);
        QVERIFY(Form2->eNome->text().isEmpty());
        QVERIFY(Form2->btContinuar->isEnabled());
    }

    void cancelledDestinationDialogChangesNothing()
    {
        goToPage2(source);
        const QString destination = newFolder(QStringLiteral("destino"));
        FolderDialog::queueCancel();
        click(Form2->btSelecionar);
        QVERIFY(Form2->eDir->text().isEmpty());
        FolderDialog::queueAnswer(destination);
        click(Form2->btSelecionar);
        // Cancelled once with no destination and once with one chosen: the edit has to keep what
        // it held in both cases.
        FolderDialog::queueCancel();
        click(Form2->btSelecionar);
        QCOMPARE(Form2->eDir->text(), destination);
        QVERIFY(Form2->eDir->isReadOnly());
    }

    void depthControlsFollowEnteringSubFolders()
    {
        goToPage2(source);
        QVERIFY(!Form2->cSub->isChecked());
        QVERIFY(!Form2->c21->isEnabled());
        QVERIFY(!Form2->c22->isEnabled());
        QVERIFY(!Form2->c23->isEnabled());

        click(Form2->cSub);
        QVERIFY(Form2->c21->isEnabled() && Form2->c22->isEnabled() && Form2->c23->isEnabled());
        // Six presses from 0 end at 4: the box stops at its maximum and does not wrap round to 0.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(Form2->c22, Qt::Key_Up);
        QCOMPARE(Form2->c22->value(), 4);

        click(Form2->cSub);
        // Unchecking also takes the depth back to 0, so a depth chosen earlier cannot linger in
        // the disabled box.
        QCOMPARE(Form2->c22->value(), 0);
        QVERIFY(!Form2->c21->isEnabled() && !Form2->c22->isEnabled() && !Form2->c23->isEnabled());

        // Leaving and coming back resets the page, depth included.
        click(Form2->cSub);
        QTest::keyClick(Form2->c22, Qt::Key_Up);
        QTest::keyClicks(Form2->eNome, QStringLiteral("x"));
        Form2->cArquivos->setChecked(false);
        // By now the name, both check boxes and the depth all differ from their starting values,
        // so each check below can tell a reset from a value that was never changed.
        Form2->hide();
        Form2->show();
        QVERIFY(Form2->eNome->text().isEmpty());
        QVERIFY(Form2->cArquivos->isChecked());
        QVERIFY(!Form2->cSub->isChecked());
        QCOMPARE(Form2->c22->value(), 0);
        QVERIFY(!Form2->c22->isEnabled());
        QVERIFY(!Form2->btContinuar->isEnabled());
    }

    void failedRunShowsTheErrorOnceAndLeavesPage2Usable()
    {
        goToPage2(source);
        const QString destination = newFolder(QStringLiteral("ocupado"));
        // A regular file where the page folder goes: nothing can be saved in it.
        QFile blocker(destination + QStringLiteral("/Fotos"));
        // Opening for writing creates the empty file. A path that leads through a regular file
        // fails for any user, so the test does not depend on permissions.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        fillPage2(QStringLiteral("Fotos"), destination);
        // The failure is shown once the run is over: no progress line, no
        // busy cursor, the page still disabled behind the message.
        bool progressShown = true;
        bool busyCursorShown = true;
        bool pageEnabled = true;
        // This takes the place of the recorder in use, so it has to append to shownErrors itself.
        // It runs at the moment the message would be on screen, the only time the state behind it
        // can be seen.
        gui::ExceptionDisplay::setRecorder([&](const QString& text) {
            wizard->shownErrors.append(text);
            progressShown = Form2->eProgresso->isVisible();
            busyCursorShown = QGuiApplication::overrideCursor() != nullptr;
            pageEnabled = Form2->isEnabled();
        });
        click(Form2->btContinuar);
        // Put back before the checks: the recorder above refers to locals of this test, while this
        // one needs only the test object, which outlives the later tests.
        gui::ExceptionDisplay::setRecorder([this](const QString& text) { wizard->shownErrors.append(text); });
        QVERIFY(!progressShown);
        QVERIFY(!busyCursorShown);
        QVERIFY(!pageEnabled);

        QCOMPARE(wizard->shownErrors,
                 QStringList({QStringLiteral("Cannot create file ") + destination +
                              QStringLiteral("/Fotos/res/estilo.css.")}));
        QVERIFY(onlyVisible(Form2));
        QVERIFY(Form2->isEnabled());
        QCOMPARE(Form2->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(Form2->btContinuar->isEnabled());

        // Corrected, the run goes through, and its page lists each entry once.
        Form2->eNome->selectAll();
        // Typing replaces the selected name. The destination is kept, so the new page folder is
        // Fotos2, beside the file that was in the way.
        QTest::keyClicks(Form2->eNome, QStringLiteral("Fotos2"));
        click(Form2->btContinuar);
        // Still the one message from the first run: the second added none.
        QCOMPARE(wizard->shownErrors.size(), 1);
        QVERIFY(onlyVisible(Form3));
        const QString page = readFile(destination + QStringLiteral("/Fotos2/Lista.html"));
        // Entries of the failed run kept and read again would make these counts 2.
        QCOMPARE(page.count(QStringLiteral("> leia-me.txt<br>")), 1);
        QCOMPARE(page.count(QStringLiteral("> ..<br>")), 1);
    }

    void pageFolderInsideTheSourceIsRefusedAndNothingWritten()
    {
        goToPage2(source);
        const QStringList before = QDir(source).entryList(QDir::AllEntries | QDir::Hidden);
        // With the source as destination the page folder would be Backup/Fotos, below the folder
        // being listed.
        fillPage2(QStringLiteral("Fotos"), source);
        click(Form2->btContinuar);

        QCOMPARE(wizard->shownErrors,
                 QStringList({QStringLiteral("O diretório da listagem não pode ser o diretório listado, "
                                             "nem ficar dentro dele, nem contê-lo. Escolha outro "
                                             "destino ou outro nome.")}));
        QVERIFY(onlyVisible(Form2));
        QVERIFY(Form2->isEnabled());
        QCOMPARE(QDir(source).entryList(QDir::AllEntries | QDir::Hidden), before);
    }

    void valueLabelsShowAmpersandsAsAcceleratorMarks()
    {
        goToPage2(source);
        const QString destination = newFolder(QStringLiteral("marcas"));
        fillPage2(QStringLiteral("A&B && C"), destination);
        click(Form2->btContinuar);
        QVERIFY(onlyVisible(Form3));
        QCOMPARE(Form3->eNome->text(), QStringLiteral("A&B && C"));
        // A single ampersand is dropped and marks the next letter, a doubled one shows as one:
        // "A&B && C" becomes "AB & C". The label's text() and the folder on disk keep the name as
        // typed.
        QCOMPARE(gui::Label::shownText(Form3->eNome->text()), QStringLiteral("AB & C"));
        QVERIFY(QFileInfo::exists(destination + QStringLiteral("/A&B && C/Lista.html")));
        // The label keeps its width whatever the text: the rest is cut off.
        QCOMPARE(Form3->eLocal->width(), 436);
    }

    void nonAsciiNamesReachTheDiskAsTheirBytes()
    {
        const QString accented = newFolder(QStringLiteral("Cópias de segurança"));
        goToPage2(accented);
        const QString destination = newFolder(QStringLiteral("catálogo"));
        fillPage2(QStringLiteral("Férias"), destination);
        click(Form2->btContinuar);
        QVERIFY(onlyVisible(Form3));
        QCOMPARE(Form3->eNome->text(), QStringLiteral("Férias"));
        const QString page = readFile(destination + QStringLiteral("/Férias/Lista.html"));
        // The page names each character beyond ASCII by its code point: the
        // folder's UTF-8 bytes arrived whole.
        QVERIFY2(page.contains(QStringLiteral("/C&#243;pias de seguran&#231;a</h2>")), qPrintable(page));
    }

    void page3TakesNoKeyboardFocus()
    {
        // The search goes down through all levels, so controls inside other controls are checked
        // too.
        const QList<QWidget*> controls = Form3->findChildren<QWidget*>();
        for (const QWidget* control : controls)
            QVERIFY2(control->focusPolicy() == Qt::NoFocus, qPrintable(control->objectName()));
    }

    void acceleratorsPressTheButtons()
    {
        activateWindow(Form1);
        FolderDialog::queueAnswer(source);
        // A shortcut presses the button the way a click does, shown briefly down.
        QTest::keyClick(Form1, Qt::Key_S, Qt::AltModifier);
        // The wait matters for the next key as well: Alt+C does nothing until the folder is chosen
        // and Continuar enabled.
        QTRY_COMPARE(Form1->e->text(), source);
        QTest::keyClick(Form1, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(onlyVisible(Form2));
    }

    void lettersAloneOnACheckBoxPressNothing()
    {
        goToPage2(source);
        // Filling the page enables Continuar, so a "c" wrongly taken as its accelerator would
        // start a run and leave page 2.
        fillPage2(QStringLiteral("Fotos"), newFolder(QStringLiteral("letters")));
        activateWindow(Form2);
        Form2->cSub->setFocus();
        // "a" and "c" are the letters of "S&air" and "&Continuar".
        QTest::keyClicks(Form2->cSub, QStringLiteral("Viagem"));
        QTest::keyClick(Form2->cSub, Qt::Key_C);
        QVERIFY(onlyVisible(Form2));
        QVERIFY(!gui::Application::instance()->terminateRequested());
        QCOMPARE(Form2->eNome->text(), QStringLiteral("Fotos"));
        // The check box has the focus and gets the letters itself; they must not toggle it either.
        QVERIFY(!Form2->cSub->isChecked());
    }

    void pagesHaveTheirFixedFrame()
    {
        const struct {
            gui::PageFrame* page;
            QSize size;
            QString caption;
        } pages[] = {
            {Form1, {501, 340}, QStringLiteral("ORDIVEX - Seleção do diretório a ser listado")},
            {Form2, {501, 337}, QStringLiteral("ORDIVEX - Configuração da listagem a ser gerada")},
            {Form3, {501, 337}, QStringLiteral("ORDIVEX - Geração e visualização da listagem")},
        };
        for (const auto& expected : pages) {
            QCOMPARE(expected.page->size(), expected.size);
            // A minimum and maximum equal to the size are what keep the user from resizing the
            // window.
            QCOMPARE(expected.page->minimumSize(), expected.size);
            QCOMPARE(expected.page->maximumSize(), expected.size);
            QCOMPARE(expected.page->windowTitle(), expected.caption);
            QVERIFY(!expected.page->windowIcon().isNull());
            const Qt::WindowFlags flags = expected.page->windowFlags();
            QVERIFY(flags & Qt::WindowMinimizeButtonHint);
            QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        }
    }

    void pagesShowTheirTexts()
    {
        // Written out here as the pages must show them, accents and
        // accelerator marks included.
        const struct {
            QString shown;
            const char* text;
        } texts[] = {
            {Form1->Label1->text(), "Seleção do diretório a ser listado:"},
            {Form1->Label2->text(), "1/3"},
            {Form1->Label4->text(), "Ordivex"},
            {Form1->Label7->text(), "BETA"},
            {Form1->Label5->text(), "Este programa irá lhe ajudar a catalogar o conteúdo de seus backups."},
            {Form1->Label3->text(), "Clique no botão 'Selecionar' e escolha um diretório. Ao término de todas as "
                                    "etapas, será gerado um documento HTML contendo informações sobre os arquivos e "
                                    "sub-diretórios do diretório escolhido."},
            {Form1->btSelecionar->text(), "&Selecionar"},
            {Form1->btContinuar->text(), "&Continuar"},
            {Form1->btSair->text(), "S&air"},
            {Form2->Label1->text(), "Configuração da listagem a ser gerada:"},
            {Form2->Label3->text(), "2/3"},
            {Form2->Label10->text(), "Defina um nome e um diretório de destino para a listagem a ser gerada. "
                                     "Configure também algumas opções relacionadas com a exibição de informações e "
                                     "detalhes que deverão ser exibidos na listagem:"},
            {Form2->Label4->text(), "Nome da listagem:"},
            {Form2->Label9->text(), "Salvar listagem no seguinte diretório:"},
            {Form2->Label8->text(), "Listar arquivos"},
            {Form2->Label7->text(), "Adentrar em sub-diretórios"},
            {Form2->c21->text(), "Para até"},
            {Form2->c23->text(), "níveis à partir da raíz."},
            {Form2->btSelecionar->text(), ""},
            {Form2->btContinuar->text(), "&Continuar"},
            {Form2->btSair->text(), "S&air"},
            {Form3->Label2->text(), "Geração e visualização da listagem:"},
            {Form3->Label4->text(), "3/3"},
            {Form3->Label11->text(), "Concluído!"},
            {Form3->Label5->text(), "Foram gerados documentos HTML contendo listagens dos arquivos e/ou "
                                    "sub-diretórios encontrados no diretório escolhido. Para visualiza-los agora "
                                    "clique no botão 'Visualizar'. Os documentos estarão disponíveis no local "
                                    "configurado para acessos futuros."},
            {Form3->Label6->text(), "Nome da listagem:"},
            {Form3->Label7->text(), "Local onde se encontram os documentos:"},
            {Form3->btVisualizar->text(), "&Visualizar"},
            {Form3->SpeedButton1->text(), "&Explorar local"},
            {Form3->SpeedButton2->text(), "&Nova listagem"},
            {Form3->btSair->text(), "S&air"},
        };
        // text() returns the caption with its ampersand, so a shortcut letter that moved or
        // vanished fails here too. The expected texts are UTF-8 bytes and have to be decoded
        // before they are compared.
        for (const auto& expected : texts)
            QCOMPARE(expected.shown, QString::fromUtf8(expected.text));
    }

    void pageFontsAreInstalledFamiliesAtTheirPixelHeights()
    {
        const struct {
            QWidget* control;
            int pixels;
        } controls[] = {
            {Form1->Label1, 21}, {Form1->Label2, 32}, {Form1->Label4, 16}, {Form1->Label5, 13},
            {Form1->e, 11},      {Form3->eNome, 11},
        };
        for (const auto& expected : controls) {
            // QFontInfo tells which font is really used, whereas the control's QFont only tells
            // what was asked for. A missing family silently replaced by another would go unnoticed
            // otherwise.
            const QFontInfo shown(expected.control->font());
            QVERIFY2(shown.family() == QStringLiteral("Liberation Sans") ||
                         shown.family() == QStringLiteral("DejaVu Sans"),
                     qPrintable(expected.control->objectName() + QLatin1Char(' ') + shown.family()));
            QCOMPARE(shown.pixelSize(), expected.pixels);
        }
    }

    void closingTheMainFormEndsTheProgram()
    {
        // Has to stay the last test: the request cannot be withdrawn, and earlier tests check that
        // there is none.
        QVERIFY(!gui::Application::instance()->terminateRequested());
        Form1->close();
        QVERIFY(gui::Application::instance()->terminateRequested());
    }
};

QTEST_MAIN(WizardFlowTest)
#include "wizard_flow_test.moc"
